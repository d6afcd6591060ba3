/*
 * Redraws the geometry in a cube around a light with the materials of the light's template. The
 * shared base class queues the light during the scene cull and later calls QueueReceivers, which
 * hands the light's position to the vertex programs and then culls the cube for receivers. Radius
 * and materials come from the template, so a light whose template is missing or of another type
 * gets a volume of -1 and queues no receivers.
 */
#include "eRuntime/render/light/eDynamicLight.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/light/eDynamicLightTemplate.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/view/eCamera.h"
#include "mAlgebra/mFrustum.h"
#include "mAlgebra/mMatrix4.h"
#include "mAlgebra/mVec4.h"


template class cReflected<eDynamicLight, eRedrawGeom>;

namespace {

constexpr eRedrawGeom::CullRule kLightRule {eCamera::kRender_DynamicLight, true, 64, eDrawInfo::kLayerNormal};

// Where the programs find the light: its centre in the camera's space and its reach.
void WriteLightPosition(const eCamera& camera, const mVec3& centre, float radius)
{
    camera.UpdateWorldToProj();
    mVec4 inCamera;
    camera.GetWorldToCamera().Xform(centre, &inCamera);
    // The ordinary and the heightmap programs keep separate constants, so the same row goes to
    // both, with the radius in the fourth component.
    g_DynamicLightVertexConstants.SetRow(kDynamicLightVertexLayout.Row("lightPos"), inCamera.x, inCamera.y,
        inCamera.z, radius);
    g_DynamicLightHeightmapVertexConstants.SetRow(kDynamicLightHeightmapVertexLayout.Row("lightPos"), inCamera.x,
        inCamera.y, inCamera.z, radius);
}

} // namespace

eDynamicLight::eDynamicLight(cBase* owner) : cReflected(owner, kLightRule) {}

const eDynamicLightTemplate* eDynamicLight::GetLightTemplate() const
{
    const eGeomTemplate* const geomTemplate = GetTemplate();
    return geomTemplate != nullptr && geomTemplate->IsA(eDynamicLightTemplate::Type())
        ? static_cast<const eDynamicLightTemplate*>(geomTemplate)
        : nullptr;
}

void eDynamicLight::Reset(cMemPool* pool, bool full)
{
    const eDynamicLightTemplate* const lightTemplate = GetLightTemplate();
    ResetVolume(pool, full, lightTemplate != nullptr ? lightTemplate->GetRadius() : -1.0f);
}

bool eDynamicLight::QueueReceivers(const eDrawInfo& drawInfo, eCamera* camera, eCameraBins* bins) const
{
    const eDynamicLightTemplate* const lightTemplate = GetLightTemplate();
    if (lightTemplate == nullptr ||
        !HasMaterials(lightTemplate->GetMaterials(), "Dynamic light has no redraw materials!")) {
        return false;
    }
    const float radius = lightTemplate->GetRadius();
    mFrustum box;
    // A cube centred on the light: with a radius of 5 each axis runs from -5 to 5, so the near
    // plane lies behind the centre.
    box.SetOrtho(-radius, radius, -radius, radius, radius, -radius);
    // This camera is the copy made by eRedrawGeom::Draw, so the fog change does not reach the
    // camera of the draw record.
    camera->SetFlags(0, eCamera::kCameraFlag_Fog);
    if (eVideoPlatform::HasVertexShaders()) {
        WriteLightPosition(*camera, GetLocalToWorld().origin, GetRadius());
    }
    CullReceivers(*camera, ToWorld(box), lightTemplate->GetMaterials(), drawInfo.opacity, bins);
    return true;
}
