#pragma once

// mSphere: a bounding sphere, four floats (centre x, y, z, then the radius) in one
// 16-byte aligned slot so that it loads in one 128-bit move. A radius ≤ 0 marks an
// empty sphere, which contains nothing and changes nothing it extends. A plain
// value: any thread may use distinct values.

#include "mAlgebra/mTriangle.h"
#include "mAlgebra/mVec3.h"
#include "mAlgebra/mVolume.h"

#include <xmmintrin.h>

class cReadBlock;
class cWriteBlock;
class mBox;
class mCapsule;
class mCollideHit;
class mCollideInfo;
class mOCS;

class alignas(16) mSphere : public mVolume {
public:
    // Leaves the sphere uninitialised.
    mSphere() = default;
    constexpr mSphere(const mVec3& centre, float radius)
        : m_centreX(centre.x), m_centreY(centre.y), m_centreZ(centre.z), m_radius(radius)
    {
    }

    void Set(const mSphere& s) { *this = s; }
    void Set(const mVec3& centre, float radius) { *this = mSphere(centre, radius); }
    // Keeps the radius.
    void SetCenter(const mVec3& centre) { *this = mSphere(centre, m_radius); }
    void SetRadius(float radius) { m_radius = radius; }

    mVec3 GetCenter() const { return mVec3(m_centreX, m_centreY, m_centreZ); }
    float GetRadius() const { return m_radius; }
    float GetRadiusSquared() const { return m_radius * m_radius; }
    // The four lanes: centre x, y, z and the radius.
    __m128 Lanes() const { return _mm_load_ps(&m_centreX); }

    // The stored form inside the owner's block: the centre (x, y, z), then the radius.
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    bool IsEmpty() const { return m_radius <= 0.0f; }
    // Radius −1; the centre stays.
    void SetEmpty() { m_radius = -1.0f; }

    // An empty sphere contains nothing. Inside when p lies in or on the sphere.
    mContainment Contains(const mVec3& p) const;
    // Outside when s is empty or lies apart; inside when s lies wholly within.
    mContainment Contains(const mSphere& s) const;
    // Outside when the box lies apart; inside when its farthest corner lies in or on
    // the sphere.
    mContainment Contains(const mBox& b) const;

    // *out = p when p lies in or on the sphere, else the point on the way from the
    // centre toward p that lies 1e-5 inside the surface.
    void Clamp(const mVec3& p, mVec3* out) const;

    // The sphere around the box: centre (min + max)/2, radius |max − min|/2; the empty
    // sphere for an empty box.
    void Surround(const mBox& b);
    // Grows to enclose s as well: an empty sphere becomes s, an empty s changes
    // nothing, otherwise the smallest sphere around both.
    void Extend(const mSphere& s);
    // Extends by the sphere Surround(b) would build.
    void Extend(const mBox& b);
    // Extends by the sphere around the points' axis-aligned bounds: it encloses them
    // but is not the smallest such sphere. count points, strideBytes apart from points;
    // nothing for count ≤ 0.
    void Extend(int count, const mVec3* points, int strideBytes);

    // The centre carried as a point into f's parent, or out of it; the radius stays.
    // s may be this sphere.
    void Xform(const mSphere& s, const mOCS& f);
    void XformInv(const mSphere& s, const mOCS& f);

    // Swept collision: this sphere, placed at info's start, moves along the sweep; the
    // first contact within it fills hit (position: the centre at the contact; normal:
    // unit, from the obstacle toward this sphere; distance: travelled). A sphere that
    // already overlaps reports distance 0 with the embedded flag where a test says so.
    // False means no contact; hit may then hold partial values.
    //
    // Nothing while the centres do not approach, overlapping or not; an overlap while
    // approaching is embedded (contact on the other sphere).
    bool Collide(const mCollideInfo& info, const mSphere& other, mCollideHit* hit) const;
    // Faces (contact on the face), then edges and corners of the box.
    bool Collide(const mCollideInfo& info, const mBox& box, mCollideHit* hit) const;
    // Through the capsule grown by this radius; a start inside the capsule itself
    // gives nothing, one only inside the grown capsule is embedded (contact on this
    // sphere's surface).
    bool Collide(const mCollideInfo& info, const mCapsule& capsule, mCollideHit* hit) const;
    // Toward the front face only; the face, then the enabled edges and vertices.
    // *outWhere receives the position of the contact.
    bool Collide(const mCollideInfo& info, const mTriangle& tri, mCollideHit* hit,
                 mTriangle::mTriColPos* outWhere) const;
    // The segment a–b, measured across it (contact on the segment); never embedded,
    // nothing for a zero-length segment.
    bool Collide(const mCollideInfo& info, const mVec3& a, const mVec3& b, mCollideHit* hit) const;

    // The contact of this sphere at rest with what it already overlaps: position the
    // centre, normal unit from the obstacle toward the centre (zero when it cannot be
    // formed), distance the penetration depth, embedded set. False when they do not
    // overlap.
    bool CalcEmbeddedContact(const mSphere& other, mCollideHit* hit) const;
    bool CalcEmbeddedContact(const mBox& box, mCollideHit* hit) const;
    bool CalcEmbeddedContact(const mCapsule& capsule, mCollideHit* hit) const;
    // Only from the front and only at an enabled position (*outWhere).
    bool CalcEmbeddedContact(const mTriangle& tri, mCollideHit* hit, mTriangle::mTriColPos* outWhere) const;

private:
    float m_centreX;
    float m_centreY;
    float m_centreZ;
    float m_radius;  // ≤ 0: empty
};

static_assert(sizeof(mSphere) == 16 && alignof(mSphere) == 16, "mSphere is one 128-bit slot");
