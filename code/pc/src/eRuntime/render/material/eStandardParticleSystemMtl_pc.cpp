#include "eRuntime/render/material/eStandardParticleSystemMtl.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eTexture.h"

namespace {
constexpr uint32_t kParticleLocalToProjectionRow = kParticleSystemVertexLayout.Row("localToProjection");
constexpr uint32_t kStandardParticleSystemMtlColorRow = kParticleSystemVertexLayout.Row("materialColor");
} // namespace

void eStandardParticleSystemMtl::CreateData()
{
    CreateMaterialData();
    m_pVertexShader = &g_ParticleSystemVS;
    m_pPixelShader = &g_ParticleSystemPS;
}

// Only the diffuse slot is read. Without a texture stage 0 holds none, not the null
// texture, so the quads read transparent black.
void eStandardParticleSystemMtl::Apply(const eCamera* camera, const eWorld* world) const
{
    const bool textured = GetTexture(kDiffuse).Get() != nullptr;
    ApplyGeometryState(camera, world, textured ? 1 : 0);
    if (!textured && eVideoPlatform::HasPixelShaders()) {
        eVideoPlatform::SetNoTexture(kDiffuse);
    }
}

// The fog pair in the vertex block and the fog colour in the pixel block are the fog
// state's (eMaterialPrograms::WriteFog).
void eStandardParticleSystemMtl::ApplyDynamic(const eCamera& camera, const mOCS& frame, float scale,
                                              float opacity) const
{
    if (eVideoPlatform::HasVertexShaders()) {
        eMaterialPrograms::WriteEffectRows(g_ParticleSystemVertexConstants, kParticleLocalToProjectionRow, kStandardParticleSystemMtlColorRow,
            camera, frame, scale, GetDiffuseColor(), opacity);
    }
    eVideoPlatform::SetBlendMode(GetBlendMode());
    UploadConstants(g_ParticleSystemVertexConstants, &g_ParticleSystemPixelConstants);
}
