#pragma once

// Seeded pairs of convex shapes, a box and two random hulls, for the convex benchmark: every
// row of a table looks at the same poses. The hulls are drawn from the shared generator
// cRand (main thread only).

#include "collision/pair/PairPoses.h"
#include "collision/shape/HullBuilder.h"

#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"

#include <vector>

namespace ConvexPairs {

enum class Kind { BoxBox, BoxHull, HullHull };
constexpr Kind kKinds[] = {Kind::BoxBox, Kind::BoxHull, Kind::HullHull};

inline const char* Name(Kind kind)
{
    switch (kind) {
    case Kind::BoxBox:
        return "box-box";
    case Kind::BoxHull:
        return "box-hull";
    case Kind::HullHull:
        return "hull-hull";
    }
    return "";
}

struct Pair {
    const eShape* a;
    const eShape* b;
    std::vector<PairPoses::Pose> poses;
};

constexpr int kHullPoints = 24;
constexpr float kReach = 1.0f; // most poses overlap, some graze, a few miss

class Shapes {
public:
    Shapes()
    {
        box.SetHalfExtents(mVec3(0.6f, 0.5f, 0.4f));
        cSetRandomSeed(31, 0);
        HullBuilder::Make(HullBuilder::RandomPoints(kHullPoints, mVec3(0.7f, 0.6f, 0.5f)), &hullA);
        HullBuilder::Make(HullBuilder::RandomPoints(kHullPoints, mVec3(0.5f, 0.7f, 0.6f)), &hullB);
    }

    Pair Make(Kind kind, int count) const
    {
        switch (kind) {
        case Kind::BoxBox:
            return {&box, &box, PairPoses::Scattered(41, count, kReach)};
        case Kind::BoxHull:
            return {&box, &hullA, PairPoses::Scattered(42, count, kReach)};
        case Kind::HullHull:
            return {&hullA, &hullB, PairPoses::Scattered(43, count, kReach)};
        }
        return {};
    }

    eBoxShape box {nullptr};
    eConvexHullShape hullA {nullptr};
    eConvexHullShape hullB {nullptr};
};

} // namespace ConvexPairs
