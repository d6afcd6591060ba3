#include "eRuntime/render/eStandardSpriteMtl.h"

#include "eRuntime/render/material/eTexture.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eStandardSpriteMtl, eSpriteMtl>;

const cEnum* cGetEnum(eStandardSpriteMtl::eMaterialType)
{
    static const cEnumTable s_table("Type", {
        {"Normal", "Texture is applied normally", eStandardSpriteMtl::kNormal},
        {"Texture Matrix", "Texture coordinates are modified by an animated texture matrix",
            eStandardSpriteMtl::kTextureMatrix},
    });
    return &s_table;
}

const cEnum* cGetEnum(eStandardSpriteMtl::eTextures)
{
    static const cEnumTable s_table("Textures", {
        {"Diffuse", "Diffuse Texture that is applied to the material", eStandardSpriteMtl::kDiffuse},
    });
    return &s_table;
}

ePlatformWriteTable<eStandardSpriteMtl> eStandardSpriteMtl::s_platformWrite(
    [](const eStandardSpriteMtl* /*material*/, cFile& file) { eWriteEmptyPlatformChunk(file); });

eStandardSpriteMtl::eStandardSpriteMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eStandardSpriteMtl::~eStandardSpriteMtl()
{
    m_pTexCoordGen = nullptr;
    PlatformFree();
}

eStandardSpriteMtl& eStandardSpriteMtl::operator=(const eStandardSpriteMtl& source)
{
    eSpriteMtl::operator=(source);
    m_type = source.m_type;
    m_pTexCoordGen = source.m_pTexCoordGen;
    CreateData();
    return *this;
}

const cPropertyGroup* eStandardSpriteMtl::Properties()
{
    static const cPropertyTable s_general("General", eSpriteMtl::Properties(), {
        cPropertyDesc::Accessors<&eMaterial::SetBlendMode, &eMaterial::GetBlendMode>(cPropertyKind_Enum,
            "Blend Mode", "Selects the operation to use for final blending.")
            .OnChanged<&eMaterial::CreateData>(),
        cPropertyDesc::Accessors<&eSpriteMtl::SetDiffuseColor, &eSpriteMtl::GetDiffuseColor>(cPropertyKind_Color,
            "Diffuse Color", "Diffuse color of the material")
            .ColorSwitch(1)
            .OnChanged<&eMaterial::CreateData>(),
        cPropertyDesc::Accessors<&eSpriteMtl::SetSpriteFlag, &eSpriteMtl::GetSpriteFlag>(cPropertyKind_Bool,
            "Flags", "")
            .Enum(cGetEnum(eSpriteMtl::eSpriteMtlFlags {}))
            .OnChanged<&eMaterial::CreateData>(),
        cPropertyDesc::Accessors<&eMaterial::SetTexture, &eMaterial::GetTexture>(ePropertyKind_Texture, "Textures",
            "Textures used by this material.")
            .Enum(cGetEnum(eTextures {}))
            .Accepts(eTexture::Type())
            .OnChanged<&eMaterial::CreateData>(),
    });
    static const cPropertyTable s_texcoords("Texture coordinates", &s_general, {
        cPropertyDesc::Accessors<&eStandardSpriteMtl::SetMaterialType, &eStandardSpriteMtl::GetMaterialType>(
            cPropertyKind_Enum, "Type", "Selects the mode of applying texture coordinates")
            .OnChanged<&eMaterial::CreateData>(),
        cPropertyDesc::SubObject<&eStandardSpriteMtl::m_pTexCoordGen>("Texcoords",
            "Method of generating texture coordinates")
            .ApplicableIf<&eStandardSpriteMtl::IsTextureMatrix>()
            .OnChanged<&eMaterial::CreateData>(),
    });
    return &s_texcoords;
}

void eStandardSpriteMtl::UpdateTexCoordGen()
{
    if (!IsTextureMatrix()) {
        m_pTexCoordGen = nullptr;
    } else if (m_pTexCoordGen.Get() == nullptr) {
        m_pTexCoordGen = new (cMemPool::GetPoolFromPtr(this), __FILE__, __LINE__) eTexCoordGen(this);
    }
}

void eStandardSpriteMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        GetTexture(kDiffuse).Write(block);
        block.Write(m_type);
        m_pTexCoordGen.Write(block);
        PlatformWrite(file);
    });
}

// The texture, the type and the generator are read aside and taken only once the whole
// block has read, so a failed read leaves them as they were. A texture that is not loaded
// leaves the slot empty and the read goes on.
bool eStandardSpriteMtl::Read(cFile& file, cMemPool* pool)
{
    cBase* generator = nullptr; // this material's once taken
    const bool ok = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        cHandleT<eTexture> texture;
        texture.ReadHeldBy(block, this);
        int32_t type = kNormal;
        block.Read(type);
        if (!block.ReadBase(cMemPool::GetPoolFromPtr(this), this, generator, eTexCoordGen::Type()) ||
            !eSkipPlatformChunk(file)) {
            return false;
        }
        SetTexture(kDiffuse, texture);
        m_type = type;
        m_pTexCoordGen = static_cast<eTexCoordGen*>(generator);
        generator = nullptr;
        return true;
    });
    delete generator;
    if (ok) {
        CreateData();
    }
    return ok;
}

void eStandardSpriteMtl::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                         unsigned int flags)
{
    eMaterial::VisitReferences(mask, referrer, visit, context, flags);
    VisitReferenced(m_pTexCoordGen.Get(), mask, this, visit, context, flags);
}
