#pragma once

// mBasis: a 3×3 rotation (or rotation-and-scale) basis of three rows, the local X
// (right), Y (forward) and Z (up) axes expressed in the parent frame. Row vectors: a
// direction v is carried into the parent as v·B = v.x·row0 + v.y·row1 + v.z·row2.
// Heading, pitch, roll and the quaternion conversions take the rows as orthonormal
// without checking. A plain value: any thread may use distinct values.

#include "mAlgebra/mQuat.h"
#include "mAlgebra/mVec3.h"

#include <xmmintrin.h>

class cInStream;
class cOutStream;
class cReadBlock;
class cWriteBlock;

class mBasis {
public:
    // Leaves the rows uninitialised.
    mBasis() = default;
    constexpr mBasis(const mVec3& xAxis, const mVec3& yAxis, const mVec3& zAxis) : m_rows { xAxis, yAxis, zAxis } {}

    // Row i: 0 is X, 1 is Y (forward), 2 is Z (up). No bounds check.
    mVec3& operator[](int i) { return m_rows[i]; }
    const mVec3& operator[](int i) const { return m_rows[i]; }

    void Set(const mBasis& b) { *this = b; }
    void Set(const mVec3& xAxis, const mVec3& yAxis, const mVec3& zAxis) { *this = mBasis(xAxis, yAxis, zAxis); }
    void Get(mVec3* outX, mVec3* outY, mVec3* outZ) const;

    // Exact, all nine elements.
    bool operator==(const mBasis& b) const;
    bool operator!=(const mBasis& b) const { return !(*this == b); }
    // True when every element differs from b's by at most tolerance.
    bool ApproxEqual(const mBasis& b, float tolerance) const;

    static const mBasis& Identity();
    void MakeIdentity() { *this = Identity(); }
    // diag(s.x, s.y, s.z).
    void MakeScale(const mVec3& s);

    // B·diag(s): scales the columns.
    void Scale(const mVec3& s);
    // diag(s)·B: row 0 by s.x, row 1 by s.y, row 2 by s.z.
    void PreScale(const mVec3& s);
    // The lengths of rows 0, 1 and 2.
    void GetScale(mVec3* outScale) const;
    // Expanded along row 0.
    float GetDeterminant() const;

    // The transpose: the inverse of a rotation. b may be this basis.
    void Inverse();
    void Inverse(const mBasis& b);

    // this = a·b, and this = a·bᵀ. The operands may be this basis.
    inline void Xform(const mBasis& a, const mBasis& b);
    inline void XformInv(const mBasis& a, const mBasis& b);

    // Classic Gram-Schmidt that keeps the direction of row 2: row 2 is normalised, row 1
    // loses its part along row 2, row 0 its parts along both (measured on row 0 as it
    // was). Zero rows stay zero.
    void Orthonormalize();
    // Row 1 = dir as given; row 0 = the normalised row 1 × up, with up = (0, 0, 1) unless
    // dir points within 0.001 of straight up or down; row 2 = row 0 × row 1.
    void SetDir(const mVec3& dir);

    // The rotation of degrees about the unit axis (counter-clockwise seen from the
    // axis's tip): 90° about Z carries X to Y.
    void SetAxisAngle(const mVec3& axis, float degrees);
    // Through GetQuat and mQuat::GetAxisAngle: gives (-axis, -degrees) back.
    void GetAxisAngle(mVec3* outAxis, float* outDegrees) const;
    // The rotation of a unit quaternion: v·SetQuat(q) turns v by q.
    inline void SetQuat(const mQuat& q);
    // The quaternion whose SetQuat gives this rotation (q or -q).
    void GetQuat(mQuat* outQuat) const;

    // Heading about +Z (0 faces +Y, positive toward -X), pitch up toward +Z, roll about
    // the forward axis, all in degrees; row 1 is the direction of heading and pitch.
    // All angles exactly 0 give the exact identity.
    void SetH(float h);
    void SetHP(float h, float p);
    void SetHPR(float h, float p, float r);
    // hpr holds heading, pitch and roll in x, y, z.
    void SetHPR(const mVec3& hpr);
    // SetHPR(h, 0, r) with sines and cosines from a parabolic approximation (error
    // about 0.001): for effects that rebuild many bases per frame.
    void SetHR(float h, float r);

    // Heading in (-180, 180], pitch in [-90, 90]; the roll is not wrapped and, looking
    // straight up or down, is read from rows 0 and 2 instead.
    float GetH() const;
    float GetP() const;
    float GetR() const;
    void GetHP(float* outH, float* outP) const;
    void GetHPR(float* outH, float* outP, float* outR) const;
    void GetHPR(float& outH, float& outP, float& outR) const { GetHPR(&outH, &outP, &outR); }
    // Heading, pitch and roll into x, y, z.
    void GetHPR(mVec3* outHpr) const;

    // The stored form inside the owner's block: rows 0, 1, 2 as mVec3 does.
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);
    // The streamed form: rows 0, 1, 2, each in mVec3's streamed form with these
    // arguments.
    void Write(cOutStream& stream, int intBits, int fracBits, bool quantise) const;
    void Read(cInStream& stream, int intBits, int fracBits, bool quantise);

private:
    mVec3 m_rows[3];
};

// Both row-vector products read every operand row before the first store.
inline void mVec3::Xform(const mVec3& v, const mBasis& b)
{
    const __m128 lanes = v.Lanes();
    __m128 sum = _mm_mul_ps(_mm_shuffle_ps(lanes, lanes, _MM_SHUFFLE(0, 0, 0, 0)), b[0].Lanes());
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(lanes, lanes, _MM_SHUFFLE(1, 1, 1, 1)), b[1].Lanes()));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(lanes, lanes, _MM_SHUFFLE(2, 2, 2, 2)), b[2].Lanes()));
    *this = mVec3(sum);
}

inline void mVec3::XformInv(const mVec3& v, const mBasis& b)
{
    Set(v.Dot(b[0]), v.Dot(b[1]), v.Dot(b[2]));
}

inline void mBasis::Xform(const mBasis& a, const mBasis& b)
{
    mVec3 rows[3];
    for (int i = 0; i < 3; ++i) {
        rows[i].Xform(a[i], b);
    }
    Set(rows[0], rows[1], rows[2]);
}

inline void mBasis::XformInv(const mBasis& a, const mBasis& b)
{
    mVec3 rows[3];
    for (int i = 0; i < 3; ++i) {
        rows[i].XformInv(a[i], b);
    }
    Set(rows[0], rows[1], rows[2]);
}

inline void mBasis::SetQuat(const mQuat& q)
{
    const float xx = q.x * q.x;
    const float yy = q.y * q.y;
    const float zz = q.z * q.z;
    const float xy = q.x * q.y;
    const float xz = q.x * q.z;
    const float yz = q.y * q.z;
    const float wx = q.w * q.x;
    const float wy = q.w * q.y;
    const float wz = q.w * q.z;
    m_rows[0].Set(1.0f - 2.0f * (yy + zz), 2.0f * (xy - wz), 2.0f * (xz + wy));
    m_rows[1].Set(2.0f * (xy + wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz - wx));
    m_rows[2].Set(2.0f * (xz - wy), 2.0f * (yz + wx), 1.0f - 2.0f * (xx + yy));
}
