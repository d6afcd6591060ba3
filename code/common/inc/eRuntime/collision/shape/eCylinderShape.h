#pragma once

// eCylinderShape: a solid cylinder about the local origin, caps at z = −h and z = h. Casts,
// contact queries and the volume under a plane are answered by an owned convex hull (the
// decagonal prism) made from the radius and half height when the cylinder is read; without
// one they answer nothing. Owned like every shape
// by its holder; main thread only.

#include "eRuntime/collision/shape/eShape.h"

class eConvexHullShape;

class eCylinderShape : public cReflected<eCylinderShape, eShape> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eCylinderShape", .friendlyName = "CylinderShape", .id = 555};
    static constexpr unsigned int kVersion = 1; // the only one read

    explicit eCylinderShape(cBase* owner) : cReflected(owner) {}
    // Frees the hull.
    ~eCylinderShape() override;
    // The fields; the copy gets a hull of its own.
    eCylinderShape& operator=(const eCylinderShape& source);

    // The shape block, then the radius and the half height. Version 1 only; a read sets
    // the thickness and makes the hull (in the pool that holds the cylinder, else the
    // global one), whose bounding radius becomes the cylinder's. A refused block leaves
    // the old hull.
    static const cFields& Fields();
    // The derived values of what was read; a failed read puts the shape block's fields back.
    bool OnRead(unsigned int version);
    void OnReadFailed() { RestoreReadFields(); }

    float GetRadius() const { return m_radius; }
    float GetHalfHeight() const { return m_halfHeight; }
    // Also sets the bounding radius, as a read would.
    void SetSize(float radius, float halfHeight);
    // The owned convex hull; null until one is made.
    const eConvexHullShape* GetHull() const { return m_pHull; }

    bool CastRay(const mRay& ray, const eCollisionInfo& info, mVec3* outPoint, mVec3* outNormal,
                 float* outDistance) const override;
    bool CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const eCollisionInfo& info, mVec3* outCentre,
                    mVec3* outNormal, float* outDistance) const override;
    bool GetSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps, const eCollisionInfo& info,
                          eContactCollector* collector) const override;
    bool GetEmbedContacts(int count, const mSphere* spheres, const eCollisionInfo& info,
                          eContactCollector* collector) const override;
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

private:
    // Makes the hull of r and h in pool, in place of the old one.
    void MakeHull(cMemPool* pool);
    // Where the cylinder's hull lives: the pool that holds the cylinder, else the global one.
    cMemPool* HullPool() const;

    float m_radius = 1.0f; // r
    float m_halfHeight = 1.0f; // h
    eConvexHullShape* m_pHull = nullptr; // owned polyhedral form of r and h
};

extern template class cReflected<eCylinderShape, eShape>;
