/*
 * Describes, loads and copies a model material with a diffuse texture and a second one that clips
 * it. Instances share one static projection matrix, while textures and colour belong to each
 * material. The constructor, OnRead and assignment each end in CreateData.
 */
#include "eRuntime/render/material/eProjectedModelMtl.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<eProjectedModelMtl, eModelMtl>;

const cFields& eProjectedModelMtl::Fields()
{
    using T = eProjectedModelMtl;
    static const cFieldTable<8> s_fields("General", eGeomMtl::Properties(), {
        cProperty(eModelMtl::FlagsRecord()),
        cProperty(eModelMtl::CullFlagsRecord()),
        cProperty(eModelMtl::BlendModeRecord()),
        cProperty(eModelMtl::DiffuseColorRecord("Color")),
        cProperty(eModelMtl::TexturesRecord(cGetEnum(kDiffuse))),
        cTextureRow<kDiffuse>(),
        cTextureRow<kClip>(),
        ePlatformBlock<T>(),
    });
    return s_fields;
}

bool eProjectedModelMtl::OnRead(unsigned int /*version*/)
{
    CreateData();
    return true;
}

// Belongs to the class, not to a material: a change affects every instance. It starts as identity,
// is not in the field table and is not touched by assignment.
mMatrix4 eProjectedModelMtl::s_textureProjection = mMatrix4::Identity();

const cEnum* cGetEnum(eProjectedModelMtl::eTextures)
{
    static const cEnumTable s_table("Textures", {
        {"Diffuse", "Diffuse Texture that is applied to the material", eProjectedModelMtl::kDiffuse},
        {"Clip", "Texture that is used to clip the diffuse texture", eProjectedModelMtl::kClip},
    });
    return &s_table;
}

eProjectedModelMtl::eProjectedModelMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eProjectedModelMtl& eProjectedModelMtl::operator=(const eProjectedModelMtl& source)
{
    eModelMtl::operator=(source);
    CreateData();
    return *this;
}

// Does nothing for a null source or one of another type, so a caller gets no sign that the copy
// was skipped.
void eProjectedModelMtl::AssignCopy(const cBase* source)
{
    if (source != nullptr && source->IsA(Type())) {
        *this = static_cast<const eProjectedModelMtl&>(*source);
    }
}
