#pragma once

// mVec2: a two-component float vector (screen positions, texture coordinates,
// headings on the ground plane). A plain value: any thread may use distinct values.

#include "mAlgebra/mVectorMetric.h"

#include <cmath>

class cReadBlock;
class cWriteBlock;

class mVec2 : public mVectorMetric<mVec2> {
public:
    float x;
    float y;

    // Leaves the components uninitialised.
    mVec2() = default;
    constexpr mVec2(float inX, float inY) : x(inX), y(inY) {}
    constexpr explicit mVec2(float s) : x(s), y(s) {}
    explicit mVec2(const float* v) : x(v[0]), y(v[1]) {}

    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    void Set(float inX, float inY) { x = inX; y = inY; }
    void Set(float s) { x = s; y = s; }
    void Set(const float* v) { x = v[0]; y = v[1]; }
    void Set(const mVec2& v) { *this = v; }
    void Get(float& outX, float& outY) const { outX = x; outY = y; }

    void Add(const mVec2& a) { x += a.x; y += a.y; }
    void Add(const mVec2& a, const mVec2& b) { Set(a.x + b.x, a.y + b.y); }
    void Sub(const mVec2& a) { x -= a.x; y -= a.y; }
    void Sub(const mVec2& a, const mVec2& b) { Set(a.x - b.x, a.y - b.y); }
    void Scale(float s) { x *= s; y *= s; }
    void Scale(const mVec2& a, float s) { Set(a.x * s, a.y * s); }
    void AddScaled(const mVec2& a, float s) { x += a.x * s; y += a.y * s; }
    void AddScaled(const mVec2& a, const mVec2& b, float s) { Set(a.x + b.x * s, a.y + b.y * s); }
    void AddScaled(const mVec2& a, float sa, const mVec2& b, float sb)
    {
        Set(a.x * sa + b.x * sb, a.y * sa + b.y * sb);
    }
    void AddScaled(const mVec2& a, float sa, const mVec2& b, float sb, const mVec2& c, float sc)
    {
        Set(a.x * sa + b.x * sb + c.x * sc, a.y * sa + b.y * sb + c.y * sc);
    }
    void CompMult(const mVec2& a) { x *= a.x; y *= a.y; }
    void CompMult(const mVec2& a, const mVec2& b) { Set(a.x * b.x, a.y * b.y); }
    // A zero divisor gives the IEEE infinity or NaN.
    void CompDiv(const mVec2& a) { x /= a.x; y /= a.y; }
    void CompDiv(const mVec2& a, const mVec2& b) { Set(a.x / b.x, a.y / b.y); }
    // Flips the sign bits: 0 becomes -0.
    void Negate() { Set(-x, -y); }
    void Negate(const mVec2& a) { Set(-a.x, -a.y); }
    void SetMin(const mVec2& a) { Set(a.x < x ? a.x : x, a.y < y ? a.y : y); }
    void SetMax(const mVec2& a) { Set(a.x > x ? a.x : x, a.y > y ? a.y : y); }
    // t is not clamped.
    void Lerp(const mVec2& a, const mVec2& b, float t) { Set(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t); }

    // Unlike mVec3 and mVec4, the lower bound wins when the bounds are inverted.
    void Clamp(const mVec2& v, const mVec2& lo, const mVec2& hi)
    {
        Set(ClampLowFirst(v.x, lo.x, hi.x), ClampLowFirst(v.y, lo.y, hi.y));
    }
    void Clamp(const mVec2& v, float lo, float hi) { Set(ClampLowFirst(v.x, lo, hi), ClampLowFirst(v.y, lo, hi)); }
    void Clamp(float lo, float hi) { Clamp(*this, lo, hi); }

    float Dot(const mVec2& a) const { return x * a.x + y * a.y; }

    // True when every component differs from a's by at most tolerance.
    bool ApproxEqual(const mVec2& a, float tolerance) const
    {
        return std::fabs(x - a.x) <= tolerance && std::fabs(y - a.y) <= tolerance;
    }
    bool operator==(const mVec2& a) const { return x == a.x && y == a.y; }
    bool operator!=(const mVec2& a) const { return !(*this == a); }
    // Lexicographic: x decides, then y.
    bool operator<(const mVec2& a) const
    {
        if (x < a.x) {
            return true;
        }
        if (a.x < x) {
            return false;
        }
        return y < a.y;
    }

    // Heading in degrees, (-180, 180]: 0 along +Y, positive toward -X.
    float GetH() const;
    // The unit direction of heading h degrees: (-sin h, cos h).
    void SetH(float h);

    // The stored form inside the owner's block: x, y.
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

private:
    static float ClampLowFirst(float v, float lo, float hi) { return v <= lo ? lo : (v < hi ? v : hi); }
};
