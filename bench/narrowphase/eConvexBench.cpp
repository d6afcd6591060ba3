// Penetration of convex pairs, box against hull and hull against hull (and box against
// box), on the same seeded poses: our GJK and EPA, libccd's GJK with EPA and its MPR, and
// Bullet's GJK pair detector with its GJK–EPA penetration solver. Each side is asked for
// the depth and normal of every pose of a table in turn, its shapes and placements built
// beforehand; "overlaps" is the share of poses each side finds overlapping, so a set of rows
// compares like with like. Our generic pair test, which also builds the contacts, runs as a
// row of its own. The time ratio of our penetration row to each peer's is the figure.

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionContactInfo.h"

#include "ConvexPairs.h"
#include "collision/pair/ConvexPenetration.h"
#include "crosscheck/BulletPlacement.h"
#include "crosscheck/CcdPlacement.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kPoses = 256;

using ConvexPairs::Kind;

const ConvexPairs::Shapes& Shapes()
{
    static const ConvexPairs::Shapes shapes;
    return shapes;
}

// Runs one side over the poses; penetrate(pose index) answers whether it overlapped.
template <class Penetrate>
void Run(benchmark::State& state, size_t count, Penetrate penetrate)
{
    int64_t overlaps = 0;
    size_t next = 0;
    for (auto _ : state) {
        overlaps += penetrate(next) ? 1 : 0;
        next = (next + 1) % count;
    }
    state.counters["overlaps"] = benchmark::Counter(double(overlaps), benchmark::Counter::kAvgIterations);
}

void OursPenetration(benchmark::State& state, Kind kind)
{
    const ConvexPairs::Pair pair = Shapes().Make(kind, kPoses);
    Run(state, pair.poses.size(), [&](size_t i) {
        const PairPoses::Pose& pose = pair.poses[i];
        const ConvexPenetration penetration(*pair.a, *pair.b, pose.a, pose.b);
        benchmark::DoNotOptimize(penetration);
        return penetration.overlap;
    });
}

void OursCollide(benchmark::State& state, Kind kind)
{
    const ConvexPairs::Pair pair = Shapes().Make(kind, kPoses);
    Run(state, pair.poses.size(), [&](size_t i) {
        eCollisionContactInfo info;
        const bool touched =
            eCollision::GenericConvexCollide(pair.b, pair.a, pair.poses[i].b, pair.poses[i].a, &info);
        benchmark::DoNotOptimize(info);
        return touched;
    });
}

template <class Method>
void Ccd(benchmark::State& state, Kind kind, Method method)
{
    const ConvexPairs::Pair pair = Shapes().Make(kind, kPoses);
    std::vector<std::pair<CcdObject, CcdObject>> objects;
    for (const PairPoses::Pose& pose : pair.poses) {
        objects.push_back({{pair.a, pose.a}, {pair.b, pose.b}});
    }
    ccd_t ccd = CcdSettings();
    ccd.max_iterations = eCollision::kConvexIterations;
    Run(state, objects.size(), [&](size_t i) {
        ccd_real_t depth = 0.0;
        ccd_vec3_t direction;
        ccd_vec3_t position;
        const bool overlap = method(&objects[i].first, &objects[i].second, &ccd, &depth, &direction, &position) == 0;
        benchmark::DoNotOptimize(direction);
        return overlap;
    });
}

void CcdGjk(benchmark::State& state, Kind kind)
{
    Ccd(state, kind, ccdGJKPenetration);
}

void CcdMpr(benchmark::State& state, Kind kind)
{
    Ccd(state, kind, ccdMPRPenetration);
}

// The Bullet form of one of the table's shapes, a box or a hull.
std::unique_ptr<btConvexShape> ToBulletShape(const eShape* shape)
{
    const ConvexPairs::Shapes& shapes = Shapes();
    if (shape == &shapes.box) {
        return ToBulletShape(shapes.box);
    }
    return ToBulletShape(*static_cast<const eConvexHullShape*>(shape));
}

void Bullet(benchmark::State& state, Kind kind)
{
    const ConvexPairs::Pair pair = Shapes().Make(kind, kPoses);
    const std::unique_ptr<btConvexShape> a = ToBulletShape(pair.a);
    const std::unique_ptr<btConvexShape> b = ToBulletShape(pair.b);
    std::vector<btDiscreteCollisionDetectorInterface::ClosestPointInput> inputs;
    for (const PairPoses::Pose& pose : pair.poses) {
        inputs.emplace_back();
        inputs.back().m_transformA = ToBullet(pose.a);
        inputs.back().m_transformB = ToBullet(pose.b);
    }
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector detector(a.get(), b.get(), &simplex, &epa);
    Run(state, inputs.size(), [&](size_t i) {
        btPointCollector result;
        detector.getClosestPoints(inputs[i], result, nullptr);
        benchmark::DoNotOptimize(result.m_normalOnBInWorld);
        return result.m_hasResult && result.m_distance < 0.0f;
    });
}

} // namespace

BENCHMARK_CAPTURE(OursPenetration, BoxBox, Kind::BoxBox);
BENCHMARK_CAPTURE(CcdGjk, BoxBox, Kind::BoxBox);
BENCHMARK_CAPTURE(CcdMpr, BoxBox, Kind::BoxBox);
BENCHMARK_CAPTURE(Bullet, BoxBox, Kind::BoxBox);
BENCHMARK_CAPTURE(OursCollide, BoxBox, Kind::BoxBox);
BENCHMARK_CAPTURE(OursPenetration, BoxHull, Kind::BoxHull);
BENCHMARK_CAPTURE(CcdGjk, BoxHull, Kind::BoxHull);
BENCHMARK_CAPTURE(CcdMpr, BoxHull, Kind::BoxHull);
BENCHMARK_CAPTURE(Bullet, BoxHull, Kind::BoxHull);
BENCHMARK_CAPTURE(OursCollide, BoxHull, Kind::BoxHull);
BENCHMARK_CAPTURE(OursPenetration, HullHull, Kind::HullHull);
BENCHMARK_CAPTURE(CcdGjk, HullHull, Kind::HullHull);
BENCHMARK_CAPTURE(CcdMpr, HullHull, Kind::HullHull);
BENCHMARK_CAPTURE(Bullet, HullHull, Kind::HullHull);
BENCHMARK_CAPTURE(OursCollide, HullHull, Kind::HullHull);
