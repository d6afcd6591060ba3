#pragma once

// mPlane: the plane n·p = d, four floats (normal x, y, z, then d) in one 16-byte
// aligned slot so that it loads in one 128-bit move. A point with n·p ≥ d lies in
// front of, or inside, the plane. The normal is unit length wherever the plane was
// built from points or normalised; nothing else normalises it. A plain value: any
// thread may use distinct values.

#include "mAlgebra/mVec3.h"
#include "mAlgebra/mVolume.h"

#include <xmmintrin.h>

class cReadBlock;
class cWriteBlock;
class mBox;
class mOCS;
class mSphere;

class alignas(16) mPlane : public mVolume {
public:
    // The axis a normal mostly points along, from GetOrientation.
    enum mPlaneType : int {
        mPlaneType_PosX = 0,
        mPlaneType_PosY = 1,
        mPlaneType_PosZ = 2,
        mPlaneType_NegX = 3,
        mPlaneType_NegY = 4,
        mPlaneType_NegZ = 5,
    };

    // Leaves the plane uninitialised.
    mPlane() = default;
    constexpr mPlane(const mVec3& normal, float d)
        : m_normalX(normal.x), m_normalY(normal.y), m_normalZ(normal.z), m_d(d)
    {
    }
    constexpr mPlane(float nx, float ny, float nz, float d) : m_normalX(nx), m_normalY(ny), m_normalZ(nz), m_d(d) {}

    void Set(const mPlane& p) { *this = p; }
    void Set(const mVec3& normal, float d) { *this = mPlane(normal, d); }
    void Set(float nx, float ny, float nz, float d) { *this = mPlane(nx, ny, nz, d); }
    // The plane through three points: normal = mVec3::MakeNormal(a, b, c), that is the
    // normalised (b − a) × (c − b), and d = n·a. Collinear points give the zero normal
    // and d = 0.
    void Set(const mVec3& a, const mVec3& b, const mVec3& c);
    void Set(const mVec3* points) { Set(points[0], points[1], points[2]); }
    // Keeps d.
    void SetNormal(const mVec3& n) { *this = mPlane(n, m_d); }
    void SetOffset(float d) { m_d = d; }

    mVec3 GetNormal() const { return mVec3(Lanes()); }
    float GetOffset() const { return m_d; }
    // The four lanes: normal x, y, z and d.
    __m128 Lanes() const { return _mm_load_ps(&m_normalX); }

    // The stored form inside the owner's block: the normal (x, y, z), then d.
    static constexpr unsigned int kStoredSize = 16; // bytes
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    // Signed distance n·p − d, in units of |n|: positive in front.
    float Distance(const mVec3& p) const { return GetNormal().Dot(p) - m_d; }

    // Inside when n·p ≥ d, else outside.
    mContainment Contains(const mVec3& p) const;
    // Outside for an empty sphere and one wholly behind; inside when wholly in front
    // (touching from the front counts); else intersecting.
    mContainment Contains(const mSphere& s) const;
    // Outside for an empty box. Decided by the box corners nearest and farthest along
    // the normal: inside when the nearest is in front, intersecting when only the
    // farthest is.
    mContainment Contains(const mBox& b) const;

    // The axis of the largest absolute normal component (x wins ties, then y);
    // positive types for a component > 0, negative ones for ≤ 0, so the zero normal
    // gives mPlaneType_NegX.
    mPlaneType GetOrientation() const;
    // Adds n·d to *ioPoint: from the zero vector this gives the plane's point nearest
    // the origin.
    void GetCenter(mVec3* ioPoint) const;
    // The reflection in the plane: basis I − 2·n·nᵀ, origin 2·d·n.
    void GetMirrorMatrix(mOCS* outMirror) const;
    // The plane of the space scaled by s along the axes: n / s, renormalised, with d
    // divided by the length of n / s. A zero n / s is kept and d unchanged. s must
    // not have a zero component where n has none: that space has collapsed, and the
    // division gives IEEE infinities and NaN as mVec3::CompDiv does.
    void Scale(const mVec3& s);

    // p given in f, expressed in f's parent: n′ = n·B, d′ = d + o·n′. And p given in
    // f's parent, expressed in f: n′ = n·Bᵀ, d′ = d − o·n. p may be this plane.
    void Xform(const mPlane& p, const mOCS& f);
    void XformInv(const mPlane& p, const mOCS& f);

    // The common point of three planes. False, with *out unchanged, when the normals
    // are too close to dependent (|n_a·(n_b × n_c)| ≤ 1e-5).
    static bool Intersection(const mPlane& a, const mPlane& b, const mPlane& c, mVec3* out);

    // Lexicographic on (d, n.x, n.y, n.z) by strict less-than: an ordering for sorted
    // containers, not a geometric one.
    bool operator<(const mPlane& p) const;

private:
    float m_normalX;
    float m_normalY;
    float m_normalZ;
    float m_d;  // n·p = d on the plane
};

static_assert(sizeof(mPlane) == 16 && alignof(mPlane) == 16, "mPlane is one 128-bit slot");
