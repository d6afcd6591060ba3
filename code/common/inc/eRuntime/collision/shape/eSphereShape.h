/*
 * Gives a collision sphere its queries: ray and sphere casts, contacts, pair tests, mass
 * properties and extents. The class declares no data member, so whatever sets the bounding radius,
 * SetRadius or a read, sets the size those queries describe. A pair test is chosen by the static
 * type of the other shape's pointer. Most queries take a frame that places the sphere, while the
 * casts and contact queries take none.
 */
#pragma once

// eSphereShape: a solid sphere about the local origin; its radius is the shape's bounding
// radius. Owned like every shape by its holder; main thread only.

#include "eRuntime/collision/shape/eShape.h"

class eSphereShape : public cReflected<eSphereShape, eShape> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSphereShape", .friendlyName = "SphereShape", .id = 552};
    static constexpr unsigned int kVersion = 1; // the only one read

    // Sets no radius here; it stays as the base constructor leaves it until SetRadius or a read.
    explicit eSphereShape(cBase* owner) : cReflected(owner) {}

    // The shape block, then the radius (the bounding radius). Version 1 only; a read sets
    // the thickness.
    static const cFields& Fields();
    // The derived values of what was read; a failed read puts the shape block's fields back.
    bool OnRead(unsigned int version);
    void OnReadFailed() { RestoreReadFields(); }

    float GetRadius() const { return GetBoundingRadius(); }
    // One stored value serves as both size and bound, so the two cannot drift apart and no second
    // update is needed.
    void SetRadius(float radius) { SetBoundingRadius(radius); }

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
    // A caller holding only an eShape pointer lands here, since the overloads above need the
    // concrete type at compile time.
    bool Collide(const eShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    // A diagonal is enough because a sphere is symmetric about its centre. By the formula below,
    // mass 10 and radius 2 give 0.4 × 10 × 4 = 16 per axis.
    void GetInertialTensor(float mass, mVec3* outDiagonal) const override;
    float GetVolume() const override;
    void GetVolumeUnderPlane(eDragAreaUtil* drag, const mPlane& plane, const mOCS& frame, float* outVolume,
                             mVec3* outCentre) const override;
    void GetAABB(mBox* outBox, const mOCS& frame) const override;
    // Along a unit axis a sphere spans its centre's projection plus and minus the radius: centre
    // at 5 and radius 2 give 3 to 7.
    void GetProjectedMinMax(const mVec3& axis, const mOCS& frame, float* outMin, float* outMax) const override;
    void GetSupport(const mVec3& direction, const mOCS& frame, eCollisionSupport* outFeature) const override;
    // Differs from the overload above only in the output pointer, so a bare nullptr there would be
    // ambiguous.
    void GetSupport(const mVec3& direction, const mOCS& frame, mVec3* outPoint) const override;
    bool NeedsRollingFriction(float* outRadius) const override;

    // 0.4 × mass × radius² on every axis: also the triangle's answer.
    static void GetSphereInertialTensor(float radius, float mass, mVec3* outDiagonal);

private:
    // The radius, which the shape keeps as its bounding radius.
    void WriteRadius(cWriteBlock& block) const;
    // Must consume just what WriteRadius emits; not const, because the value lands in the bounding
    // radius.
    bool ReadRadius(cReadBlock& block);
};

// Stops each including file from instantiating the base; one source file must hold the matching
// explicit instantiation, or linking fails.
extern template class cReflected<eSphereShape, eShape>;
