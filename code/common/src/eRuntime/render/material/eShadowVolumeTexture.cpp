#include "eRuntime/render/material/eShadowVolumeTexture.h"

#include "eRuntime/render/material/eRenderTarget.h"

template class cReflected<eShadowVolumeTexture, eVirtualTexture>;

void eShadowVolumeTexture::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool eShadowVolumeTexture::Read(cFile& file, cMemPool* pool) { return ReadBlock(file, pool, kVersion, kVersion); }

void eShadowVolumeTexture::Apply(int stage, const eCamera* camera, const eWorld* world) const
{
    if (const eRenderTarget* const target = GetRenderTarget().Get()) {
        target->Apply(stage, camera, world);
    }
}
