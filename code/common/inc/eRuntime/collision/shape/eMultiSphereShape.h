#pragma once

// eMultiSphereShape: a capsule about the local origin (radius r, core segment (0, 0, −h) to
// (0, 0, h)) kept together with a row of up to four spheres along its axis. Pair tests,
// casts and contact queries work sphere by sphere; bounds, mass and volume are the
// capsule's. Characters use it. Owned like every shape by its holder; main thread only.

#include "eRuntime/collision/shape/eCollisionHandlerVolume.h"
#include "eRuntime/collision/shape/eShape.h"
#include "mAlgebra/mSphere.h"

class eMultiSphereShape : public cReflected<eMultiSphereShape, eShape> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eMultiSphereShape", .friendlyName = "MultiSphereShape", .id = 475};
    static constexpr unsigned int kVersion = 1; // the only one read
    static constexpr int kMaxSpheres = eCollisionHandlerVolume::kMaxSpheres;

    explicit eMultiSphereShape(cBase* owner) : cReflected(owner) {}

    // The shape block, then the radius and the half height; the row is not stored.
    // Version 1 only; a read sets the bounding radius r + h and the thickness, and
    // rebuilds the row of spheres.
    static const cFields& Fields();
    // The derived values of what was read; a failed read puts the shape block's fields back.
    bool OnRead(unsigned int version);
    void OnReadFailed() { RestoreReadFields(); }

    float GetRadius() const { return m_radius; }
    float GetHalfHeight() const { return m_halfHeight; }
    // Also sets the bounding radius and rebuilds the row, as a read would.
    void SetSize(float radius, float halfHeight);
    int GetSphereCount() const { return m_sphereCount; }
    // No bounds check: 0 <= index < GetSphereCount(). Local space.
    const mSphere& GetSphere(int index) const { return m_spheres[index]; }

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
    bool Collide(const eConvexHullShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eCylinderShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eCapsuleShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eMultiSphereShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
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

    // Sphere k placed by frame: at frame's origin + z_k · frame's z row, its own radius.
    mOCS GetSphereFrame(int index, const mOCS& frame) const;

private:
    float m_radius = 1.0f; // r: the capsule's and every sphere's
    float m_halfHeight = 1.0f; // h
    int32_t m_sphereCount = 0; // 2 to kMaxSpheres once read or sized
    mSphere m_spheres[kMaxSpheres];
};

extern template class cReflected<eMultiSphereShape, eShape>;
