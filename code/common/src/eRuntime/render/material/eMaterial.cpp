#include "eRuntime/render/material/eMaterial.h"

#include "eRuntime/render/material/eTexture.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eMaterial, cObject>;

const eMaterial* eMaterial::s_pLastMaterial = nullptr;
const eCamera* eMaterial::s_pLastVirtualTextureCamera = nullptr;

const cEnum* cGetEnum(eMaterial::eBlendMode)
{
    static const cEnumTable s_table("Blend Mode", {
        {"None", eMaterial::kBlendNone},
        {"Transparent", eMaterial::kBlendTransparent},
        {"Add", eMaterial::kBlendAdd},
        {"Subtract", eMaterial::kBlendSubtract},
    });
    return &s_table;
}

eMaterial::~eMaterial()
{
    PlatformFree();
}

eMaterial& eMaterial::operator=(const eMaterial& source)
{
    cObject::operator=(source);
    m_blendMode = source.m_blendMode;
    for (int stage = 0; stage < kNumTextures; ++stage) {
        m_textures[stage] = source.m_textures[stage];
    }
    m_pVertexShader = source.m_pVertexShader;
    m_pPixelShader = source.m_pPixelShader;
    CopyMaterialData(source.m_pMaterialData);
    return *this;
}

const cPropertyGroup* eMaterial::Properties()
{
    static const cPropertyTable<0> s_general("General", cNamed::Properties());
    return &s_general;
}

void eMaterial::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(static_cast<int>(m_blendMode)); });
}

bool eMaterial::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        int mode = 0;
        block.Read(mode);
        m_blendMode = static_cast<eBlendMode>(mode);
        return true;
    });
}

void eMaterial::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
    for (const cHandleT<eTexture>& texture : m_textures) {
        VisitReferenced(texture.cHandle::Get(), mask, this, visit, context, flags);
    }
}

void eMaterial::ApplyStatic(const eCamera* camera, const eWorld* world) const
{
    if (s_pLastMaterial == this) {
        return;
    }
    if (s_pLastMaterial != nullptr) {
        s_pLastMaterial->Unapply();
        s_pLastMaterial = nullptr;
    }
    ApplyVirtual(camera, world);
    s_pLastMaterial = this;
    Apply(camera, world);
}

void eMaterial::BeginRender()
{
    s_pLastMaterial = nullptr;
    s_pLastVirtualTextureCamera = nullptr;
}

void eMaterial::Flip()
{
    if (s_pLastMaterial != nullptr) {
        s_pLastMaterial->Unapply();
    }
    s_pLastMaterial = nullptr;
}

void eMaterial::ClearLastMaterial()
{
    s_pLastMaterial = nullptr;
}
