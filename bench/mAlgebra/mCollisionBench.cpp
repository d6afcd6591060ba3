// Ray casts and sweeps of the math library over 1M pre-generated random cases
// (seeded, the same cases in every run): ray–triangle, against a plain Möller–Trumbore
// written here as the peer; ray–box; a sphere swept against a triangle; a capsule
// swept against a capsule. Each reports cases per second.

#include "mAlgebra/mBox.h"
#include "mAlgebra/mCapsule.h"
#include "mAlgebra/mCollideHit.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"
#include "mAlgebra/mTriangle.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// This is 1,048,576 cases. The same constant sizes each table, bounds each pass and divides the
// hit count, so a change to it keeps the percentages right but alters the memory each benchmark
// holds.
constexpr int kCases = 1 << 20;

// The whole state is the engine, so each draw depends on the number of draws before it. Adding,
// removing or moving a draw in a set-up loop changes the cases that follow, and timings from
// before and after no longer compare.
class CaseRandom {
public:
    explicit CaseRandom(unsigned seed) : m_engine(seed) {}

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_engine); }
    // The result is spread evenly over a cube, not a ball: with range 3 its length can reach 3 *
    // sqrt(3), about 5.2.
    mVec3 Vector(float range) { return mVec3(Uniform(-range, range), Uniform(-range, range), Uniform(-range, range)); }

    // A unit direction from origin toward a point near the triangle, so that about
    // half of the cases hit.
    mVec3 TowardTriangle(const mVec3& origin, const mVec3* corners)
    {
        mVec3 target;
        // The three weights are drawn independently and need not sum to one, which lets the target
        // fall outside the triangle and off its plane. Weights of 0.5 each sum to 1.5, a point one
        // and a half times as far from the world origin as the centroid.
        target.AddScaled(corners[0], Uniform(-0.4f, 1.0f), corners[1], Uniform(-0.4f, 1.0f), corners[2], Uniform(-0.4f, 1.0f));
        mVec3 direction;
        direction.Sub(target, origin);
        // A unit direction makes distances along the ray or sweep comparable with the length that
        // is passed beside it.
        direction.Normalize();
        return direction;
    }

    mTriangle Triangle()
    {
        const mVec3 corners[3] = { Vector(1.0f), Vector(1.0f), Vector(1.0f) };
        mTriangle tri(corners, mTriangle::mTriFlag_All);
        // The plane is set from the same corners in the same order as the triangle, so that both
        // describe one face with one winding.
        tri.plane.Set(corners[0], corners[1], corners[2]);
        return tri;
    }

private:
    std::mt19937 m_engine;
};

// Case i is rays[i] against triangles[i]. Both ray–triangle benchmarks build this set from the
// same fixed seed, so they are timed on identical geometry.
struct RayTriangleCases {
    std::vector<mRay> rays;
    std::vector<mTriangle> triangles;

    RayTriangleCases()
    {
        CaseRandom random(101);
        rays.reserve(kCases);
        triangles.reserve(kCases);
        for (int i = 0; i < kCases; ++i) {
            // The triangle has to be drawn before its ray, which is aimed at the corners of the
            // entry just added.
            triangles.push_back(random.Triangle());
            const mVec3 origin = random.Vector(3.0f);
            // Length 10 never cuts a hit short: origin and triangle differ by at most 3 + 1 = 4 on
            // each axis, so no point of the triangle is farther than sqrt(48), about 6.9.
            rays.emplace_back(origin, random.TowardTriangle(origin, triangles.back().v), 10.0f);
        }
    }
};

// The peer: the textbook one-sided Möller–Trumbore on packed floats.
struct Vec {
    float x, y, z;
};

inline Vec Sub(const Vec& a, const Vec& b) { return { a.x - b.x, a.y - b.y, a.z - b.z }; }
// Right-handed: (1,0,0) with (0,1,0) gives (0,0,1). The sign matters, because it decides which
// face of a triangle the one-sided test accepts.
inline Vec Cross(const Vec& a, const Vec& b) { return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x }; }
inline float Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct PlainRay {
    Vec origin;
    Vec direction;
    float length;
};

struct PlainTriangle {
    Vec v0, v1, v2;
};

// Solves origin + t * direction = v0 + u * e1 + v * e2 by Cramer's rule, leaving as soon as one
// unknown is out of range. For v0 (0,0,0), v1 (1,0,0), v2 (0,1,0), origin (0.25,0.25,1) and
// direction (0,0,-1): p is (1,0,0), det 1, u 0.25, q (0,1,-0.25), v 0.25 and t 1. The outputs are
// written on a hit alone.
bool MollerTrumbore(const PlainRay& ray, const PlainTriangle& tri, float* outT, float* outU, float* outV)
{
    const Vec e1 = Sub(tri.v1, tri.v0);
    const Vec e2 = Sub(tri.v2, tri.v0);
    const Vec p = Cross(ray.direction, e2);
    const float det = Dot(e1, p);
    // The determinant is minus the direction dotted with e1 x e2: positive when the ray meets the
    // front, negative from behind, near zero when parallel. One comparison rejects the last two
    // and keeps the division below away from zero.
    if (det < 1e-5f) {
        return false;
    }
    const float invDet = 1.0f / det;
    const Vec s = Sub(ray.origin, tri.v0);
    const float u = Dot(s, p) * invDet;
    if (u < 0.0f || u > 1.0f) {
        return false;
    }
    const Vec q = Cross(s, e1);
    const float v = Dot(ray.direction, q) * invDet;
    // No separate test for v above 1 is needed: u is already known to be at least 0, so such a v
    // fails the sum.
    if (v < 0.0f || u + v > 1.0f) {
        return false;
    }
    const float t = Dot(e2, q) * invDet;
    // Rejects planes behind the origin and those beyond the ray's end; t is a distance because the
    // benchmark passes unit directions.
    if (t < 0.0f || t > ray.length) {
        return false;
    }
    *outT = t;
    *outU = u;
    *outV = v;
    return true;
}

Vec Plain(const mVec3& v) { return { v.x, v.y, v.z }; }

void RayTriangle_mAlgebra(benchmark::State& state)
{
    const RayTriangleCases cases;
    int hits = 0;
    for (auto _ : state) {
        // Reset on each pass, so after the loop it holds the hits of one pass and can be divided
        // by kCases alone.
        hits = 0;
        for (int i = 0; i < kCases; ++i) {
            mRayTriHit hit;
            hits += cases.rays[i].Intersect(&cases.triangles[i], 1, false, &hit) ? 1 : 0;
            // Makes the compiler treat the result as used; without it the work of filling the hit
            // could be dropped from the timing.
            benchmark::DoNotOptimize(hit);
        }
        benchmark::DoNotOptimize(hits);
    }
    // One iteration is a full pass over the table, so the item count is scaled by kCases to make
    // the rate cases per second, not passes.
    state.SetItemsProcessed(state.iterations() * kCases);
    state.counters["hit%"] = 100.0 * hits / kCases;
}

void RayTriangle_MollerTrumbore(benchmark::State& state)
{
    std::vector<PlainRay> rays;
    std::vector<PlainTriangle> triangles;
    {
        // The inner scope frees the library's own rays and triangles before timing starts; the
        // loop then reads just the packed copies.
        const RayTriangleCases cases;
        rays.reserve(kCases);
        triangles.reserve(kCases);
        for (int i = 0; i < kCases; ++i) {
            rays.push_back({ Plain(cases.rays[i].origin), Plain(cases.rays[i].direction), cases.rays[i].length });
            const mTriangle& tri = cases.triangles[i];
            triangles.push_back({ Plain(tri.v[0]), Plain(tri.v[1]), Plain(tri.v[2]) });
        }
    }
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < kCases; ++i) {
            // A miss leaves them unwritten.
            float t = 0.0f;
            float u = 0.0f;
            float v = 0.0f;
            hits += MollerTrumbore(rays[i], triangles[i], &t, &u, &v) ? 1 : 0;
            benchmark::DoNotOptimize(t);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kCases);
    // Should agree closely with the library's row; a gap would mean the two tests do not answer
    // the same question.
    state.counters["hit%"] = 100.0 * hits / kCases;
}

void RayBox_mAlgebra(benchmark::State& state)
{
    CaseRandom random(202);
    std::vector<mRay> rays;
    std::vector<mBox> boxes;
    rays.reserve(kCases);
    boxes.reserve(kCases);
    for (int i = 0; i < kCases; ++i) {
        const mVec3 centre = random.Vector(1.0f);
        // Half extents are at least 0.1, so lo stays below hi on each axis and no box is flat.
        const mVec3 half(random.Uniform(0.1f, 1.0f), random.Uniform(0.1f, 1.0f), random.Uniform(0.1f, 1.0f));
        mVec3 lo;
        mVec3 hi;
        lo.Sub(centre, half);
        hi.Add(centre, half);
        boxes.emplace_back(lo, hi);
        const mVec3 origin = random.Vector(4.0f);
        // These three points lie on one line, the box's diagonal. That is enough here, since they
        // serve only as points to mix into a target.
        const mVec3 corners[3] = { lo, hi, centre };
        rays.emplace_back(origin, random.TowardTriangle(origin, corners), random.Uniform(1.0f, 8.0f));
    }
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < kCases; ++i) {
            mRayVolHit hit;
            bool inside;
            hits += rays[i].Intersect(boxes[i], &hit, &inside) ? 1 : 0;
            benchmark::DoNotOptimize(hit);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kCases);
    state.counters["hit%"] = 100.0 * hits / kCases;
}

void SphereTriangleSweep_mAlgebra(benchmark::State& state)
{
    CaseRandom random(303);
    std::vector<mSphere> spheres;
    std::vector<mCollideInfo> sweeps;
    std::vector<mTriangle> triangles;
    spheres.reserve(kCases);
    sweeps.reserve(kCases);
    triangles.reserve(kCases);
    for (int i = 0; i < kCases; ++i) {
        triangles.push_back(random.Triangle());
        const mVec3 start = random.Vector(3.0f);
        spheres.emplace_back(start, random.Uniform(0.05f, 0.5f));
        // The sweep starts at the sphere's own centre and is aimed from there. Lengths from 1 to 8
        // let some sweeps stop before they reach the triangle.
        sweeps.emplace_back(start, random.TowardTriangle(start, triangles.back().v), random.Uniform(1.0f, 8.0f));
    }
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < kCases; ++i) {
            mCollideHit hit;
            mTriangle::mTriColPos where;
            hits += spheres[i].Collide(sweeps[i], triangles[i], &hit, &where) ? 1 : 0;
            benchmark::DoNotOptimize(hit);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kCases);
    state.counters["hit%"] = 100.0 * hits / kCases;
}

void CapsuleCapsuleSweep_mAlgebra(benchmark::State& state)
{
    CaseRandom random(404);
    std::vector<mCapsule> moving;
    std::vector<mCollideInfo> sweeps;
    std::vector<mCapsule> others;
    moving.reserve(kCases);
    sweeps.reserve(kCases);
    others.reserve(kCases);
    for (int i = 0; i < kCases; ++i) {
        const mVec3 a = random.Vector(3.0f);
        mVec3 b;
        // The second end lies within 0.6 of the first on each axis, so the segment is at most
        // about 1.04 long.
        b.Add(a, random.Vector(0.6f));
        moving.emplace_back(a, b, random.Uniform(0.1f, 0.5f));
        const mVec3 otherA = random.Vector(1.0f);
        mVec3 otherB;
        otherB.Add(otherA, random.Vector(0.6f));
        others.emplace_back(otherA, otherB, random.Uniform(0.1f, 0.5f));
        // The other capsule has just two end points, so the first is repeated to fill the three
        // places; the target is then a mix of its two ends.
        const mVec3 corners[3] = { otherA, otherB, otherA };
        // The path is given from end a of the moving capsule, not from its middle, and the aim is
        // taken from that same point.
        sweeps.emplace_back(a, random.TowardTriangle(a, corners), random.Uniform(1.0f, 8.0f));
    }
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < kCases; ++i) {
            mCollideHit hit;
            hits += moving[i].Collide(sweeps[i], others[i], &hit) ? 1 : 0;
            benchmark::DoNotOptimize(hit);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kCases);
    state.counters["hit%"] = 100.0 * hits / kCases;
}

// Medians of five runs, as in mAlgebraBench.cpp.
BENCHMARK(RayTriangle_mAlgebra)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(RayTriangle_MollerTrumbore)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(RayBox_mAlgebra)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(SphereTriangleSweep_mAlgebra)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(CapsuleCapsuleSweep_mAlgebra)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace
