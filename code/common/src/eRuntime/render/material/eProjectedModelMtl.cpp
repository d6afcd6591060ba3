#include "eRuntime/render/material/eProjectedModelMtl.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eProjectedModelMtl, eModelMtl>;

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

void eProjectedModelMtl::AssignCopy(const cBase* source)
{
    if (source != nullptr && source->IsA(Type())) {
        *this = static_cast<const eProjectedModelMtl&>(*source);
    }
}

const cPropertyGroup* eProjectedModelMtl::Properties()
{
    static const cPropertyTable s_general("General", eGeomMtl::Properties(), {
        eModelMtl::FlagsRecord(),
        eModelMtl::CullFlagsRecord(),
        eModelMtl::BlendModeRecord(),
        eModelMtl::DiffuseColorRecord("Color"),
        eModelMtl::TexturesRecord(cGetEnum(kDiffuse)),
    });
    return &s_general;
}

void eProjectedModelMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        GetTexture(kDiffuse).Write(block);
        GetTexture(kClip).Write(block);
        PlatformWrite(file);
    });
}

// A texture that is not loaded leaves its slot empty and the read goes on.
bool eProjectedModelMtl::Read(cFile& file, cMemPool* pool)
{
    const bool ok = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        GetTextureSlot(kDiffuse).Read(block);
        GetTextureSlot(kClip).Read(block);
        return eSkipPlatformChunk(file);
    });
    if (ok) {
        CreateData();
    }
    return ok;
}
