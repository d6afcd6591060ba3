#pragma once

// eCompoundShape: a list of owned child shapes of any kind, each placed by its own local
// frame. Its queries visit the children in order and combine their answers; it keeps the
// box of all children for cheap projections and separation tests. Owned like every shape
// by its holder, its children in the same pool; main thread only.

#include "cFoundation/container/cBaseArray.h"
#include "eRuntime/collision/shape/eShape.h"
#include "mAlgebra/mVec3.h"

class eCompoundShape : public cReflected<eCompoundShape, eShape> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eCompoundShape", .friendlyName = "CompoundShape", .id = 557};
    static constexpr unsigned int kVersion = 1; // the only one read
    // Children a compound takes: the contact tags name a child in one byte, and the volume
    // under a plane gathers at most this many answers.
    static constexpr int kMaxChildren = 256;
    // Compounds nested inside compounds a read takes: the queries recurse through them.
    static constexpr int kMaxNesting = 8;
    // Query spheres the contact queries take: the handlers' largest set.
    static constexpr int kMaxQuerySpheres = 4;

    explicit eCompoundShape(cBase* owner);
    // The base fields, a copy of every child and the box.
    eCompoundShape& operator=(const eCompoundShape& source);

    // The shape block, then the children (count, then each child embedded). Version 1
    // only; a read sets the bounding radius and the box from the children. Refused (false,
    // logged, no children kept, the shape block's fields as they were) when the children
    // are more than kMaxChildren, nested deeper than kMaxNesting, or any child fails to read.
    static const cFields& Fields();
    bool OnRead(unsigned int version);
    void OnReadFailed();

    int GetChildCount() const { return m_children.GetSize(); }
    // No bounds check: 0 <= index < GetChildCount().
    const eShape* GetChild(int index) const { return m_children[index]; }
    // The compound takes child (its owner becomes the compound); call Update once the
    // children are complete. False, with child deleted, once kMaxChildren are held.
    bool AddChild(eShape* child);
    // Recomputes the bounding radius, the box and the thickness from the children, as a
    // read does.
    void Update();

    // The children's box in compound space.
    const mVec3& GetBoxCentre() const { return m_boxCentre; }
    const mVec3& GetBoxHalfExtents() const { return m_boxHalfExtents; }
    // Child index placed under frame: frame ∘ the child's local frame.
    mOCS GetChildFrame(int index, const mOCS& frame) const;
    // The children's box as a box shape (its half extents) and the frame that places it:
    // frame with its origin moved to frame applied to the box centre.
    void GetBoxShape(const mOCS& frame, eBoxShape* outBox, mOCS* outFrame) const;

    bool CastRay(const mRay& ray, const eCollisionInfo& info, mVec3* outPoint, mVec3* outNormal,
                 float* outDistance) const override;
    bool CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const eCollisionInfo& info, mVec3* outCentre,
                    mVec3* outNormal, float* outDistance) const override;
    // count is at most kMaxQuerySpheres; a larger count adds nothing.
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
    // The children's tensors for their shares of the mass by volume, in their own axes, each
    // moved to the compound origin by the parallel-axis term m·(y² + z², x² + z², x² + y²).
    void GetInertialTensor(float mass, mVec3* outDiagonal) const override;
    float GetVolume() const override;
    void GetVolumeUnderPlane(eDragAreaUtil* drag, const mPlane& plane, const mOCS& frame, float* outVolume,
                             mVec3* outCentre) const override;
    // Empty (min +FLT_MAX, max −FLT_MAX) without children.
    void GetAABB(mBox* outBox, const mOCS& frame) const override;
    // The projection of the stored box as an oriented box.
    void GetProjectedMinMax(const mVec3& axis, const mOCS& frame, float* outMin, float* outMax) const override;

private:
    class cNearestHit;

    // The children's stored form; not a field of the table, so that the reference visit
    // stays the shape's own.
    void WriteChildren(cWriteBlock& block) const;
    bool ReadChildren(cReadBlock& block);
    template <class ChildQuery>
    bool QueryChildren(int count, const mSphere* spheres, eContactCollector* collector, ChildQuery&& query) const;

    cBaseArrayT<eShape> m_children;
    mVec3 m_boxCentre = mVec3(0.0f);
    mVec3 m_boxHalfExtents = mVec3(0.0f);
};

extern template class cReflected<eCompoundShape, eShape>;
