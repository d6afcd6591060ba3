#include "eRuntime/render/material/eOnePassModelMtl.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eOnePassModelMtl, eModelMtl>;

const cEnum* cGetEnum(eOnePassModelMtl::eMaterialType)
{
    static const cEnumTable s_table("Type", {
        {"Normal", "Texture is applied normally", eOnePassModelMtl::kNormal},
        {"Texture Matrix", "Texture coordinates are modified by an animated texture matrix",
            eOnePassModelMtl::kTextureMatrix},
        {"Spheremap", "Texture is applied as a sphere map", eOnePassModelMtl::kSpheremap},
    });
    return &s_table;
}

const cEnum* cGetEnum(eOnePassModelMtl::eTextures)
{
    static const cEnumTable s_table("Textures", {
        {"Diffuse", "Diffuse Texture that is applied to the material", eOnePassModelMtl::kDiffuse},
    });
    return &s_table;
}

ePlatformWriteTable<eOnePassModelMtl> eOnePassModelMtl::s_platformWrite(
    [](const eOnePassModelMtl* material, cFile& file) { material->WriteSettingsChunk(file); });

eOnePassModelMtl::eOnePassModelMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eOnePassModelMtl::~eOnePassModelMtl()
{
    m_pTexCoordGen = nullptr;
    FreeSettings();
    PlatformFree();
}

eOnePassModelMtl& eOnePassModelMtl::operator=(const eOnePassModelMtl& source)
{
    eModelMtl::operator=(source);
    m_type = source.m_type;
    m_pTexCoordGen = source.m_pTexCoordGen;
    CreateData();
    return *this;
}

const cPropertyGroup* eOnePassModelMtl::Properties()
{
    static const cPropertyTable s_general("General", eGeomMtl::Properties(), {
        FlagsRecord(),
        CullFlagsRecord(),
        BlendModeRecord(),
        DiffuseColorRecord("Diffuse Color"),
        EmissiveColorRecord(),
        TexturesRecord(cGetEnum(eTextures {})),
    });
    static const cPropertyTable s_texcoords("Texture coordinates", &s_general, {
        cPropertyDesc::Accessors<&eOnePassModelMtl::SetMaterialType, &eOnePassModelMtl::GetMaterialType>(
            cPropertyKind_Enum, "Type", "Selects the mode of applying texture coordinates")
            .OnChanged<&eMaterial::CreateData>(),
        cPropertyDesc::Accessors<&eOnePassModelMtl::SetTexCoordGen, &eOnePassModelMtl::GetTexCoordGen>(
            cPropertyKind_SubObject, "Texcoords", "Method of generating texture coordinates")
            .Accepts(eTexCoordGen::Type())
            .ApplicableIf<&eOnePassModelMtl::IsTextureMatrix>()
            .OnChanged<&eMaterial::CreateData>(),
    });
    static const cPropertyTable s_xbox("Xbox Only Settings", &s_texcoords, {XboxSettingsRecord()});
    return &s_xbox;
}

void eOnePassModelMtl::UpdateTexCoordGen()
{
    if (!IsTextureMatrix()) {
        m_pTexCoordGen = nullptr;
    } else if (m_pTexCoordGen.Get() == nullptr) {
        m_pTexCoordGen = new (cMemPool::GetPoolFromPtr(this), __FILE__, __LINE__) eTexCoordGen(this);
    }
}

void eOnePassModelMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        GetTexture(kDiffuse).Write(block);
        block.Write(m_type);
        m_pTexCoordGen.Write(block);
        PlatformWrite(file);
    });
}

// A texture that is not loaded leaves the slot empty and the read goes on.
bool eOnePassModelMtl::Read(cFile& file, cMemPool* pool)
{
    const bool ok = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        GetTextureSlot(kDiffuse).Read(block);
        block.Read(m_type);
        return m_pTexCoordGen.Read(block) && ReadSettingsChunk(file, pool);
    });
    if (!ok) {
        return false;
    }
    CreateData();
    if (IsTextureMatrix()) {
        WarnOfIdentity("OnePassModelMtl", m_pTexCoordGen.Get());
    }
    return true;
}

void eOnePassModelMtl::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                       unsigned int flags)
{
    eGeomMtl::VisitReferences(mask, referrer, visit, context, flags);
    VisitReferenced(m_pTexCoordGen.Get(), mask, this, visit, context, flags);
    VisitReferenced(GetXboxSettings(), mask, this, visit, context, flags);
}
