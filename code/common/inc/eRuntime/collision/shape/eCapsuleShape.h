#pragma once

// eCapsuleShape: a solid capsule about the local origin: the segment (0, 0, −h) to
// (0, 0, h) swept by radius r. Owned like every shape by its holder; main thread only.

#include "eRuntime/collision/shape/eShape.h"

class eCapsuleShape : public cReflected<eCapsuleShape, eShape> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eCapsuleShape", .friendlyName = "CapsuleShape", .id = 554};
    static constexpr unsigned int kVersion = 1; // the only one read

    explicit eCapsuleShape(cBase* owner) : cReflected(owner) {}

    // The shape block, then the radius and the half height. Version 1 only; a read sets
    // the bounding radius r + h and the thickness.
    static const cFields& Fields();
    // The derived values of what was read; a failed read puts the shape block's fields back.
    bool OnRead(unsigned int version);
    void OnReadFailed() { RestoreReadFields(); }

    float GetRadius() const { return m_radius; }
    float GetHalfHeight() const { return m_halfHeight; }
    // Also sets the bounding radius, as a read would.
    void SetSize(float radius, float halfHeight);

    bool CanSweep() const override { return true; }
    bool CastRay(const mRay& ray, const eCollisionInfo& info, mVec3* outPoint, mVec3* outNormal,
                 float* outDistance) const override;
    bool CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const eCollisionInfo& info, mVec3* outCentre,
                    mVec3* outNormal, float* outDistance) const override;
    bool GetSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps, const eCollisionInfo& info,
                          eContactCollector* collector) const override;
    bool GetEmbedContacts(int count, const mSphere* spheres, const eCollisionInfo& info,
                          eContactCollector* collector) const override;
    bool GetCollisionHandler(const mVec3& position, eCollisionHandlerVolume* outVolume) const override;
    bool GetCollisionHandler(const mCollideInfo& sweep, eCollisionHandlerVolume* outVolume) const override;
    using eShape::Collide;
    bool Collide(const eHeightmapShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eMeshShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eCompoundShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eMultiSphereShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eConvexHullShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eCapsuleShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eSphereShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eBoxShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    void GetInertialTensor(float mass, mVec3* outDiagonal) const override;
    float GetVolume() const override;
    void GetVolumeUnderPlane(eDragAreaUtil* drag, const mPlane& plane, const mOCS& frame, float* outVolume,
                             mVec3* outCentre) const override;
    void GetAABB(mBox* outBox, const mOCS& frame) const override;
    void GetProjectedMinMax(const mVec3& axis, const mOCS& frame, float* outMin, float* outMax) const override;
    void GetSupport(const mVec3& direction, const mOCS& frame, eCollisionSupport* outFeature) const override;
    void GetSupport(const mVec3& direction, const mOCS& frame, mVec3* outPoint) const override;
    bool NeedsRollingFriction(float* outRadius) const override;

    // The rolling radius of a shape of radius: the capsule's and the cylinder's answer.
    static bool GetRollingRadius(float radius, float* outRadius);
    // The capsule of radius and half height: its inertia diagonal, volume, box and
    // projection, shared with the classes that answer as a capsule.
    static void GetCapsuleInertialTensor(float radius, float halfHeight, float mass, mVec3* outDiagonal);
    static float GetCapsuleVolume(float radius, float halfHeight);
    static void GetCapsuleAABB(float radius, float halfHeight, mBox* outBox, const mOCS& frame);
    static void GetCapsuleProjectedMinMax(float radius, float halfHeight, const mVec3& axis, const mOCS& frame,
                                          float* outMin, float* outMax);

private:
    float m_radius = 1.0f; // r
    float m_halfHeight = 1.0f; // h
};

extern template class cReflected<eCapsuleShape, eShape>;
