// The volume and inertia of our hulls of seeded random points against a seeded Monte Carlo
// integral over the same hull: points drawn uniformly in the box of the hull's points, a
// point inside when it lies behind every face plane. Each estimate must lie within five of
// its own standard errors of our value, so that a seeded run fails only on a real fault.

#include "CrossCheckCases.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

constexpr int kMonteCarloCases = 200;
constexpr int kMonteCarloTable = 11;
constexpr int kSamples = 10000;
constexpr double kStandardErrors = 5.0;

// The face planes of the hull as (n, d) with n·p <= d inside.
std::vector<float> FacePlanes(const eConvexHullShape& hull)
{
    std::vector<float> planes;
    for (int f = 0; f < hull.GetFaceCount(); ++f) {
        const mVec3 n = hull.GetOutwardNormal(f);
        const mVec3& corner = hull.GetVertex(hull.GetFaceIndices(hull.GetFace(f))[0]);
        planes.insert(planes.end(), {n.x, n.y, n.z, n.Dot(corner)});
    }
    return planes;
}

bool Inside(const std::vector<float>& planes, const float* p)
{
    for (size_t i = 0; i < planes.size(); i += 4) {
        if (planes[i] * p[0] + planes[i + 1] * p[1] + planes[i + 2] * p[2] > planes[i + 3]) {
            return false;
        }
    }
    return true;
}

// Each estimate within five of its standard errors.
bool Integrate(const eConvexHullShape& hull, CrossCheck::CaseRandom& random, CrossCheck::MassEstimate* out)
{
    mVec3 low(FLT_MAX);
    mVec3 high(-FLT_MAX);
    for (int v = 0; v < hull.GetVertexCount(); ++v) {
        low.SetMin(hull.GetVertex(v));
        high.SetMax(hull.GetVertex(v));
    }
    const std::vector<float> planes = FacePlanes(hull);
    int hits = 0;
    double sums[3] = {0.0, 0.0, 0.0};
    double squareSums[3] = {0.0, 0.0, 0.0};
    for (int s = 0; s < kSamples; ++s) {
        const float p[3] = {random.Uniform(low.x, high.x), random.Uniform(low.y, high.y), random.Uniform(low.z, high.z)};
        if (!Inside(planes, p)) {
            continue;
        }
        ++hits;
        for (int axis = 0; axis < 3; ++axis) {
            const double a = p[(axis + 1) % 3];
            const double b = p[(axis + 2) % 3];
            const double r2 = a * a + b * b;
            sums[axis] += r2;
            squareSums[axis] += r2 * r2;
        }
    }
    const double box = double(high.x - low.x) * double(high.y - low.y) * double(high.z - low.z);
    const double share = double(hits) / kSamples;
    out->volume = {box * share, kStandardErrors * box * std::sqrt(share * (1.0 - share) / kSamples)};
    for (int axis = 0; axis < 3; ++axis) {
        const double mean = sums[axis] / hits;
        const double variance = squareSums[axis] / hits - mean * mean;
        out->inertia[axis] = {mean, kStandardErrors * std::sqrt(variance / hits)};
    }
    return hits > 0;
}

TEST(MonteCarloCrossCheck, HullVolumeAndInertiaAgreeWithAMonteCarloIntegral)
{
    CrossCheck::CheckHullMasses("Monte Carlo hull volume and inertia", kMonteCarloTable, kMonteCarloCases,
        [](const CrossCheck::Solid& solid, CrossCheck::CaseRandom& random, CrossCheck::MassEstimate* out) {
            return Integrate(solid.GetHull(), random, out);
        });
}

} // namespace
