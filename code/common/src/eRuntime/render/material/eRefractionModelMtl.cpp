#include "eRuntime/render/material/eRefractionModelMtl.h"

#include "eRuntime/render/material/eReflectionModelMtl.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eRefractionModelMtl, eScreenLayerModelMtl>;

const cEnum* cGetEnum(eRefractionModelMtl::eMaterialType)
{
    static const cEnumTable s_table("Type", {
        {"Refraction / Texture Matrix", eRefractionModelMtl::kRefractionTextureMatrix},
        {"Texture Matrix / Refraction", eRefractionModelMtl::kTextureMatrixRefraction},
    });
    return &s_table;
}

// The same choices, with the same values, as the reflection material's.
const cEnum* cGetEnum(eRefractionModelMtl::eRefractionBlendMode)
{
    return cGetEnum(eReflectionModelMtl::eReflectionBlendMode {});
}

eRefractionModelMtl::eRefractionModelMtl(cBase* owner) : cReflected(owner, GetFamily(), kTextureMatrixRefraction)
{
    CreateData();
}

eRefractionModelMtl& eRefractionModelMtl::operator=(const eRefractionModelMtl& source)
{
    eScreenLayerModelMtl::operator=(source);
    m_fIndexOfRefraction = source.m_fIndexOfRefraction;
    CreateData();
    return *this;
}

void eRefractionModelMtl::AssignCopy(const cBase* source)
{
    if (source != nullptr && source->IsA(Type())) {
        *this = static_cast<const eRefractionModelMtl&>(*source);
    }
}

const cPropertyGroup* eRefractionModelMtl::Properties()
{
    static const cPropertyTable s_general("General", eGeomMtl::Properties(), {
        FlagsRecord(),
        CullFlagsRecord(),
        TexturesRecord(cGetEnum(kPass1)),
        cPropertyDesc::Accessors<&eRefractionModelMtl::SetRefractionBlendMode,
            &eRefractionModelMtl::GetRefractionBlendMode>(cPropertyKind_Enum, "Blend Mode Pass 1",
            "Selects the blendmode for the first pass.")
            .OnChanged<&eMaterial::CreateData>(),
        DiffuseColorRecord("Diffuse Color 1"),
        DiffuseColor2Record(),
        EmissiveColorRecord(),
        cPropertyDesc::Field<&eRefractionModelMtl::m_fIndexOfRefraction>(cPropertyKind_Float, "Index of Refraction",
            "Index of Refraction")
            .Range(0.0, 16.0, 2)
            .OnChanged<&eMaterial::CreateData>(),
    });
    static const cPropertyTable s_texcoords("Texture coordinates", &s_general, {
        cPropertyDesc::Accessors<&eRefractionModelMtl::SetMaterialType, &eRefractionModelMtl::GetMaterialType>(
            cPropertyKind_Enum, "Type", "Selects the mode of applying texture coordinates")
            .OnChanged<&eMaterial::CreateData>(),
        TexCoordsRecord(),
    });
    static const cPropertyTable s_xbox("Xbox Only Settings", &s_texcoords, {XboxSettingsRecord()});
    return &s_xbox;
}

void eRefractionModelMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        WriteLayers(block);
        block.Write(m_fIndexOfRefraction);
        WriteDiffuseColor2(block);
        PlatformWrite(file);
    });
}

bool eRefractionModelMtl::Read(cFile& file, cMemPool* pool)
{
    const bool ok = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        ReadLayers(block, pool);
        block.Read(m_fIndexOfRefraction);
        ReadDiffuseColor2(block);
        return ReadSettingsChunk(file, pool);
    });
    if (ok) {
        CreateData();
    }
    return ok;
}

void eRefractionModelMtl::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                          unsigned int flags)
{
    eScreenLayerModelMtl::VisitReferences(mask, referrer, visit, context, flags);
    VisitReferenced(GetXboxSettings(), mask, this, visit, context, flags);
}
