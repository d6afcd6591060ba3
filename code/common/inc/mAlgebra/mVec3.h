#pragma once

// mVec3: a three-component float vector, the point and direction of the whole engine
// (right-handed, X right, Y forward, Z up). It fills one 16-byte aligned SIMD slot so
// that a copy is one 128-bit move; arrays of it step by four floats. A plain value:
// any thread may use distinct values.

#include "mAlgebra/mVectorMetric.h"

#include <cmath>
#include <cstdint>
#include <emmintrin.h>

class cInStream;
class cOutStream;
class cReadBlock;
class cWriteBlock;
class mBasis;
class mOCS;
class mQuat;

class alignas(16) mVec3 : public mVectorMetric<mVec3> {
public:
    float x;
    float y;
    float z;
    // Not part of the value: nothing reads it. Every constructor and operation that
    // writes a vector writes it as +0 (the default constructor leaves it unset with
    // the rest), so the 16 bytes the engine copies, hashes or stores are defined.
    float pad;

    // Leaves the components uninitialised.
    mVec3() = default;
    constexpr mVec3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ), pad(0.0f) {}
    constexpr explicit mVec3(float s) : x(s), y(s), z(s), pad(0.0f) {}
    explicit mVec3(const float* v) : x(v[0]), y(v[1]), z(v[2]), pad(0.0f) {}
    // x, y, z from the first three lanes; the fourth lane is dropped.
    explicit mVec3(__m128 v) { _mm_store_ps(&x, _mm_and_ps(v, XyzMask())); }
    mVec3& operator=(__m128 v) { return *this = mVec3(v); }

    // The four lanes x, y, z, pad.
    __m128 Lanes() const { return _mm_load_ps(&x); }

    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    static const mVec3& Zero();
    static const mVec3& One();
    static const mVec3& XAxis();
    static const mVec3& YAxis();
    static const mVec3& ZAxis();

    // Assembled in a register and stored whole: stored a component at a time, the vector
    // would miss store forwarding when it is next read as a whole, as most operations do.
    void Set(float inX, float inY, float inZ) { *this = mVec3(_mm_setr_ps(inX, inY, inZ, 0.0f)); }
    void Set(float s) { *this = mVec3(s); }
    void Set(const float* v) { *this = mVec3(v); }
    void Set(const mVec3& v) { *this = v; }
    void Set(__m128 v) { *this = mVec3(v); }

    void Add(const mVec3& a) { *this = mVec3(_mm_add_ps(Lanes(), a.Lanes())); }
    void Add(const mVec3& a, const mVec3& b) { *this = mVec3(_mm_add_ps(a.Lanes(), b.Lanes())); }
    void Sub(const mVec3& a) { *this = mVec3(_mm_sub_ps(Lanes(), a.Lanes())); }
    void Sub(const mVec3& a, const mVec3& b) { *this = mVec3(_mm_sub_ps(a.Lanes(), b.Lanes())); }
    void Scale(float s) { *this = mVec3(_mm_mul_ps(Lanes(), _mm_set1_ps(s))); }
    void Scale(const mVec3& a, float s) { *this = mVec3(_mm_mul_ps(a.Lanes(), _mm_set1_ps(s))); }
    void AddScaled(const mVec3& a, float s) { AddScaled(*this, a, s); }
    void AddScaled(const mVec3& a, const mVec3& b, float s)
    {
        *this = mVec3(_mm_add_ps(a.Lanes(), _mm_mul_ps(b.Lanes(), _mm_set1_ps(s))));
    }
    void AddScaled(const mVec3& a, float sa, const mVec3& b, float sb)
    {
        *this = mVec3(_mm_add_ps(_mm_mul_ps(a.Lanes(), _mm_set1_ps(sa)), _mm_mul_ps(b.Lanes(), _mm_set1_ps(sb))));
    }
    void AddScaled(const mVec3& a, float sa, const mVec3& b, float sb, const mVec3& c, float sc)
    {
        const __m128 ab = _mm_add_ps(_mm_mul_ps(a.Lanes(), _mm_set1_ps(sa)), _mm_mul_ps(b.Lanes(), _mm_set1_ps(sb)));
        *this = mVec3(_mm_add_ps(ab, _mm_mul_ps(c.Lanes(), _mm_set1_ps(sc))));
    }
    void CompMult(const mVec3& a) { *this = mVec3(_mm_mul_ps(Lanes(), a.Lanes())); }
    void CompMult(const mVec3& a, const mVec3& b) { *this = mVec3(_mm_mul_ps(a.Lanes(), b.Lanes())); }
    // A zero divisor gives the IEEE infinity or NaN.
    void CompDiv(const mVec3& a) { CompDiv(*this, a); }
    void CompDiv(const mVec3& a, const mVec3& b) { Set(a.x / b.x, a.y / b.y, a.z / b.z); }
    // Flips the sign bits: 0 becomes -0.
    void Negate() { Negate(*this); }
    void Negate(const mVec3& a) { *this = mVec3(_mm_xor_ps(a.Lanes(), _mm_set1_ps(-0.0f))); }
    void Abs() { Abs(*this); }
    void Abs(const mVec3& a) { *this = mVec3(_mm_andnot_ps(_mm_set1_ps(-0.0f), a.Lanes())); }
    void SetMin(const mVec3& a) { SetMin(*this, a); }
    void SetMin(const mVec3& a, const mVec3& b) { *this = mVec3(_mm_min_ps(b.Lanes(), a.Lanes())); }
    void SetMax(const mVec3& a) { SetMax(*this, a); }
    void SetMax(const mVec3& a, const mVec3& b) { *this = mVec3(_mm_max_ps(b.Lanes(), a.Lanes())); }
    // this = a + (b - a)·t; t is not clamped.
    void Lerp(const mVec3& a, const mVec3& b, float t)
    {
        *this = mVec3(_mm_add_ps(a.Lanes(), _mm_mul_ps(_mm_sub_ps(b.Lanes(), a.Lanes()), _mm_set1_ps(t))));
    }
    // this += (b - this)·t.
    void Lerp(const mVec3& b, float t) { Lerp(*this, b, t); }

    // Each component min(max(v, lo), hi): with inverted bounds the upper one wins.
    void Clamp(const mVec3& v, const mVec3& lo, const mVec3& hi)
    {
        *this = mVec3(_mm_min_ps(hi.Lanes(), _mm_max_ps(lo.Lanes(), v.Lanes())));
    }
    void Clamp(const mVec3& v, float lo, float hi) { Clamp(v, mVec3(lo), mVec3(hi)); }
    void Clamp(float lo, float hi) { Clamp(*this, lo, hi); }

    float Dot(const mVec3& a) const { return x * a.x + y * a.y + z * a.z; }
    void FastNormalize() { Normalize(); }

    // True when every component differs from a's by at most tolerance.
    bool ApproxEqual(const mVec3& a, float tolerance) const
    {
        return std::fabs(x - a.x) <= tolerance && std::fabs(y - a.y) <= tolerance && std::fabs(z - a.z) <= tolerance;
    }
    bool operator==(const mVec3& a) const { return x == a.x && y == a.y && z == a.z; }
    bool operator!=(const mVec3& a) const { return !(*this == a); }
    // Lexicographic: x decides, then y, then z.
    bool operator<(const mVec3& a) const;

    mVec3& operator+=(const mVec3& a) { Add(a); return *this; }
    mVec3& operator-=(const mVec3& a) { Sub(a); return *this; }
    mVec3& operator*=(float s) { Scale(s); return *this; }

    // The right-handed cross product a × b.
    void Cross(const mVec3& a, const mVec3& b)
    {
        Set(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    // The unit normal (b - a) × (c - b) of the triangle a, b, c; the zero vector when
    // the triangle is degenerate.
    void MakeNormal(const mVec3& a, const mVec3& b, const mVec3& c);
    // Whether v is this vector scaled: the ratio is taken on the first component of this
    // vector that is neither 0 nor equal to v's, and the other two must then match
    // within 0.001; with no such component the answer is true ((0, 1, 0) is colinear
    // with (5, 1, 0)).
    bool IsColinear(const mVec3& v) const;

    // Heading in degrees, (-180, 180]: 0 along +Y, positive toward -X.
    float GetH() const;
    // Pitch in degrees, [-90, 90], of a unit vector (not normalised first).
    float GetP() const;
    void GetHP(float* outH, float* outP) const;
    // The unit direction of heading h degrees on the ground plane: (-sin h, cos h, 0).
    void SetH(float h);
    // The unit direction of heading h and pitch p degrees: (-sin h·cos p, cos h·cos p, sin p).
    void SetHP(float h, float p);

    // A random unit direction within maxAngle degrees of +Y (180: any direction),
    // uniform in the angle from +Y rather than over the sphere. RandDir draws two
    // values from the shared, reproducible generator cRand (main thread only);
    // IRandDir draws them from the local generator cIRand (any thread); RandDirFrom from
    // the generator given.
    void RandDir(float maxAngle);
    void IRandDir(float maxAngle);
    void RandDirFrom(uint32_t (*generator)(), float maxAngle);

    // Row-vector transforms. By a basis: v·B, and v·Bᵀ (component i is v·row i).
    // By a frame: p·B + origin, and (p - origin)·Bᵀ; the Vec forms leave out the
    // origin. By a quaternion: v·SetQuat(q), and v·SetQuat(q)ᵀ. The basis and frame
    // forms are defined inline in mBasis.h and mOCS.h. The result may be an operand.
    inline void Xform(const mVec3& v, const mBasis& b);
    inline void XformInv(const mVec3& v, const mBasis& b);
    inline void Xform(const mVec3& p, const mOCS& f);
    inline void XformInv(const mVec3& p, const mOCS& f);
    inline void XformVec(const mVec3& v, const mOCS& f);
    inline void XformVecInv(const mVec3& v, const mOCS& f);
    void Xform(const mVec3& v, const mQuat& q);
    void XformInv(const mVec3& v, const mQuat& q);

    // The stored form inside the owner's block: x, y, z (12 bytes; the pad is not
    // stored, and a read sets it to +0).
    static constexpr unsigned int kStoredSize = 12;
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);
    // The streamed form: with quantise, x, y, z in fixed point of intBits + fracBits
    // bits (each rounded to a multiple of 2^-fracBits, never the stream's zero-or-one
    // shortcut); without, their 12 bytes from the next byte boundary. Both sides must
    // pass the same arguments.
    void Write(cOutStream& stream, int intBits, int fracBits, bool quantise) const;
    void Read(cInStream& stream, int intBits, int fracBits, bool quantise);

private:
    static __m128 XyzMask() { return _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)); }
};

static_assert(sizeof(mVec3) == 16 && alignof(mVec3) == 16, "mVec3 is one 128-bit slot");

// a - b and -v as values, for use inside expressions.
inline mVec3 mDifference(const mVec3& a, const mVec3& b)
{
    mVec3 d;
    d.Sub(a, b);
    return d;
}

inline mVec3 mNegated(const mVec3& v)
{
    mVec3 n;
    n.Negate(v);
    return n;
}
