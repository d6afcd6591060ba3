#include "eRuntime/render/material/eRefractionModelMtl.h"

#include "eRuntime/render/material/eReflectionModelMtl.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eRefractionModelMtl, eModelMtl>;

const cEnum* cGetEnum(eRefractionModelMtl::eMaterialType)
{
    static const cEnumTable s_table("Type", {
        {"Refraction / Texture Matrix", eRefractionModelMtl::kRefractionTextureMatrix},
        {"Texture Matrix / Refraction", eRefractionModelMtl::kTextureMatrixRefraction},
    });
    return &s_table;
}

// The same choices, with the same values, as the reflection material's.
static_assert(int(eRefractionModelMtl::kAddAdd) == int(eReflectionModelMtl::kAddAdd));
const cEnum* cGetEnum(eRefractionModelMtl::eRefractionBlendMode)
{
    return cGetEnum(eReflectionModelMtl::eReflectionBlendMode {});
}

const cEnum* cGetEnum(eRefractionModelMtl::eTextures)
{
    return cGetEnum(eReflectionModelMtl::eTextures {});
}

eRefractionModelMtl::eRefractionModelMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eRefractionModelMtl& eRefractionModelMtl::operator=(const eRefractionModelMtl& source)
{
    eModelMtl::operator=(source);
    m_type = source.m_type;
    m_blendMode = source.m_blendMode;
    m_texCoordGen = source.m_texCoordGen;
    m_fIndexOfRefraction = source.m_fIndexOfRefraction;
    m_diffuseColor2 = source.m_diffuseColor2;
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
        eModelMtl::FlagsRecord(),
        eModelMtl::CullFlagsRecord(),
        eModelMtl::TexturesRecord(cGetEnum(kPass1)),
        cPropertyDesc::Accessors<&eRefractionModelMtl::SetRefractionBlendMode,
            &eRefractionModelMtl::GetRefractionBlendMode>(cPropertyKind_Enum, "Blend Mode Pass 1",
            "Selects the blendmode for the first pass.")
            .OnChanged<&eMaterial::CreateData>(),
        eModelMtl::DiffuseColorRecord("Diffuse Color 1"),
        cPropertyDesc::Field<&eRefractionModelMtl::m_diffuseColor2>(cPropertyKind_Color, "Diffuse Color 2",
            "Diffuse color of the second pass")
            .ColorSwitch(1)
            .OnChanged<&eMaterial::CreateData>(),
        eModelMtl::EmissiveColorRecord(),
        cPropertyDesc::Field<&eRefractionModelMtl::m_fIndexOfRefraction>(cPropertyKind_Float, "Index of Refraction",
            "Index of Refraction")
            .Range(0.0, 16.0, 2)
            .OnChanged<&eMaterial::CreateData>(),
    });
    static const cPropertyTable s_texcoords("Texture coordinates", &s_general, {
        cPropertyDesc::Accessors<&eRefractionModelMtl::SetMaterialType, &eRefractionModelMtl::GetMaterialType>(
            cPropertyKind_Enum, "Type", "Selects the mode of applying texture coordinates")
            .OnChanged<&eMaterial::CreateData>(),
        cPropertyDesc::Accessors<nullptr, &eRefractionModelMtl::GetTexCoordGenObject>(ePropertyKind_TexCoordGen,
            "Texcoords",
            "Method of generating texture coordiates")
            .OnChanged<&eMaterial::CreateData>(),
    });
    static const cPropertyTable s_xbox("Xbox Only Settings", &s_texcoords, {
        eModelMtl::XboxSettingsRecord(),
    });
    return &s_xbox;
}

void eRefractionModelMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        GetTexture(kPass1).Write(block);
        GetTexture(kPass2).Write(block);
        m_texCoordGen.Write(file);
        block.Write(m_type);
        block.Write(m_blendMode);
        block.Write(m_fIndexOfRefraction);
        block.Write(static_cast<uint32_t>(m_diffuseColor2));
        PlatformWrite(file);
    });
}

// As the reflection material's read, with the index of refraction and the settings chunk.
bool eRefractionModelMtl::Read(cFile& file, cMemPool* pool)
{
    const bool ok = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        GetTextureSlot(kPass1).Read(block);
        GetTextureSlot(kPass2).Read(block);
        m_texCoordGen.Read(file, pool);
        uint32_t color2 = 0;
        block.Read(m_type);
        block.Read(m_blendMode);
        block.Read(m_fIndexOfRefraction);
        block.Read(color2);
        m_diffuseColor2 = eColor(color2);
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
    eModelMtl::VisitReferences(mask, referrer, visit, context, flags);
    VisitReferenced(&m_texCoordGen, mask, this, visit, context, flags);
    VisitReferenced(GetXboxSettings(), mask, this, visit, context, flags);
}
