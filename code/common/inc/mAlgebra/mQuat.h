#pragma once

// mQuat: a rotation quaternion (x, y, z vector part, w scalar part), one 16-byte
// aligned SIMD slot. It is a rotation only at unit length; nothing here renormalises
// unless it says so. Turned into a basis by mBasis::SetQuat, whose rows are the
// rotated axes (row-vector convention). A plain value: any thread may use distinct
// values.

#include "mAlgebra/mVec3.h"

class alignas(16) mQuat {
public:
    float x;
    float y;
    float z;
    float w;

    // Leaves the components uninitialised.
    mQuat() = default;
    constexpr mQuat(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    explicit mQuat(const float* q) : x(q[0]), y(q[1]), z(q[2]), w(q[3]) {}
    // (v.x, v.y, v.z, 0).
    constexpr explicit mQuat(const mVec3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}

    // (0, 0, 0, 1).
    static const mQuat& Identity();
    void MakeIdentity() { *this = Identity(); }

    // The conjugate: the inverse of a unit quaternion.
    void Inverse() { Inverse(*this); }
    void Inverse(const mQuat& q) { *this = mQuat(-q.x, -q.y, -q.z, q.w); }

    // this = b·a, the Hamilton product with the second argument on the left: as bases,
    // SetQuat(Mult(a, b)) is SetQuat(b)·SetQuat(a), so a row vector turns by b first,
    // then by a. Operands may be this quaternion.
    void Mult(const mQuat& a, const mQuat& b);
    // this = b·this.
    void Mult(const mQuat& b) { Mult(*this, b); }
    // this = a·b*, with b* the conjugate of b.
    void MultInv(const mQuat& a, const mQuat& b);

    // The rotation of degrees about the unit axis: a row vector turns counter-clockwise
    // seen from the axis's tip, as with mBasis::SetAxisAngle. Stored with the axis
    // negated: (-axis·sin half, cos half).
    void SetAxisAngle(const mVec3& axis, float degrees);
    // Axis and angle in degrees. Near the identity (|w - 1| <= 1e-4) and where the
    // vector part has no length to give an axis, the axis is (0, 0, 1); so after
    // SetAxisAngle(a, θ) this gives (-a, -θ), the same rotation.
    void GetAxisAngle(mVec3* outAxis, float* outDegrees) const;

    // The rotations of mBasis::SetHP and mBasis::SetHPR, angles in degrees; hpr holds
    // heading, pitch and roll in x, y, z.
    void SetHP(float h, float p);
    void SetHPR(float h, float p, float r);
    void SetHPR(const mVec3& hpr);
    // Read through the basis of SetQuat by the mBasis::GetHPR rules.
    void GetHP(float* outH, float* outP) const;
    void GetHPR(float* outH, float* outP, float* outR) const;
    void GetHPR(mVec3* outHpr) const;

    // Spherical interpolation along the shorter arc from a (t = 0) to b (t = 1); nearly
    // equal rotations blend linearly. t is not clamped; the result is not renormalised.
    void Slerp(const mQuat& a, const mQuat& b, float t);
    // Slerp's rule (the shorter arc, nearly equal rotations linear, equal ones exactly a) in
    // single precision from short polynomials instead of the C library's trigonometry, for
    // the callers that slerp every bone of a frame: within a few float steps of Slerp for t
    // in [-1, 2], exactly a at t = 0 and b (or -b) at t = 1.
    void SlerpFast(const mQuat& a, const mQuat& b, float t);
    // out[i] = SlerpFast(a[i], b[i], t) for count pairs, four at a time, with the same bits
    // as one at a time; out may be a or b.
    static void SlerpFast(const mQuat* a, const mQuat* b, float t, mQuat* out, int count);
    // The logarithm (vector part times angle, w = 0) and its inverse; Exp ignores q.w.
    void LogN(const mQuat& q);
    void Exp(const mQuat& q);
};

static_assert(sizeof(mQuat) == 16 && alignof(mQuat) == 16, "mQuat is one 128-bit slot");
