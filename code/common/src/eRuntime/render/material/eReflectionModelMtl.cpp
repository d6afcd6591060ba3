#include "eRuntime/render/material/eReflectionModelMtl.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eReflectionModelMtl, eScreenLayerModelMtl>;

const cEnum* cGetEnum(eReflectionModelMtl::eMaterialType)
{
    static const cEnumTable s_table("Type", {
        {"Reflection / Texture Matrix", eReflectionModelMtl::kReflectionTextureMatrix},
        {"Texture Matrix / Reflection", eReflectionModelMtl::kTextureMatrixReflection},
    });
    return &s_table;
}

const cEnum* cGetEnum(eReflectionModelMtl::eReflectionBlendMode)
{
    static const cEnumTable s_table("Blend Mode", {
        {"Normal / Add", eReflectionModelMtl::kNormalAdd},
        {"Normal / Transparent", eReflectionModelMtl::kNormalTransparent},
        {"Normal / Subtract", eReflectionModelMtl::kNormalSubtract},
        {"Add / Add", eReflectionModelMtl::kAddAdd},
    });
    return &s_table;
}

eReflectionModelMtl::eReflectionModelMtl(cBase* owner) : cReflected(owner, GetFamily(), kTextureMatrixReflection)
{
    CreateData();
}

eReflectionModelMtl& eReflectionModelMtl::operator=(const eReflectionModelMtl& source)
{
    eScreenLayerModelMtl::operator=(source);
    CreateData();
    return *this;
}

void eReflectionModelMtl::AssignCopy(const cBase* source)
{
    if (source != nullptr && source->IsA(Type())) {
        *this = static_cast<const eReflectionModelMtl&>(*source);
    }
}

const cPropertyGroup* eReflectionModelMtl::Properties()
{
    static const cPropertyTable s_general("General", eGeomMtl::Properties(), {
        FlagsRecord(),
        CullFlagsRecord(),
        TexturesRecord(cGetEnum(kPass1)),
        cPropertyDesc::Accessors<&eReflectionModelMtl::SetReflectionBlendMode,
            &eReflectionModelMtl::GetReflectionBlendMode>(cPropertyKind_Enum, "Blend Mode Pass 1",
            "Selects the blendmode for the first pass.")
            .OnChanged<&eMaterial::CreateData>(),
        DiffuseColorRecord("Diffuse Color 1"),
        DiffuseColor2Record(),
        EmissiveColorRecord(),
    });
    static const cPropertyTable s_texcoords("Texture coordinates", &s_general, {
        cPropertyDesc::Accessors<&eReflectionModelMtl::SetMaterialType, &eReflectionModelMtl::GetMaterialType>(
            cPropertyKind_Enum, "Type", "Selects the mode of applying texture coordinates")
            .OnChanged<&eMaterial::CreateData>(),
        TexCoordsRecord(),
    });
    return &s_texcoords;
}

void eReflectionModelMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        WriteLayers(block);
        WriteDiffuseColor2(block);
        PlatformWrite(file);
    });
}

bool eReflectionModelMtl::Read(cFile& file, cMemPool* pool)
{
    const bool ok = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        ReadLayers(block, pool);
        ReadDiffuseColor2(block);
        return eSkipPlatformChunk(file);
    });
    if (ok) {
        CreateData();
    }
    return ok;
}
