#pragma once

// eSeparatingAxis: the separating-axis rule the primitive pair tests share: projection
// intervals of spheres, capsules and boxes, the axis test that stores the separating axis
// or keeps the shallowest overlap, and the normalisation of computed axes. One value per
// test call, on its stack.

#include "eRuntime/collision/eCollisionContactInfo.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec3.h"

#include <algorithm>
#include <cmath>
#include <limits>

struct eAxisInterval {
    float min;
    float max;
};

class eSeparatingAxis {
public:
    static constexpr float kDegenerateLength = 1e-5f; // computed axes this short are skipped

    // info receives the separating axis; null when the caller has no use for it.
    explicit eSeparatingAxis(eCollisionContactInfo* info) : m_info(info) {}
    // Continuing from a shallowest overlap found before (the triangle tests run one axis
    // search across many triangles).
    eSeparatingAxis(eCollisionContactInfo* info, float depth, const mVec3& normal)
        : m_info(info), m_depth(depth), m_normal(normal)
    {
    }

    // False when the intervals of A and B on axis are apart; the record then holds the
    // axis (normalised). Otherwise the overlap replaces the best one only when strictly
    // shallower, so among equals the earliest axis wins.
    bool Test(const mVec3& axis, const eAxisInterval& a, const eAxisInterval& b)
    {
        const float mid = (a.min + a.max) * 0.5f;
        const float half = (a.max - a.min) * 0.5f;
        return Decide(axis, (b.min - half) - mid, (b.max + half) - mid);
    }
    // The same test from the distance of B's centre beyond A's along a unit axis and the sum
    // of the two half extents on it: lo = distance − extents, hi = distance + extents.
    bool TestSpan(const mVec3& axis, float distance, float extents)
    {
        return Decide(axis, distance - extents, distance + extents);
    }

    float GetDepth() const { return m_depth; }
    const mVec3& GetNormal() const { return m_normal; }

    // Scales a computed axis to unit length and returns its former length; 0, leaving the
    // axis, when it is too short to give a direction.
    static float NormalizeComputed(mVec3* axis)
    {
        const float lengthSquared = axis->LengthSquared();
        const float length = lengthSquared == 0.0f ? 0.0f : std::sqrt(lengthSquared);
        if (length <= kDegenerateLength) {
            return 0.0f;
        }
        axis->Scale(1.0f / length);
        return length;
    }

    static eAxisInterval Sphere(const mVec3& centre, float radius, const mVec3& axis)
    {
        const float c = centre.Dot(axis);
        return {c - radius, c + radius};
    }
    static eAxisInterval Capsule(const mVec3& upper, const mVec3& lower, float radius, const mVec3& axis)
    {
        const float pu = upper.Dot(axis);
        const float pl = lower.Dot(axis);
        return {std::min(pu - radius, pl - radius), std::max(pu + radius, pl + radius)};
    }
    static eAxisInterval Box(const mOCS& frame, const mVec3& halfExtents, const mVec3& axis)
    {
        const float c = frame.origin.Dot(axis);
        const float e = halfExtents.x * std::fabs(frame.basis[0].Dot(axis)) +
                        halfExtents.y * std::fabs(frame.basis[1].Dot(axis)) +
                        halfExtents.z * std::fabs(frame.basis[2].Dot(axis));
        return {c - e, c + e};
    }

private:
    // lo: B's lowest value less A's highest; hi: B's highest less A's lowest.
    bool Decide(const mVec3& axis, float lo, float hi)
    {
        if (lo > 0.0f || hi < 0.0f) {
            if (m_info != nullptr) {
                m_info->SetSeperationAxis(axis);
            }
            return false;
        }
        const float p = -lo;
        const float q = hi;
        if (q > p) {
            Offer(p, axis);
        } else {
            mVec3 negated;
            negated.Negate(axis);
            Offer(q, negated);
        }
        return true;
    }

    void Offer(float depth, const mVec3& normal)
    {
        if (depth < m_depth) {
            m_depth = depth;
            m_normal = normal;
        }
    }

    eCollisionContactInfo* m_info;
    float m_depth = std::numeric_limits<float>::max();
    mVec3 m_normal {0.0f, 0.0f, 0.0f};
};
