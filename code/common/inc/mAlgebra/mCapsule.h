#pragma once

// mCapsule: the points within radius of the segment A–B (a cylinder with hemispherical
// ends), the swept volume of characters and the collision shape handed to the sweep
// tests. A plain value: any thread may use distinct values.

#include "mAlgebra/mSegmentVolume.h"
#include "mAlgebra/mTriangle.h"

class mBox;
class mCollideHit;
class mCollideInfo;
class mSphere;

class mCapsule : public mSegmentVolume<mCapsule> {
public:
    using mSegmentVolume::mSegmentVolume;

    // Swept collision: this capsule, placed with A at info's start, moves along the
    // sweep without turning; the first contact fills hit (position: where A is at the
    // contact; normal: unit, from the obstacle toward this capsule; distance:
    // travelled). An overlap at the start is reported with distance 0 and the
    // embedded flag where a test says so. False means no contact; hit may then hold
    // partial values.
    //
    // Contact on this capsule's surface; an overlap at the start is embedded.
    bool Collide(const mCollideInfo& info, const mSphere& sphere, mCollideHit* hit) const;
    // Contact on the other capsule's surface; embedded within r + r2 + 1e-5.
    bool Collide(const mCollideInfo& info, const mCapsule& other, mCollideHit* hit) const;
    // The box as twelve triangles: a face contact wins over an edge contact, which
    // wins over a vertex contact, whatever their distances.
    bool Collide(const mCollideInfo& info, const mBox& box, mCollideHit* hit) const;
    // The segment a–b: the tube's side, else the end spheres (contact on the
    // segment). Never embedded.
    bool Collide(const mCollideInfo& info, const mVec3& a, const mVec3& b, mCollideHit* hit) const;
    // Toward the front face only; the face, then the enabled edges and vertices.
    // *outWhere receives the position of the contact.
    bool Collide(const mCollideInfo& info, const mTriangle& tri, mCollideHit* hit,
                 mTriangle::mTriColPos* outWhere) const;

    // The contact of this capsule at rest with what it already overlaps: position A,
    // normal unit from the obstacle toward the capsule (zero when it cannot be
    // formed), distance the penetration depth, embedded set. False when they do not
    // overlap.
    bool CalcEmbeddedContact(const mSphere& sphere, mCollideHit* hit) const;
    bool CalcEmbeddedContact(const mCapsule& other, mCollideHit* hit) const;
    // The deepest face contact of the box's twelve triangles, else edge, else vertex.
    bool CalcEmbeddedContact(const mBox& box, mCollideHit* hit) const;
    // Only from the front and only at an enabled position (*outWhere).
    bool CalcEmbeddedContact(const mTriangle& tri, mCollideHit* hit, mTriangle::mTriColPos* outWhere) const;
};

static_assert(sizeof(mCapsule) == 48 && alignof(mCapsule) == 16, "mCapsule is two points and a radius");
