#pragma once

// mSegmentVolume: the record shared by the volumes built around a segment (mCapsule,
// mCylinder): the points A and B and the radius around the segment A–B, laid out like
// mRay. A radius ≤ 0 marks an empty volume. Each volume derives from it with itself
// as Derived, so that copies and transforms keep the volume's own type. A plain
// value: any thread may use distinct values.

#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec3.h"
#include "mAlgebra/mVolume.h"

class cReadBlock;
class cWriteBlock;

template <typename Derived>
class mSegmentVolume : public mVolume {
public:
    mVec3 a;       // one end of the axis
    mVec3 b;       // the other end
    float radius;  // around the segment; ≤ 0: empty

    // Leaves the record uninitialised.
    mSegmentVolume() = default;
    constexpr mSegmentVolume(const mVec3& inA, const mVec3& inB, float inRadius) : a(inA), b(inB), radius(inRadius) {}

    void Set(const Derived& v) { static_cast<Derived&>(*this) = v; }
    void Set(const mVec3& inA, const mVec3& inB, float inRadius)
    {
        a = inA;
        b = inB;
        radius = inRadius;
    }

    // The stored form inside the owner's block: A, B, then the radius. Defined for
    // mCapsule and mCylinder.
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    bool IsEmpty() const { return radius <= 0.0f; }
    // Radius −1; the points stay.
    void SetEmpty() { radius = -1.0f; }

    // Both points carried into f's parent, or out of it; the radius stays. v may be
    // this volume.
    void Xform(const Derived& v, const mOCS& f)
    {
        a.Xform(v.a, f);
        b.Xform(v.b, f);
        radius = v.radius;
    }
    void XformInv(const Derived& v, const mOCS& f)
    {
        a.XformInv(v.a, f);
        b.XformInv(v.b, f);
        radius = v.radius;
    }
};
