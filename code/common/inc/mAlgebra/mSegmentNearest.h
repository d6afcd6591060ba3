#pragma once

// mSegmentNearest: the points of one segment nearest others, its direction and length
// worked out once for them all. A plain value on the caller's stack; any thread may use
// its own.

#include "mAlgebra/mVec3.h"

class mSegmentNearest {
public:
    // The segment from `from` to `to`; a point when they coincide.
    mSegmentNearest(const mVec3& from, const mVec3& to) : m_from(from), m_to(to)
    {
        m_direction.Sub(to, from);
        m_length = m_direction.Normalize();
    }

    // The point of the segment nearest p. True when it lies strictly inside the segment,
    // false when it is an end (`from` for a point).
    bool Find(const mVec3& p, mVec3* out) const
    {
        mVec3 offset;
        offset.Sub(p, m_from);
        const float along = m_direction.Dot(offset);
        if (along <= 0.0f) {
            *out = m_from;
            return false;
        }
        if (along >= m_length) {
            *out = m_to;
            return false;
        }
        out->AddScaled(m_from, m_direction, along);
        return true;
    }

    mVec3 To(const mVec3& p) const
    {
        mVec3 nearest;
        Find(p, &nearest);
        return nearest;
    }

private:
    mVec3 m_from;
    mVec3 m_to;
    mVec3 m_direction; // unit, or zero for a point
    float m_length;
};
