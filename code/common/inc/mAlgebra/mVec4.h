#pragma once

// mVec4: a four-component float vector (matrix rows, homogeneous points, shader
// constants), one 16-byte aligned SIMD slot. A plain value: any thread may use
// distinct values.

#include "mAlgebra/mVec3.h"
#include "mAlgebra/mVectorMetric.h"

#include <cmath>
#include <xmmintrin.h>

class cReadBlock;
class cWriteBlock;

class alignas(16) mVec4 : public mVectorMetric<mVec4> {
public:
    float x;
    float y;
    float z;
    float w;

    // Leaves the components uninitialised.
    mVec4() = default;
    constexpr mVec4(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    constexpr explicit mVec4(float s) : x(s), y(s), z(s), w(s) {}
    explicit mVec4(const float* v) : x(v[0]), y(v[1]), z(v[2]), w(v[3]) {}
    explicit mVec4(__m128 v) { _mm_store_ps(&x, v); }
    // (v.x, v.y, v.z, 0).
    constexpr explicit mVec4(const mVec3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    mVec4& operator=(__m128 v) { return *this = mVec4(v); }
    mVec4& operator=(const mVec3& v) { return *this = mVec4(v); }

    __m128 Lanes() const { return _mm_load_ps(&x); }

    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    void Set(float inX, float inY, float inZ, float inW) { *this = mVec4(inX, inY, inZ, inW); }
    void Set(float s) { *this = mVec4(s); }
    void Set(const float* v) { *this = mVec4(v); }
    void Set(const mVec4& v) { *this = v; }
    void Set(__m128 v) { *this = mVec4(v); }
    void Set(const mVec3& v) { *this = mVec4(v); }
    void Get(float& outX, float& outY, float& outZ, float& outW) const
    {
        outX = x;
        outY = y;
        outZ = z;
        outW = w;
    }

    void Add(const mVec4& a) { Add(*this, a); }
    void Add(const mVec4& a, const mVec4& b) { *this = mVec4(_mm_add_ps(a.Lanes(), b.Lanes())); }
    void Sub(const mVec4& a) { Sub(*this, a); }
    void Sub(const mVec4& a, const mVec4& b) { *this = mVec4(_mm_sub_ps(a.Lanes(), b.Lanes())); }
    void Scale(float s) { Scale(*this, s); }
    void Scale(const mVec4& a, float s) { *this = mVec4(_mm_mul_ps(a.Lanes(), _mm_set1_ps(s))); }
    void AddScaled(const mVec4& a, float s) { AddScaled(*this, a, s); }
    void AddScaled(const mVec4& a, const mVec4& b, float s)
    {
        *this = mVec4(_mm_add_ps(a.Lanes(), _mm_mul_ps(b.Lanes(), _mm_set1_ps(s))));
    }
    void AddScaled(const mVec4& a, float sa, const mVec4& b, float sb)
    {
        *this = mVec4(_mm_add_ps(_mm_mul_ps(a.Lanes(), _mm_set1_ps(sa)), _mm_mul_ps(b.Lanes(), _mm_set1_ps(sb))));
    }
    void AddScaled(const mVec4& a, float sa, const mVec4& b, float sb, const mVec4& c, float sc)
    {
        const __m128 ab = _mm_add_ps(_mm_mul_ps(a.Lanes(), _mm_set1_ps(sa)), _mm_mul_ps(b.Lanes(), _mm_set1_ps(sb)));
        *this = mVec4(_mm_add_ps(ab, _mm_mul_ps(c.Lanes(), _mm_set1_ps(sc))));
    }
    void CompMult(const mVec4& a) { CompMult(*this, a); }
    void CompMult(const mVec4& a, const mVec4& b) { *this = mVec4(_mm_mul_ps(a.Lanes(), b.Lanes())); }
    // A zero divisor gives the IEEE infinity or NaN.
    void CompDiv(const mVec4& a) { CompDiv(*this, a); }
    void CompDiv(const mVec4& a, const mVec4& b) { *this = mVec4(_mm_div_ps(a.Lanes(), b.Lanes())); }
    // Flips the sign bits: 0 becomes -0.
    void Negate() { Negate(*this); }
    void Negate(const mVec4& a) { *this = mVec4(_mm_xor_ps(a.Lanes(), _mm_set1_ps(-0.0f))); }
    void SetMin(const mVec4& a) { SetMin(*this, a); }
    void SetMin(const mVec4& a, const mVec4& b) { *this = mVec4(_mm_min_ps(b.Lanes(), a.Lanes())); }
    void SetMax(const mVec4& a) { SetMax(*this, a); }
    void SetMax(const mVec4& a, const mVec4& b) { *this = mVec4(_mm_max_ps(b.Lanes(), a.Lanes())); }
    // this = a + (b - a)·t; t is not clamped.
    void Lerp(const mVec4& a, const mVec4& b, float t)
    {
        *this = mVec4(_mm_add_ps(a.Lanes(), _mm_mul_ps(_mm_sub_ps(b.Lanes(), a.Lanes()), _mm_set1_ps(t))));
    }

    // Each component min(max(v, lo), hi): with inverted bounds the upper one wins.
    void Clamp(const mVec4& v, const mVec4& lo, const mVec4& hi)
    {
        *this = mVec4(_mm_min_ps(hi.Lanes(), _mm_max_ps(lo.Lanes(), v.Lanes())));
    }
    void Clamp(const mVec4& v, float lo, float hi) { Clamp(v, mVec4(lo), mVec4(hi)); }
    void Clamp(float lo, float hi) { Clamp(*this, lo, hi); }

    float Dot(const mVec4& a) const { return x * a.x + y * a.y + z * a.z + w * a.w; }
    void FastNormalize() { Normalize(); }

    // True when every component differs from a's by at most tolerance.
    bool ApproxEqual(const mVec4& a, float tolerance) const
    {
        return std::fabs(x - a.x) <= tolerance && std::fabs(y - a.y) <= tolerance &&
               std::fabs(z - a.z) <= tolerance && std::fabs(w - a.w) <= tolerance;
    }
    bool operator==(const mVec4& a) const { return x == a.x && y == a.y && z == a.z && w == a.w; }
    bool operator!=(const mVec4& a) const { return !(*this == a); }
    // Lexicographic: x decides, then y, z and w.
    bool operator<(const mVec4& a) const;

    // The stored form inside the owner's block: x, y, z, w.
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    mVec4& operator+=(const mVec4& a) { Add(a); return *this; }
    mVec4& operator-=(const mVec4& a) { Sub(a); return *this; }
    mVec4& operator*=(float s) { Scale(s); return *this; }
};

static_assert(sizeof(mVec4) == 16 && alignof(mVec4) == 16, "mVec4 is one 128-bit slot");
