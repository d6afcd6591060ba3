// The culling of eCameraEffectMgr (view/), which lives with the effects it queues.

#include "eRuntime/view/eCameraEffectMgr.h"

#include "eRuntime/effect/eCameraEffect.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/eSpriteMtl.h"

namespace {

constexpr unsigned short kCameraEffectFlags = eDrawInfo::kSortCameraEffect;
// The additional effects take their bases from 0 upward. Slot 1, layer 2 gets (1 + 4) * 256 + 2 =
// 1282; a layer index must stay below 256 or it would run into the next group.
constexpr int kSlotSortBase = 4; // slot s marks its records (s + 4) x 256 + layer

} // namespace

// Queues one record for each layer that has a material. The layer index goes in as the sub-object,
// by which eCameraEffectGeom::Draw finds the layer again.
void eCameraEffectMgr::CullEffect(const eCameraEffect& effect, const eCamera& camera, float opacity,
                                  int sortGroupBase, eCameraBins* bins)
{
    for (int i = 0; i < effect.GetNumLayers(); ++i) {
        const eCameraEffectLayer* const layer = effect.GetLayer(i);
        const eSpriteMtl* const material = layer != nullptr ? layer->GetMaterial().Get() : nullptr;
        if (material == nullptr) {
            continue;
        }
        // Counts the geometry already queued in that layer for the current viewport, so the result
        // depends on what was culled before this call.
        if (effect.GetNoDrawIfLayerEmpty() && bins->GetGeomCount(layer->GetLayer(), bins->GetViewportIndex()) == 0) {
            continue;
        }
        if (bins->GetDrawInfoCount() >= eCameraBins::kMaxDrawInfos) {
            continue;
        }
        eDrawInfo* const record = bins->AddDrawInfoEx(material, material->GetVertexShader(), kCameraEffectFlags,
            layer->GetLayer(), &camera, &effect.GetGeometry(), static_cast<unsigned short>(i), 0.0f, opacity, 1.0f,
            eColor(0xFFFFFFFFu));
        // Adding can still fail after the capacity test, hence the null check.
        if (record != nullptr) {
            record->sortGroup = static_cast<uint16_t>(sortGroupBase + i);
        }
    }
}

void eCameraEffectMgr::Cull(unsigned int /*cullId*/, const eCamera& camera, eCameraBins* bins) const
{
    if ((eCamera::GetRenderFlags() & eCamera::kRender_CameraEffects) == 0) {
        return;
    }
    const eCamera* const drawCamera = bins->GetOrthoCamera(&camera);
    if (drawCamera == nullptr) {
        return;
    }
    for (int slot = 0; slot < kNumSlots; ++slot) {
        const eCameraEffectMgrEntry& entry = m_slots[slot];
        const eCameraEffect* const effect = entry.enabled ? entry.effect.Get() : nullptr;
        if (effect != nullptr) {
            // The velocity comes from the scene camera, while the records are drawn with the
            // orthographic one. A slot opacity of 0.5 and a velocity scale of 0.8 give 0.4.
            CullEffect(*effect, *drawCamera, entry.opacity * effect->GetVelocityScale(camera),
                (slot + kSlotSortBase) * 256, bins);
        }
    }
    for (int index = 0; index < kNumAdditionalEffects; ++index) {
        if (const eCameraEffect* const effect = m_additionalEffects[index].Get()) {
            // Additional effects have no slot entry, so they run at full opacity without velocity
            // scaling.
            CullEffect(*effect, *drawCamera, 1.0f, index * 256, bins);
        }
    }
}
