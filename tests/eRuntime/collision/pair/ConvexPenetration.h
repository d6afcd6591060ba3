#pragma once

// GJK then EPA on a pair, as the generic convex test runs them: whether the shapes overlap
// and, when they do, the normal (from the first shape to the second) and depth of the
// shallowest way out. Shared by the convex tests, the comparison with libccd and the
// convex benchmark.

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/shape/eShape.h"

struct ConvexPenetration {
    bool overlap = false;
    mVec3 normal {0.0f, 0.0f, 0.0f};
    float depth = 0.0f;

    ConvexPenetration(const eShape& a, const eShape& b, const mOCS& frameA, const mOCS& frameB)
    {
        mVec3 simplex[4];
        int count = 0;
        overlap = eCollision::GJK(&a, &b, frameA, frameB, false, eCollision::kConvexIterations, simplex, nullptr,
            &count, nullptr);
        if (overlap) {
            eCollision::EPA(&a, &b, frameA, frameB, simplex, &normal, &depth, eCollision::kConvexIterations, 0,
                nullptr, nullptr);
        }
    }
};
