/*
 * Describes, loads and copies a geometry material with one diffuse texture and its own colour. It
 * is not an eModelMtl, but borrows that class's property records for flags, culling, blending and
 * textures. The constructor, OnRead and assignment each finish with CreateData, as does an edit of
 * the colour.
 */
#include "eRuntime/render/material/eProjectedDynamicMtl.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/render/material/eModelMtl.h"

template class cReflected<eProjectedDynamicMtl, eGeomMtl>;

namespace {

constexpr uint8_t kColorSwitch = 1; // the material classes' colours

} // namespace

const cFields& eProjectedDynamicMtl::Fields()
{
    using T = eProjectedDynamicMtl;
    // The colour has two rows: the property edits it through its accessors, while the m_color row
    // stores it. Since(2) means a version 1 file holds no colour, so the member keeps the value it
    // had before the read. kDiffuse is passed to cGetEnum only for its type, which picks the
    // overload.
    static const cFieldTable<8> s_fields("General", eGeomMtl::Properties(), {
        cProperty(eModelMtl::FlagsRecord()),
        cProperty(eModelMtl::CullFlagsRecord()),
        cProperty(eModelMtl::BlendModeRecord()),
        cProperty(cPropertyDesc::Accessors<&T::SetColor, &T::GetColor>(cPropertyKind_Color, "Color",
            "Diffuse color of the material")
                      .ColorSwitch(kColorSwitch)
                      .OnChanged<&eMaterial::CreateData>()),
        cProperty(eModelMtl::TexturesRecord(cGetEnum(kDiffuse))),
        cTextureRow<kDiffuse>(),
        cField<&T::m_color>().Since(2),
        ePlatformBlock<T>(),
    });
    return s_fields;
}

bool eProjectedDynamicMtl::OnRead(unsigned int /*version*/)
{
    CreateData();
    return true;
}

const cEnum* cGetEnum(eProjectedDynamicMtl::eTextures)
{
    static const cEnumTable s_table("Textures", {
        {"Diffuse", "Diffuse Texture that is applied to the material", eProjectedDynamicMtl::kDiffuse},
    });
    return &s_table;
}

eProjectedDynamicMtl::eProjectedDynamicMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eProjectedDynamicMtl& eProjectedDynamicMtl::operator=(const eProjectedDynamicMtl& source)
{
    eGeomMtl::operator=(source);
    m_color = source.m_color;
    CreateData();
    return *this;
}

// A null source, or one of another type, leaves the material unchanged; the IsA test is what makes
// the cast valid.
void eProjectedDynamicMtl::AssignCopy(const cBase* source)
{
    if (source != nullptr && source->IsA(Type())) {
        *this = static_cast<const eProjectedDynamicMtl&>(*source);
    }
}
