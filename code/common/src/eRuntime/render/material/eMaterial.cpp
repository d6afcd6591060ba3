/*
 * Base of the materials: holds the blend mode, textures, shaders and platform data, and tracks
 * which material is applied. Drawing code goes through ApplyStatic, which skips a material that is
 * already current and unapplies the previous one otherwise. BeginRender resets that shared state
 * and Flip closes it off.
 */
#include "eRuntime/render/material/eMaterial.h"

#include "eRuntime/render/material/eTexture.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eMaterial, cObject>;

// The textures are the kinds' to store; the visit reaches slot 0, then slot 1.
const cFields& eMaterial::Fields()
{
    static const cFieldTable<2> s_fields("General", cNamed::Properties(), {
        cField<&eMaterial::m_blendMode>(),
        cField<&eMaterial::m_textures>().NotStored(),
    }, cEmptyGroup::kShown);
    return s_fields;
}

// A plain pointer shared by all materials; it does not keep the material alive.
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

void eMaterial::ApplyStatic(const eCamera* camera, const eWorld* world) const
{
    // The camera and world are not compared, so the same material with a new camera is skipped
    // unless the record was cleared in between.
    if (s_pLastMaterial == this) {
        return;
    }
    if (s_pLastMaterial != nullptr) {
        s_pLastMaterial->Unapply();
        // Cleared before ApplyVirtual, so that a nested ApplyStatic there would not unapply the
        // old material a second time.
        s_pLastMaterial = nullptr;
    }
    ApplyVirtual(camera, world);
    s_pLastMaterial = this;
    Apply(camera, world);
}

void eMaterial::BeginRender()
{
    // Forgets the last material without calling Unapply, unlike Flip.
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
    // Makes the next ApplyStatic do its full work, even for the same material, with no Unapply in
    // between.
    s_pLastMaterial = nullptr;
}
