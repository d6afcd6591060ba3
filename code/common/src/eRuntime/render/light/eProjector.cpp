/*
 * Projects the materials of a template onto the geometry inside a frustum. Reset sizes the volume
 * from the far plane. When the base class draws the queued projector, QueueReceivers sets the
 * shared texture projection and then collects the receivers inside that same frustum, moved to
 * world space.
 */
#include "eRuntime/render/light/eProjector.h"

#include "eRuntime/render/light/eProjectorTemplate.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/view/eCamera.h"


template class cReflected<eProjector, eRedrawGeom>;

namespace {

// With the opacity test off, Cull does not drop a projector just because its own opacity is zero,
// as it does for lights and shadows.
constexpr eRedrawGeom::CullRule kProjectorRule {eCamera::kRender_Projector, false, 64, eDrawInfo::kLayerNormal};

} // namespace

eProjector::eProjector(cBase* owner) : cReflected(owner, kProjectorRule) {}

const eProjectorTemplate* eProjector::GetProjectorTemplate() const
{
    const eGeomTemplate* const geomTemplate = GetTemplate();
    return geomTemplate != nullptr && geomTemplate->IsA(eProjectorTemplate::Type())
        ? static_cast<const eProjectorTemplate*>(geomTemplate)
        : nullptr;
}

void eProjector::Reset(cMemPool* pool, bool full)
{
    const eProjectorTemplate* const projectorTemplate = GetProjectorTemplate();
    ResetVolume(pool, full, projectorTemplate != nullptr ? projectorTemplate->GetFarPlane() : -1.0f);
}

bool eProjector::QueueReceivers(const eDrawInfo& /*drawInfo*/, eCamera* camera, eCameraBins* bins) const
{
    const eProjectorTemplate* const projectorTemplate = GetProjectorTemplate();
    if (projectorTemplate == nullptr ||
        !HasMaterials(projectorTemplate->GetMaterials(), "Projector has no redraw materials!")) {
        return false;
    }
    const mFrustum projection = projectorTemplate->GetProjection();
    const mFrustum worldProjection = ToWorld(projection);
    const float farPlane = projectorTemplate->GetFarPlane();
    // The fade ends exactly at the far plane, where the culled volume ends too, and starts
    // kFadeRange before it.
    SetProjection(*camera, projection, worldProjection, projectorTemplate->GetOrthoProjection(),
        farPlane - kFadeRange, farPlane);
    CullReceivers(*camera, worldProjection, projectorTemplate->GetMaterials(), GetOwnOpacity(), bins);
    return true;
}
