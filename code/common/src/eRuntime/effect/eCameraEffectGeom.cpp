/*
 * Draws one layer of a camera effect as a quad that fills the camera's orthographic view. The
 * geometry queues nothing itself: eCameraEffectMgr adds the records, and each record's sub-object
 * is the layer index that Draw looks up in the owning effect. Draw applies the sprite material,
 * draws the quad unless the effect forbids it, then flips the render target and drops the last
 * material.
 */
#include "eRuntime/effect/eCameraEffectGeom.h"

#include "eRuntime/effect/eCameraEffect.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/eSpriteMtl.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/render/material/eTexture.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eRect.h"
#include "mAlgebra/mVec4.h"

#include "cFoundation/system/cFloatToInt.h"

template class cReflected<eCameraEffectGeom, eGeom>;

namespace {

// The part of the texture rectangle uv that the camera's viewport covers of the largest
// screen the device renders.
mVec4 FitToViewport(const mVec4& uv, const eViewport& viewport)
{
    const eViewport& screen = *eVideo::GetFullscreenViewport();
    int maxWidth = 0;
    int maxHeight = 0;
    eVideo::GetMaxWidthHeight(&maxWidth, &maxHeight);
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    const float spanU = uv.z - uv.x;
    const float spanV = uv.w - uv.y;
    // The share of the largest screen that the current one fills. With a screen 800 wide, a
    // maximum of 1600 and uv from 0 to 1, fitU is 0.5. A viewport at x 400 and 400 wide then gets
    // u from 0.5 * 0.5 = 0.25 to 1 * 0.5 = 0.5.
    const float fitU = w / static_cast<float>(maxWidth);
    const float fitV = h / static_cast<float>(maxHeight);
    mVec4 fitted = uv;
    fitted.x = uv.x + (static_cast<float>(viewport.x) / w) * fitU * spanU;
    fitted.z = uv.x + (static_cast<float>(viewport.x + viewport.width) / w) * fitU * spanU;
    fitted.y = uv.y + (static_cast<float>(viewport.y) / h) * fitV * spanV;
    fitted.w = uv.y + (static_cast<float>(viewport.y + viewport.height) / h) * fitV * spanV;
    return fitted;
}

} // namespace

void eCameraEffectGeom::Cull(unsigned int /*cullId*/, const eCamera& /*camera*/, const mFrustum& /*frustum*/,
                             eCameraBins* /*bins*/, unsigned int /*clipFlags*/, int /*overrideCount*/,
                             const cHandleT<eMaterial>* /*overrideMaterials*/, float /*opacity*/) const
{
}

// Null when there is no owner or the owner is of another type, in which case Draw does nothing.
const eCameraEffect* eCameraEffectGeom::GetEffect() const
{
    const cBase* const owner = GetOwner();
    return owner != nullptr && owner->IsA(eCameraEffect::Type()) ? static_cast<const eCameraEffect*>(owner) : nullptr;
}

void eCameraEffectGeom::Draw(const eDrawInfo& drawInfo) const
{
    const eCameraEffect* const effect = GetEffect();
    // The type test has to come before the cast to eSpriteMtl below.
    if (effect == nullptr || drawInfo.subObject >= effect->GetNumLayers() || drawInfo.material == nullptr ||
        !drawInfo.material->IsA(eSpriteMtl::Type())) {
        return;
    }
    const eCameraEffectLayer* const layer = effect->GetLayer(drawInfo.subObject);
    const auto& material = static_cast<const eSpriteMtl&>(*drawInfo.material);
    const eCamera& camera = *drawInfo.camera;
    // The opacity becomes the alpha byte by truncation, so 0.5 gives 127.
    const eColor colour(cTruncateTo<uint8_t>(drawInfo.opacity * 255.0f), 255, 255, 255);
    material.ApplyDynamic(camera, mOCS::Identity(), colour, drawInfo.GetOpacity2());
    eVideo::SetViewport(nullptr);
    eVideo::SetViewport(&camera.GetViewport());

    // Only the quad is skipped by this flag; the material has been applied already and the flip
    // below still runs.
    if (!effect->GetNoDraw()) {
        mVec4 uv(0.0f, 0.0f, 1.0f, 1.0f);
        if (const eTexture* const texture = material.GetTexture(0).Get()) {
            texture->GetFullTexCoords(&uv);
        }
        if (layer != nullptr && layer->GetAdjustTexCoords()) {
            uv = FitToViewport(uv, camera.GetViewport());
        }
        eRect view;
        // The quad is centred on the origin, so a view of 800 by 600 spans -400 to 400 and -300 to
        // 300.
        camera.GetOrthoRect(&view);
        const float halfWidth = view.width * 0.5f;
        const float halfHeight = view.height * 0.5f;
        eVideo::DrawQuad(-halfWidth, -halfHeight, halfWidth, halfHeight, uv, 0xFFFFFFFFu);
    }

    eRenderTarget::Flip();
    // The material is unapplied while it can still be fetched; clearing first would lose the
    // pointer.
    if (const eMaterial* const last = eMaterial::GetLastMaterial()) {
        last->Unapply();
        eMaterial::ClearLastMaterial();
    }
}
