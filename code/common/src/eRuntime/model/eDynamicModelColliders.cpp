// eDynamicModel's colliders: following the node frames, broadphase membership, the physics
// controllers that take colliders over, and the collision queries.

#include "eRuntime/model/eDynamicModel.h"

void eDynamicModel::UpdateColliders(const eDynamicMesh* /*mesh*/, cTimeValue /*elapsed*/) {}

void eDynamicModel::SetGeomFlagsOnOff(unsigned int on, unsigned int off) { eDynamicGeom::SetGeomFlagsOnOff(on, off); }

void eDynamicModel::AddToBroadphase() {}

void eDynamicModel::RemoveFromBroadphase() {}

bool eDynamicModel::HasCollision() const { return m_colliders.GetSize() > 0; }

unsigned int eDynamicModel::GetColliderFlags(int /*index*/) const { return 0; }

void eDynamicModel::SetColliderFlagsOnOff(int /*index*/, unsigned int /*on*/, unsigned int /*off*/) {}

void eDynamicModel::GetColliderToWorld(int /*index*/, mOCS* /*out*/) const {}

void eDynamicModel::GetCollisionInfoFromName(const cName& /*name*/, eRigidBodyState** out) { *out = nullptr; }

float eDynamicModel::GetColliderHeight() const { return 0.0f; }

bool eDynamicModel::SetPhysicsController(const cType* /*type*/) { return false; }

ePhysicsController* eDynamicModel::GetCurrentPhysicsController() { return nullptr; }

ePhysicsController* eDynamicModel::GetPhysicsControllerByShape(const eShape* /*shape*/) { return nullptr; }

void eDynamicModel::SetShapeController(eRigidBodyState* /*collider*/, ePhysicsController* /*controller*/,
                                       unsigned int /*flags*/)
{
}

void eDynamicModel::SnapControllerTo(const mOCS& /*frame*/, bool /*stop*/) {}

bool eDynamicModel::CastRay(const eCollisionInfo& /*info*/, const mRay& /*ray*/, mCollideHit* /*outHit*/) const
{
    return false;
}

bool eDynamicModel::CastSphere(const eCollisionInfo& /*info*/, const mRay& /*ray*/, float /*sphereRadius*/,
                               mCollideHit* /*outHit*/) const
{
    return false;
}

bool eDynamicModel::GetSweptContacts(const eCollisionInfo& /*info*/, int /*sphereCount*/, const mSphere* /*spheres*/,
                                     const mCollideInfo* /*sweeps*/, eContactCollector* /*collector*/) const
{
    return false;
}

bool eDynamicModel::GetEmbedContacts(const eCollisionInfo& /*info*/, int /*sphereCount*/, const mSphere* /*spheres*/,
                                     eContactCollector* /*collector*/) const
{
    return false;
}
