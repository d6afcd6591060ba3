/*
 * Stands in for its render target: Apply passes the call on, and does nothing when there is no
 * target.
 */
#include "eRuntime/render/material/eShadowVolumeTexture.h"

#include "eRuntime/render/material/eRenderTarget.h"

template class cReflected<eShadowVolumeTexture, eVirtualTexture>;

void eShadowVolumeTexture::Apply(int stage, const eCamera* camera, const eWorld* world) const
{
    if (const eRenderTarget* const target = GetRenderTarget().Get()) {
        target->Apply(stage, camera, world);
    }
}
