/*
 * Casts the shadow of the parent geometry onto whatever lies in a box. The template chooses
 * between two ways: the parent is first rendered into a texture with a fill material, or the
 * materials are projected as they are, scaled by the shadow scale. In both cases the receivers are
 * then culled and redrawn through the base class. The shadow's own frame serves both as the camera
 * that renders the parent and as the origin of the projection, so the two line up.
 */
#include "eRuntime/render/light/eShadow.h"

#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/light/eShadowTemplate.h"
#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/render/material/eShadowFillModelMtl.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eViewport.h"
#include "eRuntime/world/eWorld.h"

#include <memory>

template class cReflected<eShadow, eRedrawGeom>;

namespace {

constexpr eRedrawGeom::CullRule kShadowRule {eCamera::kRender_Shadow, true, 32, eDrawInfo::kLayerOver};
// Set on a dynamic geometry whose model never draws a shadow.
constexpr unsigned int kNeverDrawShadow = eDynamicGeom::kDynGeomCullAlone;

} // namespace

eShadow::eShadow(cBase* owner) : cReflected(owner, kShadowRule)
{
    SetDynamicGeomFlagsOnOff(kDynGeomPositionOnly, 0);
}

const eShadowTemplate* eShadow::GetShadowTemplate() const
{
    const eGeomTemplate* const geomTemplate = GetTemplate();
    return geomTemplate != nullptr && geomTemplate->IsA(eShadowTemplate::Type())
        ? static_cast<const eShadowTemplate*>(geomTemplate)
        : nullptr;
}

void eShadow::Reset(cMemPool* pool, bool full)
{
    const eShadowTemplate* const shadowTemplate = GetShadowTemplate();
    ResetVolume(pool, full, shadowTemplate != nullptr ? shadowTemplate->GetFarPlane() : -1.0f);
}

// A shadow needs a parent that allows one. If the parent is itself attached to a dynamic model,
// the shadow is held back, unless that model carries the flag against shadows. For example, the
// shadow of a sword held by a character is not queued, but it is once the character has the flag.
bool eShadow::MayQueue() const
{
    const eDynamicGeom* const parent = GetParent();
    if (parent == nullptr || (parent->GetDynamicGeomFlags() & kNeverDrawShadow) != 0) {
        return false;
    }
    const eDynamicGeom* const grandparent = parent->GetParent();
    return grandparent == nullptr || !grandparent->IsA(eDynamicModel::Type()) ||
        (grandparent->GetDynamicGeomFlags() & kNeverDrawShadow) != 0;
}

float eShadow::GetBoxHalfSize() const
{
    const eShadowTemplate* const shadowTemplate = GetShadowTemplate();
    const eDynamicGeom* const parent = GetParent();
    if (shadowTemplate == nullptr || parent == nullptr) {
        return 0.0f;
    }
    // A rendered shadow must fit the parent exactly, so the scale is left out. For a parent of
    // radius 2 and a scale of 0.5, the half size is 2 when rendered and 1 otherwise.
    return parent->GetRadius() * (shadowTemplate->GetRenderShadow() ? 1.0f : shadowTemplate->GetShadowScale());
}

mFrustum eShadow::GetBox() const
{
    const eShadowTemplate* const shadowTemplate = GetShadowTemplate();
    const float s = GetBoxHalfSize();
    mFrustum box;
    box.SetOrtho(shadowTemplate != nullptr ? shadowTemplate->GetNearPlane() : 0.0f,
        shadowTemplate != nullptr ? shadowTemplate->GetFarPlane() : 0.0f, -s, s, s, -s);
    return box;
}

void eShadow::Draw(const eDrawInfo& drawInfo) const
{
    const eShadowTemplate* const shadowTemplate = GetShadowTemplate();
    // The texture is rendered before the base class draws the receivers, so that they show the
    // parent as it is now. The materials are checked here too, since without them no receiver
    // would be drawn to show it.
    if (shadowTemplate != nullptr && drawInfo.camera != nullptr && shadowTemplate->GetRenderShadow() &&
        shadowTemplate->GetMaterials().GetSize() > 0) {
        RenderOwner(*shadowTemplate, GetBoxHalfSize());
    }
    eRedrawGeom::Draw(drawInfo);
}

bool eShadow::QueueReceivers(const eDrawInfo& drawInfo, eCamera* camera, eCameraBins* bins) const
{
    const eShadowTemplate* const shadowTemplate = GetShadowTemplate();
    if (shadowTemplate == nullptr ||
        !HasMaterials(shadowTemplate->GetMaterials(), "Shadow has no redraw materials!")) {
        return false;
    }
    const mFrustum box = GetBox();
    const mFrustum worldBox = ToWorld(box);
    const float nearPlane = shadowTemplate->GetNearPlane();
    const float farPlane = shadowTemplate->GetFarPlane();
    // The fade starts halfway between the planes and ends at the far one: with planes at 1 and 5
    // it runs from 3 to 5.
    SetProjection(*camera, box, worldBox, true, nearPlane + (farPlane - nearPlane) * 0.5f, farPlane);
    CullReceivers(*camera, worldBox, shadowTemplate->GetMaterials(), drawInfo.opacity, bins);
    return true;
}

void eShadow::RenderOwner(const eShadowTemplate& shadowTemplate, float halfSize) const
{
    eRenderTarget* const target = shadowTemplate.GetRenderTarget().Get();
    const eDynamicGeom* const parent = GetParent();
    if (target == nullptr || parent == nullptr) {
        return;
    }
    // Leaves a border one pixel wide that the parent is not drawn into: a target 64 wide gives a
    // viewport starting at 1 and 62 wide. A silhouette that fills the box thus stays off the
    // outermost texels.
    const eViewport inset(1, 1, target->GetWidth() - 2, target->GetHeight() - 2);
    constexpr uint32_t kEmpty = 0;
    target->Select(cHandleT<eTexture>(), true, false, kEmpty, &inset);
    eCamera camera;
    camera.SetViewport(&inset, false);
    camera.SetCameraToWorld(GetLocalToWorld(), true);
    mFrustum box;
    // The sides match the box used for projecting, but the depth runs from -halfSize to halfSize
    // around the shadow's origin, not between the template's planes.
    box.SetOrtho(-halfSize, halfSize, -halfSize, halfSize, halfSize, -halfSize);
    camera.SetFrustum(box);
    const auto bins = std::make_unique<eCameraBins>(kOwnerQueueCullMask, nullptr);
    const cHandleT<eMaterial> fill(shadowTemplate.GetFillMaterial().Get());
    // A fresh cull id lets the parent be collected again although the scene's cull has already
    // visited it. The single override paints it with the fill material and also makes
    // eRedrawGeom::Cull reject this shadow, so it cannot queue itself. Opacity is 1 because fading
    // is left to the receivers.
    parent->CullAttached(parent->GetType(), eWorld::GetNextCullId(), camera, camera.GetWorldFrustum(), bins.get(),
        kOwnerCullFlags, 1, &fill, 1.0f);
    bins->Draw(true);
    target->Unselect();
}
