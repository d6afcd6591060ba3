#pragma once

// mRay: a ray or segment (origin, unit direction, length) and its intersection tests
// against planes, boxes, spheres, capsules and triangles, the end point of every ray
// cast, pick and line-of-sight check. How a length that is not ≥ 0 limits the ray
// differs by test and is given with each. Hits come back in mRayVolHit (volumes) and
// mRayTriHit (triangles). A plain value: any thread may use distinct values.

#include "mAlgebra/mVec3.h"

#include <cstdint>

class cReadBlock;
class cWriteBlock;
class mBox;
class mCapsule;
class mOCS;
class mPlane;
class mSphere;
class mTriangle;

// Where a ray meets a volume.
struct mRayVolHit {
    mVec3 point;
    mVec3 normal;  // of the surface at the point
    float t;       // distance along the unit direction
};

// Where a ray meets a triangle.
struct mRayTriHit {
    mVec3 point;
    mVec3 normal;    // unit, (V1 − V0) × (V2 − V0) in the triangle's own winding
    float t;         // distance along the unit direction
    float u;         // barycentric weight of V1 at the point
    float v;         // barycentric weight of V2 at the point
    uint32_t index;  // 0 for triangle arrays; the position of the first index for index lists
};

class mRay {
public:
    // The limit of a ray whose length does not give one.
    static constexpr float kUnlimited = 1000000.0f;

    mVec3 origin;
    mVec3 direction;  // unit when built from two points
    float length;

    // Leaves the ray uninitialised.
    mRay() = default;
    // From a toward b: unit direction and length |b − a|; a = b gives the zero
    // direction and length 0.
    mRay(const mVec3& a, const mVec3& b) { Set(a, b); }
    // As given.
    mRay(const mVec3& inOrigin, const mVec3& inDirection, float inLength)
        : origin(inOrigin), direction(inDirection), length(inLength) {}

    void Set(const mVec3& a, const mVec3& b);
    void Set(const mVec3& inOrigin, const mVec3& inDirection, float inLength) { *this = mRay(inOrigin, inDirection, inLength); }
    void Set(const mRay& r) { *this = r; }

    // The stored form inside the owner's block: the origin, the direction, then the
    // length.
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    // origin + direction·t.
    void GetPointOn(float t, mVec3* out) const { out->AddScaled(origin, direction, t); }
    // origin + direction·length, with kUnlimited for a length that is not ≥ 0.
    void GetEndPoint(mVec3* out) const { GetPointOn(GetLimit(), out); }
    // The length, or kUnlimited when it is not ≥ 0 (negative or NaN).
    float GetLimit() const { return length >= 0.0f ? length : kUnlimited; }

    // The origin as a point and the direction as a direction, into f's parent or out
    // of it; the length stays. r may be this ray.
    void Xform(const mRay& r, const mOCS& f);
    void XformInv(const mRay& r, const mOCS& f);

    // The plane, with the length as it is: a hit beyond it, or behind the origin
    // unless allowBehind, is no hit. hit->t is written whenever the ray is not
    // parallel; the point (and the normal with setNormal) only on a hit.
    bool Intersect(const mPlane& plane, mRayVolHit* hit, bool setNormal, bool allowBehind) const;

    // True when the origin lies in the box (bounds included) or the ray enters it
    // ahead of the origin, within the length when the length is > 0 (unlimited
    // otherwise). An empty box is never hit.
    bool Intersect(const mBox& box) const;
    // The entry into the box within the limit (kUnlimited for a length not ≥ 0):
    // the normal is the entered face's, against the ray. An origin in the box sets
    // *outOriginInside and gives false; so does an empty box, without the flag.
    bool Intersect(const mBox& box, mRayVolHit* hit, bool* outOriginInside) const;

    // True when the origin lies in or on the sphere, or the ray points toward the
    // centre and its line passes within the radius; the length is ignored. An empty
    // sphere is never hit.
    bool Intersect(const mSphere& sphere) const;
    // The entry into the sphere within the limit (kUnlimited for a length not ≥ 0);
    // the normal points out of the sphere. An origin in or on the sphere sets
    // *outOriginInside and gives false; a length of 0 or an empty sphere gives false.
    bool Intersect(const mSphere& sphere, mRayVolHit* hit, bool* outOriginInside) const;

    // The entry into the capsule: its tube first, then (unless skipEnds) the end
    // spheres. *outAxisPoint receives the axis point nearest the origin and, on a
    // hit, the axis point under the hit. Only a length of exactly −1 is unlimited;
    // other negative lengths admit no hit and a length of 0 gives false. An origin
    // strictly inside sets *outOriginInside and gives false; an empty capsule gives
    // false.
    bool Intersect(const mCapsule& capsule, mRayVolHit* hit, bool* outOriginInside, mVec3* outAxisPoint,
                   bool skipEnds) const;

    // The nearest of count consecutive triangles within the limit (kUnlimited for a
    // length not ≥ 0): front faces, and back faces too when twoSided; triangles with
    // |det| ≤ 1e-5 are skipped and of equal distances the later one wins. Each
    // triangle's own plane is not read.
    bool Intersect(const mTriangle* triangles, int count, bool twoSided, mRayTriHit* hit) const;
    // The same over triangleCount triangles of three 16-bit indices into vertices,
    // read in place from the renderer's buffers; indices are not range-checked.
    bool Intersect(const mVec3* vertices, const unsigned short* indices, unsigned int triangleCount, bool twoSided,
                   mRayTriHit* hit) const;
};

static_assert(sizeof(mRay) == 48 && alignof(mRay) == 16, "mRay is laid out like mCapsule");
