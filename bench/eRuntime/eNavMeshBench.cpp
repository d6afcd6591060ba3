// Navigation queries against Recast/Detour on the shared floor (shared/NavMeshFloor.h: 40
// of our meshes against one Detour tile, query pairs within 3 m, half of them across a
// border between two meshes). Three queries: the polygon under a point
// (FindNavMeshFromPoint against findNearestPoly) and a clamped move (ClampMovement against
// moveAlongSurface) over all pairs, and one steering step toward the goal (FindPath
// against findPath and a two-point findStraightPath) over the pairs across a border only:
// inside one mesh our step reads the connection map, a table look-up with nothing to
// search, so that row has no peer. Each row reports its time per query; the ratio of a
// pair of rows is the figure to watch.

#include "shared/NavMeshFloor.h"

#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/nav/eNavMeshPos.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace navfloor;

// The pairs' indices: all of them, or those inside one mesh or across a border.
enum class Route { Any, Inside, Across };

const std::vector<size_t>& PairsOf(Route route)
{
    static const auto indices = [](Route kind) {
        std::vector<size_t> made;
        for (size_t k = 0; k < Pairs().size(); ++k) {
            if (kind == Route::Any || Pairs()[k].across == (kind == Route::Across)) {
                made.push_back(k);
            }
        }
        return made;
    };
    static const std::vector<size_t> any = indices(Route::Any);
    static const std::vector<size_t> inside = indices(Route::Inside);
    static const std::vector<size_t> across = indices(Route::Across);
    return route == Route::Any ? any : route == Route::Inside ? inside : across;
}

OurFloor& Ours()
{
    static OurFloor floor;
    return floor;
}

DetourFloor& Theirs()
{
    static DetourFloor floor;
    return floor;
}

eNavMeshPos Locate(const mVec3& point)
{
    eNavMeshPos position(&point, eNavTri::kNone, {});
    eNavMesh::FindNavMeshFromPoint(&position);
    return position;
}

dtPolyRef LocateDetour(const mVec3& point) { return Theirs().Locate(point); }

// Both ends of every pair located once on each side; a side that did not find them all
// is not measured.
template <class Place>
struct Located {
    std::vector<Place> from;
    std::vector<Place> to;
    bool complete = true;
};

const Located<eNavMeshPos>& OursLocated()
{
    static const Located<eNavMeshPos> located = [] {
        Ours();
        Located<eNavMeshPos> made;
        for (const QueryPair& pair : Pairs()) {
            made.from.push_back(Locate(pair.from));
            made.to.push_back(Locate(pair.to));
            made.complete = made.complete && made.from.back().IsValid() && made.to.back().IsValid();
        }
        return made;
    }();
    return located;
}

const Located<dtPolyRef>& DetourLocated()
{
    static const Located<dtPolyRef> located = [] {
        Located<dtPolyRef> made;
        made.complete = Theirs().IsReady();
        for (const QueryPair& pair : Pairs()) {
            made.from.push_back(made.complete ? LocateDetour(pair.from) : 0);
            made.to.push_back(made.complete ? LocateDetour(pair.to) : 0);
            made.complete = made.complete && made.from.back() != 0 && made.to.back() != 0;
        }
        return made;
    }();
    return located;
}

// Runs query(k) over the route's pairs in turn. A side that could not locate the pairs,
// or whose query does not answer one of them (query returns false) in an untimed first
// round, is not measured: both sides of a pair of rows do the whole work on every pair.
template <class Place, class Query>
void RunQueries(benchmark::State& state, const Located<Place>& located, Route route, Query query)
{
    if (!located.complete) {
        state.SkipWithError("a query point is not on the floor");
        return;
    }
    const std::vector<size_t>& indices = PairsOf(route);
    for (const size_t k : indices) {
        if (!query(k)) {
            state.SkipWithError("a query pair is not answered");
            return;
        }
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(query(indices[i++ % indices.size()]));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

bool Reached(const float* at, const DetourPoint& goal)
{
    constexpr float kTolerance = 1e-3f; // metres
    return std::fabs(at[0] - goal.xyz[0]) <= kTolerance && std::fabs(at[2] - goal.xyz[2]) <= kTolerance;
}

void BM_Locate_Ours(benchmark::State& state)
{
    RunQueries(state, OursLocated(), Route::Any, [](size_t k) { return Locate(Pairs()[k].from).tri != eNavTri::kNone; });
}

void BM_Locate_Detour(benchmark::State& state)
{
    RunQueries(state, DetourLocated(), Route::Any, [](size_t k) { return LocateDetour(Pairs()[k].from) != 0; });
}

// The floor is open from end to end, so both sides reach every goal.
void BM_ClampMove_Ours(benchmark::State& state)
{
    const Located<eNavMeshPos>& located = OursLocated();
    RunQueries(state, located, Route::Any, [&](size_t k) {
        eNavMeshPos position = located.from[k];
        const bool cutShort = eNavMesh::ClampMovement(&position, &Pairs()[k].to, 0.0f, false);
        return !cutShort && position.navMesh == located.to[k].navMesh;
    });
}

void BM_ClampMove_Detour(benchmark::State& state)
{
    const Located<dtPolyRef>& located = DetourLocated();
    const dtQueryFilter filter;
    RunQueries(state, located, Route::Any, [&](size_t k) {
        const DetourPoint from(Pairs()[k].from);
        const DetourPoint to(Pairs()[k].to);
        float result[3];
        dtPolyRef visited[64];
        int count = 0;
        const dtStatus status = Theirs().Query().moveAlongSurface(located.from[k], from.xyz, to.xyz, &filter, result,
                                                                  visited, &count, 64);
        return dtStatusSucceed(status) && Reached(result, to);
    });
}

bool SteerOurs(const Located<eNavMeshPos>& located, size_t k)
{
    mVec3 direction;
    return eNavMesh::FindPath(&direction, &located.from[k], &located.to[k], 5, 0.25f);
}

// Inside one mesh the step reads the connection map: no search, and no peer row.
void BM_SteerInMesh_Ours(benchmark::State& state)
{
    const Located<eNavMeshPos>& located = OursLocated();
    RunQueries(state, located, Route::Inside, [&](size_t k) { return SteerOurs(located, k); });
}

// Across a border ours searches the links toward the goal's mesh, Detour the polygons.
void BM_SteerAcross_Ours(benchmark::State& state)
{
    const Located<eNavMeshPos>& located = OursLocated();
    RunQueries(state, located, Route::Across, [&](size_t k) { return SteerOurs(located, k); });
}

void BM_SteerAcross_Detour(benchmark::State& state)
{
    const Located<dtPolyRef>& located = DetourLocated();
    const dtQueryFilter filter;
    RunQueries(state, located, Route::Across, [&](size_t k) {
        const DetourPoint from(Pairs()[k].from);
        const DetourPoint to(Pairs()[k].to);
        dtPolyRef corridor[128];
        int corridorSize = 0;
        const dtStatus found = Theirs().Query().findPath(located.from[k], located.to[k], from.xyz, to.xyz, &filter,
                                                         corridor, &corridorSize, 128);
        float corners[2 * 3];
        unsigned char cornerFlags[2];
        dtPolyRef cornerPolys[2];
        int cornerCount = 0;
        const dtStatus steered = Theirs().Query().findStraightPath(from.xyz, to.xyz, corridor, corridorSize, corners,
                                                                   cornerFlags, cornerPolys, &cornerCount, 2);
        return dtStatusSucceed(found) && !dtStatusDetail(found, DT_PARTIAL_RESULT) && dtStatusSucceed(steered) &&
               cornerCount > 0;
    });
}

BENCHMARK(BM_Locate_Ours);
BENCHMARK(BM_Locate_Detour);
BENCHMARK(BM_ClampMove_Ours);
BENCHMARK(BM_ClampMove_Detour);
BENCHMARK(BM_SteerInMesh_Ours);
BENCHMARK(BM_SteerAcross_Ours);
BENCHMARK(BM_SteerAcross_Detour);

} // namespace
