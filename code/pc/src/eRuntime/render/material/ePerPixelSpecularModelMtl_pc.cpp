/*
 * Binds the mask and bump map to stage 2 and the specular ramp to stage 3 through the shared stage
 * cache, which skips a texture already bound there.
 */
#include "eRuntime/render/material/ePerPixelSpecularModelMtl.h"

#include "eRuntime/render/material/eMaterial.h"
#include "eRuntime/render/material/eTexture.h"

namespace {
constexpr int kMaskAndBumpStage = 2;
constexpr int kSpecularRampStage = 3;
} // namespace

void ePerPixelSpecularModelMtl::Apply(const eCamera* camera, const eWorld* world) const
{
    eMaterial::ApplyTexture(kMaskAndBumpStage, m_maskAndBumpMap.Get(), camera, world);
    eMaterial::ApplyTexture(kSpecularRampStage, m_specularRamp.Get(), camera, world);
}
