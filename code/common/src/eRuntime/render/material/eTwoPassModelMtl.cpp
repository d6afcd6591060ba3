#include "eRuntime/render/material/eTwoPassModelMtl.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eTwoPassModelMtl, eModelMtl>;

const cEnum* cGetEnum(eTwoPassModelMtl::eMaterialType)
{
    static const cEnumTable s_table("Type", {
        {"Normal / Texture Matrix", eTwoPassModelMtl::kNormalTextureMatrix},
        {"Texture Matrix / Normal", eTwoPassModelMtl::kTextureMatrixNormal},
        {"Texture Matrix / Texture Matrix", eTwoPassModelMtl::kTextureMatrixTextureMatrix},
        {"Normal / Spheremap", eTwoPassModelMtl::kNormalSpheremap},
    });
    return &s_table;
}

const cEnum* cGetEnum(eTwoPassModelMtl::eTwoPassBlendMode)
{
    static const cEnumTable s_table("Blend Mode", {
        {"Normal / Add", eTwoPassModelMtl::kNormalAdd},
        {"Normal / Transparent", eTwoPassModelMtl::kNormalTransparent},
        {"Normal / Subtract", eTwoPassModelMtl::kNormalSubtract},
        {"Normal / AlphaModulate", eTwoPassModelMtl::kNormalAlphaModulate},
        {"Add / Add", eTwoPassModelMtl::kAddAdd},
    });
    return &s_table;
}

const cEnum* cGetEnum(eTwoPassModelMtl::eTextures)
{
    static const cEnumTable s_table("Textures", {
        {"Pass 1", "Texture that is applied to the first pass of the material", eTwoPassModelMtl::kPass1},
        {"Pass 2", "Texture that is applied to the second pass of the material", eTwoPassModelMtl::kPass2},
    });
    return &s_table;
}

ePlatformWriteTable<eTwoPassModelMtl> eTwoPassModelMtl::s_platformWrite(
    [](const eTwoPassModelMtl* material, cFile& file) { material->WriteSettingsChunk(file); });

eTwoPassModelMtl::eTwoPassModelMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eTwoPassModelMtl::~eTwoPassModelMtl()
{
    FreeSettings();
    PlatformFree();
}

eTwoPassModelMtl& eTwoPassModelMtl::operator=(const eTwoPassModelMtl& source)
{
    eModelMtl::operator=(source);
    m_type = source.m_type;
    m_blendMode = source.m_blendMode;
    m_texCoordGen1 = source.m_texCoordGen1;
    m_texCoordGen2 = source.m_texCoordGen2;
    m_diffuseColor2 = source.m_diffuseColor2;
    CreateData();
    return *this;
}

bool eTwoPassModelMtl::UsesTexCoordGen1() const
{
    return m_type == kTextureMatrixNormal || m_type == kTextureMatrixTextureMatrix;
}

bool eTwoPassModelMtl::UsesTexCoordGen2() const
{
    return m_type == kNormalTextureMatrix || m_type == kTextureMatrixTextureMatrix;
}

const cPropertyGroup* eTwoPassModelMtl::Properties()
{
    constexpr uint8_t kColorSwitch = 1;
    static const cPropertyTable s_general("General", eGeomMtl::Properties(), {
        FlagsRecord(),
        CullFlagsRecord(),
        TexturesRecord(cGetEnum(eTextures {})),
        cPropertyDesc::Accessors<&eTwoPassModelMtl::SetTwoPassBlendMode, &eTwoPassModelMtl::GetTwoPassBlendMode>(
            cPropertyKind_Enum, "Blend Mode Pass 1", "Selects the blendmode for the first pass.")
            .OnChanged<&eMaterial::CreateData>(),
        DiffuseColorRecord("Diffuse Color 1"),
        cPropertyDesc::Accessors<&eTwoPassModelMtl::SetDiffuseColor2, &eTwoPassModelMtl::GetDiffuseColor2>(
            cPropertyKind_Color, "Diffuse Color 2", "Diffuse color of the second pass")
            .ColorSwitch(kColorSwitch)
            .OnChanged<&eMaterial::CreateData>(),
        EmissiveColorRecord(),
    });
    static const cPropertyTable s_texcoords("Texture coordinates", &s_general, {
        cPropertyDesc::Accessors<&eTwoPassModelMtl::SetMaterialType, &eTwoPassModelMtl::GetMaterialType>(
            cPropertyKind_Enum, "Type", "Selects the mode of applying texture coordinates")
            .OnChanged<&eMaterial::CreateData>(),
        cPropertyDesc::Accessors<nullptr, &eTwoPassModelMtl::GetTexCoordGen1>(ePropertyKind_TexCoordGen,
            "Texcoords Pass 1",
            "Method of generating texture coordiates for pass 1")
            .ApplicableIf<&eTwoPassModelMtl::UsesTexCoordGen1>()
            .OnChanged<&eMaterial::CreateData>(),
        cPropertyDesc::Accessors<nullptr, &eTwoPassModelMtl::GetTexCoordGen2>(ePropertyKind_TexCoordGen,
            "Texcoords Pass 2",
            "Method of generating texture coordiates for pass 2")
            .ApplicableIf<&eTwoPassModelMtl::UsesTexCoordGen2>()
            .OnChanged<&eMaterial::CreateData>(),
    });
    static const cPropertyTable s_xbox("Xbox Only Settings", &s_texcoords, {XboxSettingsRecord()});
    return &s_xbox;
}

void eTwoPassModelMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        GetTexture(kPass1).Write(block);
        GetTexture(kPass2).Write(block);
        m_texCoordGen1.Write(file);
        m_texCoordGen2.Write(file);
        block.Write(m_type);
        block.Write(m_blendMode);
        block.Write(static_cast<uint32_t>(m_diffuseColor2));
        PlatformWrite(file);
    });
}

// A generator that does not read keeps its fields and the read goes on: each is one block
// of its own, so what follows is still found.
bool eTwoPassModelMtl::Read(cFile& file, cMemPool* pool)
{
    const bool ok = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        GetTextureSlot(kPass1).Read(block);
        GetTextureSlot(kPass2).Read(block);
        m_texCoordGen1.Read(file, pool);
        m_texCoordGen2.Read(file, pool);
        uint32_t diffuse2 = 0;
        block.Read(m_type);
        block.Read(m_blendMode);
        block.Read(diffuse2);
        m_diffuseColor2 = diffuse2;
        return ReadSettingsChunk(file, pool);
    });
    if (!ok) {
        return false;
    }
    CreateData();
    if (UsesTexCoordGen1()) {
        WarnOfIdentity("TwoPassModelMtl", &m_texCoordGen1);
    }
    if (UsesTexCoordGen2()) {
        WarnOfIdentity("TwoPassModelMtl", &m_texCoordGen2);
    }
    return true;
}

void eTwoPassModelMtl::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                       unsigned int flags)
{
    eGeomMtl::VisitReferences(mask, referrer, visit, context, flags);
    VisitReferenced(&m_texCoordGen1, mask, this, visit, context, flags);
    VisitReferenced(&m_texCoordGen2, mask, this, visit, context, flags);
    VisitReferenced(GetXboxSettings(), mask, this, visit, context, flags);
}
