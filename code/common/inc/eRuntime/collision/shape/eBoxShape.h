#pragma once

// eBoxShape: a solid box about the local origin, given by its half extents along the local
// axes. Its support feature always carries all eight corners, numbered by kCornerSigns, so
// contact generation can index them. Owned like every shape by its holder; main thread only.

#include "eRuntime/collision/shape/eShape.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mVec3.h"

class eBoxShape : public cReflected<eBoxShape, eShape> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eBoxShape", .friendlyName = "BoxShape", .id = 553};
    static constexpr unsigned int kVersion = 1; // the only one read

    // Signs of corner k on the local axes: corner k lies at the sum over the axes of sign ×
    // half extent × axis.
    static constexpr int kCornerSigns[8][3] = {
        {+1, +1, +1}, {-1, +1, +1}, {-1, +1, -1}, {+1, +1, -1}, {+1, -1, +1}, {-1, -1, +1}, {-1, -1, -1}, {+1, -1, -1}};
    // The corners of face f: +x, −x, +y, −y, +z, −z.
    static constexpr int kFaceCorners[6][4] = {
        {4, 0, 3, 7}, {1, 5, 6, 2}, {0, 1, 2, 3}, {7, 6, 5, 4}, {5, 1, 0, 4}, {6, 7, 3, 2}};

    explicit eBoxShape(cBase* owner) : cReflected(owner) {}

    // The shape block, then the half extents. Version 1 only; a read sets the bounding
    // radius |h| and the thickness.
    static const cFields& Fields();
    // The derived values of what was read; a failed read puts the shape block's fields back.
    bool OnRead(unsigned int version);
    void OnReadFailed() { RestoreReadFields(); }

    const mVec3& GetHalfExtents() const { return m_halfExtents; }
    // Also sets the bounding radius, as a read would.
    void SetHalfExtents(const mVec3& halfExtents);

    bool CastRay(const mRay& ray, const eCollisionInfo& info, mVec3* outPoint, mVec3* outNormal,
                 float* outDistance) const override;
    bool CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const eCollisionInfo& info, mVec3* outCentre,
                    mVec3* outNormal, float* outDistance) const override;
    bool GetSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps, const eCollisionInfo& info,
                          eContactCollector* collector) const override;
    bool GetEmbedContacts(int count, const mSphere* spheres, const eCollisionInfo& info,
                          eContactCollector* collector) const override;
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

    // The box of halfExtents placed by frame below plane: its volume and centre in frame's
    // space, the wetted faces to drag (also the capsule's answer, on its enclosing box).
    static void GetBoxVolumeUnderPlane(const mVec3& halfExtents, eDragAreaUtil* drag, const mPlane& plane,
                                       const mOCS& frame, float* outVolume, mVec3* outCentre);
    // The same for a solid that the box encloses, whose placed interval along the plane
    // normal is low to high: nothing above, the whole box below, else the clipped box.
    static void GetBoxVolumeUnderPlane(const mVec3& halfExtents, float low, float high, eDragAreaUtil* drag,
                                       const mPlane& plane, const mOCS& frame, float* outVolume, mVec3* outCentre);
    // The eight corners placed by frame, in kCornerSigns order.
    void GetCorners(const mOCS& frame, mVec3 outCorners[8]) const;

private:
    // The box −h to h.
    mBox LocalBox() const;

    mVec3 m_halfExtents = mVec3(0.0f); // > 0 on every axis once set
};

extern template class cReflected<eBoxShape, eShape>;
