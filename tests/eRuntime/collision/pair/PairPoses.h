#pragma once

// Seeded poses of two primitive shapes, shared by the pair tests, the comparison with ODE
// and the narrow-phase benchmark, so that all three look at the same cases. Drawn from the
// shared generator cRand, reseeded for each table (main thread only).

#include "cFoundation/system/cRandom.h"
#include "mAlgebra/mBasis.h"
#include "mAlgebra/mOCS.h"

#include <cstdint>
#include <vector>

namespace PairPoses {

struct Pose {
    mOCS a;
    mOCS b;
};

inline float Uniform(float lo, float hi)
{
    return lo + (hi - lo) * cRandUnit();
}

inline mVec3 UnitDirection()
{
    mVec3 dir;
    do {
        dir.Set(Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f), Uniform(-1.0f, 1.0f));
    } while (dir.LengthSquared() < 0.01f || dir.LengthSquared() > 1.0f);
    dir.Normalize();
    return dir;
}

inline mBasis TurnedBasis()
{
    mBasis basis;
    basis.SetAxisAngle(UnitDirection(), Uniform(0.0f, 360.0f));
    return basis;
}

inline mBasis TurnedAboutZ(float degrees)
{
    mBasis basis;
    basis.SetAxisAngle(mVec3::ZAxis(), degrees);
    return basis;
}

// A at the origin and B at a distance below reach in any direction, both turned at random.
inline std::vector<Pose> Scattered(uint32_t seed, int count, float reach)
{
    cSetRandomSeed(seed, 0);
    std::vector<Pose> poses;
    for (int i = 0; i < count; ++i) {
        Pose pose;
        pose.a = mOCS(mVec3::Zero(), TurnedBasis());
        mVec3 offset;
        offset.Scale(UnitDirection(), Uniform(0.0f, reach));
        pose.b = mOCS(offset, TurnedBasis());
        poses.push_back(pose);
    }
    return poses;
}

// A axis-aligned at the origin; B upright with its bottom face sunk by depth into A's top face
// at height top, turned about z, its centre shifted by at most slack across the face.
inline std::vector<Pose> FaceOn(uint32_t seed, int count, float top, float halfHeightB, float slack, float depth)
{
    cSetRandomSeed(seed, 0);
    std::vector<Pose> poses;
    for (int i = 0; i < count; ++i) {
        Pose pose;
        pose.a = mOCS::Identity();
        const mVec3 centre(Uniform(-slack, slack), Uniform(-slack, slack), top + halfHeightB - depth);
        pose.b = mOCS(centre, TurnedAboutZ(Uniform(0.0f, 360.0f)));
        poses.push_back(pose);
    }
    return poses;
}

// A axis-aligned at the origin; B a capsule lying flat (its axis horizontal) with its lowest
// line sunk by depth into A's top face at height top, turned about z, shifted by at most slack.
inline std::vector<Pose> LyingOn(uint32_t seed, int count, float top, float radiusB, float slack, float depth)
{
    cSetRandomSeed(seed, 0);
    std::vector<Pose> poses;
    const mBasis lying(mVec3(0.0f, 0.0f, 1.0f), mVec3(0.0f, 1.0f, 0.0f), mVec3(-1.0f, 0.0f, 0.0f));
    for (int i = 0; i < count; ++i) {
        Pose pose;
        pose.a = mOCS::Identity();
        const mVec3 centre(Uniform(-slack, slack), Uniform(-slack, slack), top + radiusB - depth);
        mBasis turned;
        turned.Xform(lying, TurnedAboutZ(Uniform(0.0f, 360.0f)));
        pose.b = mOCS(centre, turned);
        poses.push_back(pose);
    }
    return poses;
}

} // namespace PairPoses
