#include "eRuntime/render/material/eScreenLayerModelMtl.h"

#include "eRuntime/render/material/eTwoPassModelMtl.h"

#include "cFoundation/object/cPropertyGroup.h"

// The slots of every two-layer material.
const cEnum* cGetEnum(eScreenLayerModelMtl::eTextures)
{
    static_assert(int(eScreenLayerModelMtl::kPass2) == int(eTwoPassModelMtl::kPass2));
    return cGetEnum(eTwoPassModelMtl::eTextures {});
}

eScreenLayerModelMtl::eScreenLayerModelMtl(cBase* owner, const Family& family, int32_t type)
    : eModelMtl(owner)
    , m_type(type)
    , m_family(family)
{
}

eScreenLayerModelMtl& eScreenLayerModelMtl::operator=(const eScreenLayerModelMtl& source)
{
    eModelMtl::operator=(source);
    m_type = source.m_type;
    m_blendMode = source.m_blendMode;
    m_texCoordGen = source.m_texCoordGen;
    m_diffuseColor2 = source.m_diffuseColor2;
    return *this;
}

cPropertyDesc eScreenLayerModelMtl::DiffuseColor2Record()
{
    constexpr uint8_t kColorSwitch = 1;
    return cPropertyDesc::Accessors<&eScreenLayerModelMtl::SetDiffuseColor2, &eScreenLayerModelMtl::GetDiffuseColor2>(
        cPropertyKind_Color, "Diffuse Color 2", "Diffuse color of the second pass")
        .ColorSwitch(kColorSwitch)
        .OnChanged<&eMaterial::CreateData>();
}

cPropertyDesc eScreenLayerModelMtl::TexCoordsRecord()
{
    return cPropertyDesc::Accessors<nullptr, &eScreenLayerModelMtl::GetTexCoordGenObject>(ePropertyKind_TexCoordGen,
        "Texcoords", "Method of generating texture coordiates")
        .OnChanged<&eMaterial::CreateData>();
}

void eScreenLayerModelMtl::WriteLayers(cWriteBlock& block) const
{
    GetTexture(kPass1).Write(block);
    GetTexture(kPass2).Write(block);
    m_texCoordGen.Write(block.GetFile());
    block.Write(m_type);
    block.Write(m_blendMode);
}

void eScreenLayerModelMtl::ReadLayers(cReadBlock& block, cMemPool* pool)
{
    GetTextureSlot(kPass1).Read(block);
    GetTextureSlot(kPass2).Read(block);
    m_texCoordGen.Read(block.GetFile(), pool);
    block.Read(m_type);
    block.Read(m_blendMode);
}

void eScreenLayerModelMtl::WriteDiffuseColor2(cWriteBlock& block) const
{
    block.Write(static_cast<uint32_t>(m_diffuseColor2));
}

void eScreenLayerModelMtl::ReadDiffuseColor2(cReadBlock& block)
{
    uint32_t color = 0;
    block.Read(color);
    m_diffuseColor2 = eColor(color);
}

void eScreenLayerModelMtl::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                           unsigned int flags)
{
    eModelMtl::VisitReferences(mask, referrer, visit, context, flags);
    VisitReferenced(&m_texCoordGen, mask, this, visit, context, flags);
}
