/*
 * Intersects a ray, held as origin, direction and length, with planes, boxes, spheres, capsules
 * and triangles. The tests take the direction as unit length, so a hit's t is a distance along the
 * ray. Overloads that fill a hit for a solid volume first look for an origin inside it, which they
 * report through a flag while returning false, and then search for the entry point. Boxes go
 * through a shared slab test, spheres and capsules through mSweep, and both triangle forms through
 * one template.
 */
#include "mAlgebra/mRay.h"

#include "mAlgebra/mBox.h"
#include "mAlgebra/mCapsule.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mSphere.h"
#include "mAlgebra/mTriangle.h"
#include "mSweep.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr float kFloatMax = 3.40282347e38f;
constexpr float kSlabParallel = 1e-5f;
constexpr float kTriangleParallel = 1e-5f;

// The slab test of the ray against the box centre ± extent. Leaves the entry and exit
// parameters and the axis whose near plane last raised the entry; false when the
// ray's line misses the box or the box lies behind the origin. The entry only rises
// and the exit only falls from axis to axis, so testing them once after all three
// axes answers as testing after each would.
bool ClipToSlabs(const mRay& ray, const mBox& box, float* outEntry, int* outEntryAxis)
{
    mVec3 centre;
    mVec3 extent;
    box.GetCenter(&centre);
    box.GetSize(&extent);
    extent.Scale(0.5f);
    mVec3 toCentre;
    toCentre.Sub(centre, ray.origin);
    // Starting from the widest interval lets the first axis that is not parallel set both ends.
    // The entry stays negative when the line entered the slabs behind the origin, and callers have
    // to sort that out.
    float tMin = -kFloatMax;
    float tMax = kFloatMax;
    int entryAxis = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = ray.direction[axis];
        const float v = toCentre[axis];
        const float e = extent[axis];
        if (std::fabs(d) > kSlabParallel) {
            // For a box from 2 to 4 on this axis, origin 0 and d = 1, v is 3 and e is 1, giving t1
            // = 4 and t2 = 2. A negative d swaps which one is nearer, hence the ordering below.
            const float t1 = (v + e) / d;
            const float t2 = (v - e) / d;
            const float nearT = t1 < t2 ? t1 : t2;
            const float farT = t1 < t2 ? t2 : t1;
            if (nearT > tMin) {
                tMin = nearT;
                entryAxis = axis;
            }
            // A ray parallel to the slab never crosses its faces, so it misses unless the origin
            // already lies between them.
            tMax = farT < tMax ? farT : tMax;
        } else if (v < -e || v > e) {
            return false;
        }
    }
    if (tMax < tMin || tMax < 0.0f) {
        return false;
    }
    *outEntry = tMin;
    *outEntryAxis = entryAxis;
    return true;
}

// The hit at t, with the normal from the point of the volume's core (a centre, or the
// capsule's axis point under the hit) out through it.
void SetEntry(const mRay& ray, float t, const mVec3& core, mRayVolHit* hit)
{
    hit->t = t;
    // The point has to be in place first, because the normal is measured from it.
    ray.GetPointOn(t, &hit->point);
    hit->normal.Sub(hit->point, core);
    hit->normal.Normalize();
}

// The best triangle so far: its edges and the scaled weights, divided out only once
// the nearest one is known.
struct TriangleCandidate {
    mVec3 e1;
    mVec3 e2;
    float uScaled;
    float vScaled;
    float det;
    uint32_t index;
};

// Möller–Trumbore over count triangles whose corners corner(k, i) gives, keeping the
// nearest within hit->t; shared by the array and index-list forms.
template <typename Corners>
bool IntersectTriangles(const mRay& ray, unsigned int count, bool twoSided, mRayTriHit* hit, Corners corner)
{
    // Doubles as the running limit: each accepted hit lowers it, and after a miss it still holds
    // the ray's limit.
    hit->t = ray.GetLimit();
    TriangleCandidate best {};
    bool found = false;
    for (unsigned int k = 0; k < count; ++k) {
        const mVec3& v0 = corner(k, 0);
        mVec3 e1;
        mVec3 e2;
        e1.Sub(corner(k, 1), v0);
        e2.Sub(corner(k, 2), v0);
        mVec3 p;
        p.Cross(ray.direction, e2);
        const float det = e1.Dot(p);
        // det is positive when the ray runs against e1 × e2, that is, when it meets the front.
        // Values near zero mean the ray is almost parallel to the triangle, and dividing by them
        // would blow up.
        const bool front = det > kTriangleParallel;
        if (!front && !(twoSided && det < -kTriangleParallel)) {
            continue;
        }
        mVec3 s;
        s.Sub(ray.origin, v0);
        // Still multiplied by det, so the valid range is 0 to det instead of 0 to 1. For a back
        // face det is negative and the comparisons turn round.
        const float u = s.Dot(p);
        // Each test asks for the inside, so that a NaN anywhere misses.
        if (!(front ? (u >= 0.0f && u <= det) : (u <= 0.0f && u >= det))) {
            continue;
        }
        mVec3 q;
        q.Cross(s, e1);
        const float v = ray.direction.Dot(q);
        if (!(front ? (v >= 0.0f && u + v <= det) : (v <= 0.0f && u + v >= det))) {
            continue;
        }
        const float t = e2.Dot(q) / det;
        // At equal t the later triangle replaces the earlier one, and a hit exactly at the limit
        // counts.
        if (!(t >= 0.0f && t <= hit->t)) {
            continue;
        }
        hit->t = t;
        best = { e1, e2, u, v, det, k };
        found = true;
    }
    if (!found) {
        return false;
    }
    ray.GetPointOn(hit->t, &hit->point);
    // Follows the winding of the corners, not the side that was hit, so a back-face hit has a
    // normal pointing along the ray.
    hit->normal.Cross(best.e1, best.e2);
    hit->normal.Normalize();
    // The weights belong to corners 1 and 2: the point is v0 + u·e1 + v·e2.
    hit->u = best.uScaled / best.det;
    hit->v = best.vScaled / best.det;
    hit->index = best.index;
    return true;
}

} // namespace

// Normalize returns the length before scaling, so the ray ends exactly at b.
void mRay::Set(const mVec3& a, const mVec3& b)
{
    origin = a;
    direction.Sub(b, a);
    length = direction.Normalize();
}

void mRay::Xform(const mRay& r, const mOCS& f)
{
    origin.Xform(r.origin, f);
    direction.XformVec(r.direction, f);
    // Carried over unchanged, which is right as long as f preserves distances.
    length = r.length;
}

void mRay::XformInv(const mRay& r, const mOCS& f)
{
    origin.XformInv(r.origin, f);
    direction.XformVecInv(r.direction, f);
    length = r.length;
}

bool mRay::Intersect(const mPlane& plane, mRayVolHit* hit, bool setNormal, bool allowBehind) const
{
    const mVec3 normal = plane.GetNormal();
    const float along = normal.Dot(direction);
    if (along == 0.0f) {
        return false;
    }
    // For the plane z = 5, origin z = 2 and direction +z this is (5 - 2) / 1 = 3.
    const float t = (plane.GetOffset() - normal.Dot(origin)) / along;
    // Stored before the range check, so a caller also gets t when the crossing is out of range,
    // though not when the ray is parallel.
    hit->t = t;
    if ((t < 0.0f && !allowBehind) || t > length) {
        return false;
    }
    if (setNormal) {
        hit->normal = normal;
    }
    GetPointOn(t, &hit->point);
    return true;
}

bool mRay::Intersect(const mBox& box) const
{
    if (box.IsEmpty()) {
        return false;
    }
    if (box.Contains(origin) == mVolume::mContainment_Inside) {
        return true;
    }
    float entry;
    int entryAxis;
    if (!ClipToSlabs(*this, box, &entry, &entryAxis)) {
        return false;
    }
    // Just a positive length bounds the test: with length 5 an entry at 2 hits and one at 7
    // misses, while a zero or negative length accepts whatever the slab test accepted.
    return !(length > 0.0f && (entry < 0.0f || entry > length));
}

bool mRay::Intersect(const mBox& box, mRayVolHit* hit, bool* outOriginInside) const
{
    *outOriginInside = false;
    if (box.IsEmpty()) {
        return false;
    }
    if (box.Contains(origin) == mVolume::mContainment_Inside) {
        *outOriginInside = true;
        return false;
    }
    const float limit = GetLimit();
    hit->t = limit;
    float entry;
    int entryAxis;
    // Both bounds are strict, so an entry at 0 or exactly at the limit is a miss.
    if (!ClipToSlabs(*this, box, &entry, &entryAxis) || !(entry > 0.0f && entry < limit)) {
        return false;
    }
    hit->t = entry;
    GetPointOn(entry, &hit->point);
    hit->normal.Set(0.0f);
    // The entry face looks back against the ray on the axis that was entered last.
    hit->normal[entryAxis] = direction[entryAxis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

// Ignores the ray's length and tests the whole half-line ahead of the origin.
bool mRay::Intersect(const mSphere& sphere) const
{
    if (sphere.IsEmpty()) {
        return false;
    }
    mVec3 w;
    w.Sub(origin, sphere.GetCenter());
    const float c = w.LengthSquared() - sphere.GetRadiusSquared();
    if (c <= 0.0f) {
        return true;
    }
    const float b = direction.Dot(w);
    // The ray must head towards the centre and the quadratic must have a real root. From 5 away
    // with radius 3, aimed at the centre, c = 16 and b = -5, and 16 <= 25 hits.
    return b < 0.0f && c <= b * b;
}

bool mRay::Intersect(const mSphere& sphere, mRayVolHit* hit, bool* outOriginInside) const
{
    *outOriginInside = false;
    const float limit = GetLimit();
    hit->t = limit;
    if (sphere.IsEmpty()) {
        return false;
    }
    const mVec3 centre = sphere.GetCenter();
    const float radiusSquared = sphere.GetRadiusSquared();
    // An origin exactly on the surface counts as inside here; the capsule overload uses a strict
    // comparison instead.
    if (radiusSquared >= centre.DistanceSquared(origin)) {
        *outOriginInside = true;
        return false;
    }
    float t;
    if (length == 0.0f || !mSweep::EnterSphere(*this, centre, radiusSquared, &t) || t > limit) {
        return false;
    }
    SetEntry(*this, t, centre, hit);
    return true;
}

bool mRay::Intersect(const mCapsule& capsule, mRayVolHit* hit, bool* outOriginInside, mVec3* outAxisPoint,
                     bool skipEnds) const
{
    *outOriginInside = false;
    const mVec3& a = capsule.a;
    mVec3 axis;
    axis.Sub(capsule.b, a);
    const float axisLength = axis.Normalize();
    mVec3 fromA;
    fromA.Sub(origin, a);
    // The axis point nearest the origin is written before the early returns, so a caller can use
    // it when the origin is inside; mSphere::Collide does so.
    const float along = axis.Dot(fromA);
    if (along <= 0.0f) {
        *outAxisPoint = a;
    } else if (along >= axisLength) {
        *outAxisPoint = capsule.b;
    } else {
        outAxisPoint->AddScaled(a, axis, along);
    }
    if (capsule.IsEmpty()) {
        return false;
    }
    const float radiusSquared = capsule.radius * capsule.radius;
    if (radiusSquared > outAxisPoint->DistanceSquared(origin)) {
        *outOriginInside = true;
        return false;
    }
    if (length == 0.0f) {
        return false;
    }
    // A length of -1 stands for a ray without an end.
    hit->t = length == -1.0f ? kUnlimited : length;

    // The tube first: the capsule is convex, so an entry through its side is its entry.
    float t;
    float entryAlong;
    if (mSweep::EnterTube(*this, a, axis, axisLength, capsule.radius, &t, &entryAlong) && t < hit->t) {
        outAxisPoint->AddScaled(a, axis, entryAlong);
        SetEntry(*this, t, *outAxisPoint, hit);
        return true;
    }
    if (skipEnds) {
        return false;
    }

    // Then the end spheres: the nearer entry.
    bool found = false;
    for (const mVec3* end : { &capsule.a, &capsule.b }) {
        if (mSweep::EnterSphere(*this, *end, radiusSquared, &t) && t < hit->t) {
            // Lowering t makes the second end win only when it is strictly nearer.
            hit->t = t;
            *outAxisPoint = *end;
            found = true;
        }
    }
    if (found) {
        SetEntry(*this, hit->t, *outAxisPoint, hit);
    }
    return found;
}

bool mRay::Intersect(const mTriangle* triangles, int count, bool twoSided, mRayTriHit* hit) const
{
    const unsigned int n = count > 0 ? static_cast<unsigned int>(count) : 0u;
    const bool found = IntersectTriangles(*this, n, twoSided, hit,
                                          [triangles](unsigned int k, int i) -> const mVec3& { return triangles[k].v[i]; });
    if (found) {
        // This form reports 0 whichever triangle was hit; the index-list form below does identify
        // it.
        hit->index = 0;
    }
    return found;
}

bool mRay::Intersect(const mVec3* vertices, const unsigned short* indices, unsigned int triangleCount, bool twoSided,
                     mRayTriHit* hit) const
{
    const bool found = IntersectTriangles(*this, triangleCount, twoSided, hit,
                                          [vertices, indices](unsigned int k, int i) -> const mVec3& {
                                              return vertices[indices[3 * k + i]];
                                          });
    if (found) {
        // Turns the triangle number into the position of its first entry in indices: triangle 2
        // gives 6, with its corners at entries 6 to 8.
        hit->index *= 3;
    }
    return found;
}

void mRay::Write(cWriteBlock& block) const
{
    origin.Write(block);
    direction.Write(block);
    block.Write(length);
}

// Has to take the fields in the order Write puts them out.
void mRay::Read(cReadBlock& block)
{
    origin.Read(block);
    direction.Read(block);
    block.Read(length);
}
