#pragma once

// The seeded random cases every cross-check draws from: convex solids of random size (box,
// hull of random points, sphere, capsule), random frames, pairs placed to overlap, and the
// report of what was checked. Each case draws from its own generator seeded by the case's
// seed, so a case that disagrees is reproduced from the seed it prints alone.

#include "collision/shape/HullBuilder.h"

#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "mAlgebra/mBasis.h"
#include "mAlgebra/mOCS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace CrossCheck {

// Draws of one case.
class CaseRandom {
public:
    explicit CaseRandom(uint32_t seed) : m_engine(seed) {}

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_engine); }
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_engine); }

    mVec3 InBox(const mVec3& half)
    {
        return mVec3(Uniform(-half.x, half.x), Uniform(-half.y, half.y), Uniform(-half.z, half.z));
    }

    // Uniform on the unit sphere, by rejection from the cube.
    mVec3 Direction()
    {
        mVec3 d;
        do {
            d = InBox(mVec3(1.0f));
        } while (d.LengthSquared() < 0.01f || d.LengthSquared() > 1.0f);
        d.Normalize();
        return d;
    }

    mBasis Turn()
    {
        mBasis basis;
        basis.SetAxisAngle(Direction(), Uniform(0.0f, 360.0f));
        return basis;
    }

    mBasis TurnAboutZ()
    {
        mBasis basis;
        basis.SetAxisAngle(mVec3::ZAxis(), Uniform(0.0f, 360.0f));
        return basis;
    }

    mOCS Frame(float reach)
    {
        mVec3 origin;
        origin.Scale(Direction(), Uniform(0.0f, reach));
        return mOCS(origin, Turn());
    }

private:
    std::mt19937 m_engine;
};

inline std::string Describe(const mVec3& v)
{
    std::ostringstream out;
    out.precision(9);
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

inline std::string Describe(const mOCS& frame)
{
    return "origin " + Describe(frame.origin) + " rows " + Describe(frame.basis[0]) + " " +
           Describe(frame.basis[1]) + " " + Describe(frame.basis[2]);
}

enum class SolidKind { Box, Hull, Sphere, Capsule };

inline const char* Name(SolidKind kind)
{
    switch (kind) {
    case SolidKind::Box:
        return "box";
    case SolidKind::Hull:
        return "hull";
    case SolidKind::Sphere:
        return "sphere";
    case SolidKind::Capsule:
        return "capsule";
    }
    return "";
}

// One of our convex shapes of random size, with the numbers it was made from.
class Solid {
public:
    Solid(SolidKind kind, CaseRandom& random) : m_kind(kind)
    {
        switch (kind) {
        case SolidKind::Box:
            m_size = mVec3(random.Uniform(0.2f, 0.9f), random.Uniform(0.2f, 0.9f), random.Uniform(0.2f, 0.9f));
            m_box.SetHalfExtents(m_size);
            break;
        case SolidKind::Hull: {
            m_size = mVec3(random.Uniform(0.3f, 0.9f), random.Uniform(0.3f, 0.9f), random.Uniform(0.3f, 0.9f));
            // Drawn again until in general position: where four points lie within the
            // builder's tolerance of one plane its faces are ill-defined.
            HullBuilder::Tables tables;
            do {
                m_points.clear();
                const int count = random.Between(8, 20);
                for (int i = 0; i < count; ++i) {
                    m_points.push_back(random.InBox(m_size));
                }
                tables = HullBuilder::Build(m_points);
            } while (!IsClosedTriangleHull(tables));
            m_made = HullBuilder::Make(tables, &m_hull);
            break;
        }
        case SolidKind::Sphere:
            m_size = mVec3(random.Uniform(0.2f, 0.8f), 0.0f, 0.0f);
            m_sphere.SetRadius(m_size.x);
            break;
        case SolidKind::Capsule:
            m_size = mVec3(random.Uniform(0.15f, 0.5f), random.Uniform(0.1f, 0.7f), 0.0f);
            m_capsule.SetSize(m_size.x, m_size.y);
            break;
        }
    }
    Solid(const Solid&) = delete;
    Solid& operator=(const Solid&) = delete;

    SolidKind GetKind() const { return m_kind; }
    // False only for a hull whose points the builder could not make into one.
    bool IsMade() const { return m_made; }
    const eShape& GetShape() const
    {
        switch (m_kind) {
        case SolidKind::Box:
            return m_box;
        case SolidKind::Hull:
            return m_hull;
        case SolidKind::Sphere:
            return m_sphere;
        case SolidKind::Capsule:
            return m_capsule;
        }
        return m_box;
    }
    const eBoxShape& GetBox() const { return m_box; }
    const eConvexHullShape& GetHull() const { return m_hull; }
    const eSphereShape& GetSphere() const { return m_sphere; }
    const eCapsuleShape& GetCapsule() const { return m_capsule; }
    // The points a hull was drawn as, before the hull was taken.
    const std::vector<mVec3>& GetPoints() const { return m_points; }
    // The furthest any point of the solid lies from its origin.
    float GetReach() const
    {
        switch (m_kind) {
        case SolidKind::Box:
        case SolidKind::Hull:
            return m_size.Length();
        case SolidKind::Sphere:
            return m_size.x;
        case SolidKind::Capsule:
            return m_size.x + m_size.y;
        }
        return 0.0f;
    }

    std::string Describe() const
    {
        std::ostringstream out;
        out.precision(9);
        switch (m_kind) {
        case SolidKind::Box:
            out << "box half extents " << CrossCheck::Describe(m_size);
            break;
        case SolidKind::Hull:
            out << "hull of " << m_points.size() << " points";
            for (const mVec3& p : m_points) {
                out << " " << CrossCheck::Describe(p);
            }
            break;
        case SolidKind::Sphere:
            out << "sphere radius " << m_size.x;
            break;
        case SolidKind::Capsule:
            out << "capsule radius " << m_size.x << " half height " << m_size.y;
            break;
        }
        return out.str();
    }

private:
    // Every face a triangle and every edge run once each way.
    static bool IsClosedTriangleHull(const HullBuilder::Tables& tables)
    {
        if (std::any_of(tables.faceSizes.begin(), tables.faceSizes.end(), [](uint8_t size) { return size != 3; })) {
            return false;
        }
        std::set<std::pair<int, int>> runs;
        for (size_t f = 0; f < tables.faceIndices.size(); f += 3) {
            for (size_t k = 0; k < 3; ++k) {
                if (!runs.insert({tables.faceIndices[f + k], tables.faceIndices[f + (k + 1) % 3]}).second) {
                    return false;
                }
            }
        }
        return std::all_of(runs.begin(), runs.end(), [&](const auto& run) {
            return runs.count({run.second, run.first}) == 1;
        });
    }

    SolidKind m_kind;
    mVec3 m_size {0.0f, 0.0f, 0.0f}; // half extents; radius (and half height) in x (and y)
    std::vector<mVec3> m_points;
    bool m_made = true;
    eBoxShape m_box {nullptr};
    eConvexHullShape m_hull {nullptr};
    eSphereShape m_sphere {nullptr};
    eCapsuleShape m_capsule {nullptr};
};

// Two solids of the given kinds, A turned at random about the origin and B turned at random
// with its origin within most of their joint reach, so that most pairs overlap and a few
// graze or miss.
struct PairCase {
    PairCase(uint32_t caseSeed, SolidKind kindA, SolidKind kindB)
        : seed(caseSeed), random(caseSeed), a(kindA, random), b(kindB, random)
    {
        frameA = mOCS(mVec3::Zero(), random.Turn());
        frameB = random.Frame(0.8f * (a.GetReach() + b.GetReach()));
    }

    std::string Describe() const
    {
        return "seed " + std::to_string(seed) + ": A " + a.Describe() + " at " + CrossCheck::Describe(frameA) +
               "; B " + b.Describe() + " at " + CrossCheck::Describe(frameB);
    }

    uint32_t seed;
    CaseRandom random; // the case's generator, for draws after the solids and frames
    Solid a;
    Solid b;
    mOCS frameA;
    mOCS frameB;
};

// The kinds of a pair of solids.
struct PairKinds {
    SolidKind a;
    SolidKind b;
};

inline std::string Name(const PairKinds& kinds)
{
    return std::string(Name(kinds.a)) + "-" + Name(kinds.b);
}

// A value found by another route, and how far ours may lie from it.
struct Estimate {
    double value = 0.0;
    double tolerance = 0.0;
};

// A hull's volume and inertia diagonal (per unit mass, about the origin) by another route.
struct MassEstimate {
    Estimate volume;
    Estimate inertia[3];
};

// The first seed of each table of cases, so that no two tables share a case.
constexpr uint32_t SeedBase(int table)
{
    return 1000u * static_cast<uint32_t>(table + 1);
}

// The count of cases checked under kind, as a property of the test and a line on stdout,
// with notes on the cases left out and why.
inline void ReportChecked(const std::string& kind, int checked, const std::string& notes = "")
{
    ::testing::Test::RecordProperty(kind + " checked", checked);
    std::cout << "[ crosscheck ] " << kind << ": " << checked << " cases checked" << (notes.empty() ? "" : "; ")
              << notes << std::endl;
}

// Our volume and inertia of count seeded random hulls of a table against estimate(solid,
// the case's generator, &estimate), false where it cannot answer; reported under kind.
template <class EstimateMass>
void CheckHullMasses(const std::string& kind, int table, int count, EstimateMass&& estimate)
{
    for (int i = 0; i < count; ++i) {
        const uint32_t seed = SeedBase(table) + uint32_t(i);
        CaseRandom random(seed);
        const Solid solid(SolidKind::Hull, random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + solid.Describe());
        ASSERT_TRUE(solid.IsMade());
        MassEstimate theirs;
        ASSERT_TRUE(estimate(solid, random, &theirs));
        const eConvexHullShape& hull = solid.GetHull();
        EXPECT_NEAR(hull.GetVolume(), theirs.volume.value, theirs.volume.tolerance);
        mVec3 ours;
        hull.GetInertialTensor(1.0f, &ours);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(ours[axis], theirs.inertia[axis].value, theirs.inertia[axis].tolerance) << "axis " << axis;
        }
    }
    ReportChecked(kind, count);
}

} // namespace CrossCheck
