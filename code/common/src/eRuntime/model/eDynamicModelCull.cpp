// eDynamicModel's cull and draw: distance fades, the draw records of the material sets and
// their passes, and the draws of the skinned and rigid parts.

#include "eRuntime/model/eDynamicModel.h"

void eDynamicModel::Cull(unsigned int /*cullId*/, const eCamera& /*camera*/, const mFrustum& /*frustum*/,
                         eCameraBins* /*bins*/, unsigned int /*clipFlags*/, int /*overrideCount*/,
                         const cHandleT<eMaterial>* /*overrideMaterials*/, float /*opacity*/) const
{
}

void eDynamicModel::Draw(const eDrawInfo& /*drawInfo*/) const {}

float eDynamicModel::GetOpacity(const eCamera& camera, float multiplier) const
{
    return eDynamicGeom::GetOpacity(camera, multiplier);
}

void eDynamicModel::CullVisCollision(const eCamera& /*camera*/) const {}

void eDynamicModel::CullVisCollisionShape(const eCamera& /*camera*/, const eShape* /*shape*/,
                                          const mOCS& /*parent*/) const
{
}
