#pragma once

// mVectorMetric: the length, distance and normalisation of the vector types, written once
// over each type's own Dot, Sub and Scale. A vector class V derives from mVectorMetric<V>;
// the base holds nothing, so the vector keeps its size and layout.

#include <cmath>

template <class V>
class mVectorMetric {
public:
    float LengthSquared() const { return Self().Dot(Self()); }
    float Length() const { return std::sqrt(LengthSquared()); }
    float DistanceSquared(const V& a) const
    {
        V d;
        d.Sub(Self(), a);
        return d.LengthSquared();
    }
    float Distance(const V& a) const { return std::sqrt(DistanceSquared(a)); }

    // Scales to unit length and returns the former length; a zero vector is left
    // unchanged and gives 0.
    float Normalize()
    {
        const float lengthSquared = LengthSquared();
        if (lengthSquared == 0.0f) {
            return 0.0f;
        }
        const float length = std::sqrt(lengthSquared);
        static_cast<V&>(*this).Scale(1.0f / length);
        return length;
    }

private:
    const V& Self() const { return static_cast<const V&>(*this); }
};
