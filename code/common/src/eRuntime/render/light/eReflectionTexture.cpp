/*
 * Keeps a render target filled with the world as seen in a plane. Apply binds the target to a
 * texture stage and, when its contents are stale and a camera is given, first has DrawReflection
 * redraw it. That mirrors the camera in the plane, culls the world from there into a queue of
 * reflected geometry, and draws the queue into the target.
 */
#include "eRuntime/render/light/eReflectionTexture.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eGeomMtl.h"
#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eViewport.h"
#include "eRuntime/world/eWorld.h"

#include "mAlgebra/mOCS.h"
#include "mAlgebra/mPlane.h"

#include "cFoundation/object/cFieldTable.h"

#include <memory>

template class cReflected<eReflectionTexture, eVirtualTexture>;

const cFields& eReflectionTexture::Fields()
{
    using T = eReflectionTexture;
    static const cFieldTable<3> s_fields("General", eVirtualTexture::Properties(), {
        cField<&T::m_planeNormal>(cPropertyKind_Vec3, "Normal", "Surface normal of reflection")
            .Shown([](cPropertyDesc& record) { record.Range(-1.0, 1.0, 2); }),
        cField<&T::m_fPlaneOffset>(cPropertyKind_Float, "Offset", "Offset of plane")
            .Shown([](cPropertyDesc& record) { record.Range(-5000.0, 5000.0, 2); }),
        cField<&T::m_clearColor>(cPropertyKind_Color, "Clear Color", "Color to clear the buffer").Since(2),
    });
    return s_fields;
}

// The normal is stored as given, without normalising. Nothing is redrawn here; the new plane shows
// once Apply next finds the target stale.
void eReflectionTexture::SetPlane(const mVec3& normal, float offset)
{
    m_planeNormal = normal;
    m_fPlaneOffset = offset;
}

void eReflectionTexture::Apply(int stage, const eCamera* camera, const eWorld* world) const
{
    eRenderTarget* const target = GetRenderTarget().Get();
    // While the target is being drawn into, a reflected surface using this same texture would come
    // back here; returning keeps it from drawing or reading the target within itself.
    if (target == nullptr || target->IsInUse()) {
        return;
    }
    // Without a camera there is nothing to mirror, so the target is applied with what it already
    // holds.
    if (camera != nullptr && target->IsRenderTargetStale(GetSelfHandle())) {
        DrawReflection(*target, *camera, world);
    }
    target->Apply(stage, camera, world);
}

void eReflectionTexture::DrawReflection(eRenderTarget& target, const eCamera& camera, const eWorld* world) const
{
    mOCS mirror;
    mPlane(m_planeNormal, m_fPlaneOffset).GetMirrorMatrix(&mirror);
    mOCS mirrored;
    mirrored.Xform(camera.GetCameraToWorld(), mirror);

    eCamera reflected;
    const eViewport viewport(0, 0, target.GetWidth(), target.GetHeight());
    reflected.SetViewport(&viewport, true);
    reflected.SetFrustum(camera.GetFrustum());
    reflected.AddToWorld(camera.GetWorld(), camera.GetRoom());
    reflected.SetCameraToWorld(mirrored, true);

    // Four thousand records: too large for the stack.
    const auto bins = std::make_unique<eCameraBins>(eGeomMtl::kCullReflected, world);
    // The queue was made with kCullReflected, which eRedrawGeom::Cull refuses, so lights,
    // projectors and shadows add no redraws to the reflection.
    bins->AddCamera(&reflected, 0);
    if (world != nullptr) {
        world->Cull(reflected, reflected.GetWorldFrustum(), mirrored.origin, bins.get(), 0, nullptr, 1.0f);
    }

    target.Select(GetSelfHandle(), true, true, static_cast<uint32_t>(m_clearColor), nullptr);
    if (!target.IsInUse()) {
        // A target without a view of its own to draw into (no size, or its creation
        // failed) selects nothing: the reflection would land in the frame itself.
        return;
    }
    // The mirror turns the winding of every face.
    eVideoPlatform::SetFlippedBFCMode(true);
    bins->Draw(true);
    // The flipped mode is global and must be undone before other geometry is drawn, or that
    // geometry would lose its front faces. The early return above comes before the flip, so it
    // leaves nothing to undo.
    eVideoPlatform::SetFlippedBFCMode(false);
    target.Unselect();
    // The next queue drawn applies its state afresh.
    eCameraBins::ForceApplyDrawInfoState();
}
