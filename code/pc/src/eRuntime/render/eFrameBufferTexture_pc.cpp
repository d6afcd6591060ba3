// The device side of framebuffer textures: the once-a-frame copy of the back buffer into
// the render target, and its binding.

#include "eRuntime/render/eFrameBufferTexture.h"

#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/device/eVertexBuffer.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eMaterial.h"
#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/render/material/eRenderTargetData.h"

#include "mAlgebra/mVec2.h"
#include "osGpu/osGpuTypes.h"

void eFrameBufferTexture::Apply(int stage, const eCamera* camera, const eWorld* world) const
{
    eRenderTarget* const target = GetRenderTarget().Get();
    if (target == nullptr || target->IsInUse()) {
        return;
    }
    const eRenderTargetData* const data = target->GetPlatformData();
    if (data == nullptr || data->colour.GetTexture() == nullptr || data->targetView == nullptr) {
        return;
    }
    const cHandleT<eTexture> self = GetSelfHandle();
    if (target->IsRenderTargetStale(self)) {
        eVideoPlatform::CopyFramebufferTexture(data->targetView.get(), &data->viewport);
        if (m_bClearAlphaChannel) {
            ClearAlpha(*target, camera);
        } else {
            // Selecting marks the target filled for this texture in this frame.
            target->Select(self, false, false, 0, nullptr);
            target->Unselect();
        }
        // The copy left its own texture on stage 0, which the stage record does not know:
        // without this a material whose stage-0 texture is the recorded one would sample
        // the copy instead.
        eVideoPlatform::SetNullTexture(0);
        eVideoPlatform::s_pCurTexture[0] = nullptr;
        // The copy changed programs and states behind the draw queue's back.
        eCameraBins::ForceApplyDrawInfoState();
        eCameraBins::ClearLastVertexShader();
    }
    target->Apply(stage, camera, world);
}

void eFrameBufferTexture::ClearAlpha(eRenderTarget& target, const eCamera* camera) const
{
    eVideo::SetFogInfo(nullptr);
    eVideoPlatform::SetBFCMode(0);
    const eMaterialData opaque(false, false, false, osGpuComparison::Always, osGpuBlend::One, osGpuBlend::Zero,
                               osGpuBlendOp::Add);
    eMaterial::ApplyMaterialData(opaque);
    eVideoPlatform::SetSoleAlphaWrite();
    target.Select(GetSelfHandle(), false, false, 0, nullptr);
    eVertexBuffer::DrawQuad(mVec2(0.0f, 0.0f), mVec2(1.0f, 1.0f), mVec2(0.0f, 0.0f), mVec2(1.0f, 1.0f), 0xFFFFFFFF);
    target.Unselect();
    eVideoPlatform::SetAlphaWriteEnable(false, true);
    eVideo::SetFogInfo(camera);
}
