/*
 * Keeps a capsule as a gizmo that can copy itself for the draw queue.
 */
#include "eRuntime/editor/eCapsuleHelper.h"

#include <new>

// Both ends coincide and the radius is negative until a capsule is assigned.
eCapsuleHelper::eCapsuleHelper() : m_capsule(mVec3(0.0f), mVec3(0.0f), -1.0f) {}

eCapsuleHelper::eCapsuleHelper(const mCapsule& capsule, const mOCS& frame, unsigned int colour, unsigned int flags)
    : eGeomHelper(frame, colour, flags), m_capsule(capsule)
{
}

eGeomHelper* eCapsuleHelper::Clone() const { return new (std::nothrow) eCapsuleHelper(*this); }

void eCapsuleHelper::DrawHelper(const eCamera& /*camera*/) const {}
