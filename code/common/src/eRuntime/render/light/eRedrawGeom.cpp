/*
 * Draws an effect by drawing the geometry it touches a second time with other materials. This
 * takes two stages: Cull puts a single record for the effect itself into the scene's queue, and
 * Draw, run when that record comes up, fills a private queue with the receivers and draws it at
 * once. Derived classes supply the volume, the projection and the materials through
 * QueueReceivers, using the helpers here.
 */
#include "eRuntime/render/light/eRedrawGeom.h"

#include "cFoundation/system/cLog.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eProjectedModelMtl.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/world/eWorld.h"
#include "mAlgebra/mMatrix4.h"

#include <memory>
#include <vector>

namespace {

constexpr unsigned int kQueueableClasses = 0x7F; // the cull classes a record without material passes under
constexpr eColor kOpaqueWhite {0xFFFFFFFFu};

} // namespace

// A partial reset skips the base class but still renews the cull flags and the volume. Without a
// template the radius is -1, whatever the caller passed.
void eRedrawGeom::ResetVolume(cMemPool* pool, bool full, float templateRadius)
{
    if (full) {
        eDynamicGeom::Reset(pool, full);
    }
    SetGeomCullFlags(eGeomMtl::kCullNormal);
    SetVolume(GetTemplate() != nullptr ? templateRadius : -1.0f);
}

void eRedrawGeom::Update(cTimeValue /*elapsed*/)
{
    if ((GetGeomFlags() & kGeomNeedsUpdate) != 0) {
        UpdateLocalToWorld();
    }
}

void eRedrawGeom::Cull(unsigned int cullId, const eCamera& camera, const mFrustum& /*frustum*/, eCameraBins* bins,
                       unsigned int /*clipFlags*/, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
                       float opacity) const
{
    // TakeCullId stands last in the condition, so it is not called when this kind of effect is
    // switched off or the queue belongs to a reflection.
    if ((eCamera::GetRenderFlags() & m_rule.renderFlag) == 0 ||
        (bins->GetGeomCullFlags() & eGeomMtl::kCullReflected) != 0 || !TakeCullId(cullId)) {
        return;
    }
    if (m_rule.testsOpacity && GetOwnOpacity() == 0.0f) {
        return;
    }
    // Never drawn inside another geometry's redraw.
    if (overrideCount != 0 || overrideMaterials != nullptr || !MayQueue() || GetTemplate() == nullptr) {
        return;
    }
    // The opacity worked out here for the camera travels in the record, so a result of zero saves
    // the whole second pass.
    const float visible = GetOpacity(camera, opacity);
    if (visible == 0.0f || (bins->GetGeomCullFlags() & kQueueableClasses) == 0) {
        return;
    }
    // Queued straight into the layer it is drawn in, so the queue counts it there.
    bins->AddDrawInfoEx(nullptr, nullptr, m_rule.drawFlags, m_rule.layer, &camera, this, 0,
        camera.GetDistanceTo(GetLocalToWorld().origin), visible, 1.0f, kOpaqueWhite);
}

bool eRedrawGeom::HasMaterials(const eRedrawMaterials& materials, const char* warning)
{
    if (materials.GetSize() == 0) {
        cLogWarn_("%s", warning);
        return false;
    }
    return true;
}

mFrustum eRedrawGeom::ToWorld(const mFrustum& localVolume) const
{
    mFrustum worldVolume;
    worldVolume.Xform(localVolume, GetLocalToWorld());
    return worldVolume;
}

void eRedrawGeom::Draw(const eDrawInfo& drawInfo) const
{
    if (drawInfo.camera == nullptr) {
        return;
    }
    // QueueReceivers may change the camera, as the dynamic light does with its fog flag, so it
    // works on a copy and the record's camera stays as it was.
    eCamera camera = *drawInfo.camera;
    const auto bins = std::make_unique<eCameraBins>(GetReceiverCullMask(), GetWorld());
    if (QueueReceivers(drawInfo, &camera, bins.get())) {
        bins->Draw(true);
    }
}

// Culls the world with the effect's materials as overrides. Callers check HasMaterials first,
// because the overrides are also what makes Cull turn away other effects found in the volume,
// which keeps redraws from nesting. Without a world nothing is queued.
void eRedrawGeom::CullReceivers(const eCamera& camera, const mFrustum& worldVolume,
                                const eRedrawMaterials& materials, float opacity, eCameraBins* bins) const
{
    if (const eWorld* const world = GetWorld()) {
        // This array is gone before Draw runs the queue, so nothing queued may keep a pointer into
        // it.
        std::vector<cHandleT<eMaterial>> overrides;
        overrides.reserve(static_cast<size_t>(materials.GetSize()));
        for (int i = 0; i < materials.GetSize(); ++i) {
            overrides.emplace_back(materials[i].Get());
        }
        world->Cull(camera, worldVolume, GetLocalToWorld().origin, bins, static_cast<int>(overrides.size()),
            overrides.data(), opacity);
    }
}

void eRedrawGeom::SetProjection(const eCamera& camera, const mFrustum& volume, const mFrustum& worldVolume,
                                bool orthographic, float nearFade, float farFade) const
{
    mMatrix4 texture;
    mMatrix4 projection;
    eCamera::MakeTextureProjectionMatrix(&texture, &projection, camera.GetCameraToWorld(), GetLocalToWorld(), volume,
        orthographic);
    // The texture projection is shared by the projected materials and not stored per record, so it
    // has to be set before this effect's queue is drawn and holds until the next effect replaces
    // it.
    eProjectedModelMtl::SetTextureProjection(texture);
    if (eVideoPlatform::HasVertexShaders()) {
        eVideoPlatform::SetShadowInfo(worldVolume[mFrustum::mFrustumPlane_Near], nearFade, farFade);
    }
}
