// Navigation queries against Recast/Detour on the same floor: 100 × 50 one-metre cells of
// two triangles each (10,000 triangles). Ours holds it as 40 meshes of 250 triangles (a
// mesh addresses at most 254), all active, with their connection maps filled by a search
// over the adjacency; Detour holds it as one tile of triangle polygons with its bounding
// volume tree. Three queries over the same random points: the polygon under a point
// (FindNavMeshFromPoint against findNearestPoly), a clamped move of up to 3 m
// (ClampMovement against moveAlongSurface) and one steering step toward a goal up to 3 m
// away (FindPath against findPath and a two-point findStraightPath). Each pair reports its
// time per query; the ratio of the pair is the figure to watch.

#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/nav/eNavMeshPos.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kCellsX = 100;
constexpr int kCellsY = 50;
constexpr int kMeshCellsX = 5; // 5 × 25 cells: 250 triangles, 156 vertices
constexpr int kMeshCellsY = 25;
constexpr int kQueries = 1024;
constexpr float kReach = 3.0f; // metres between a query's two points

// The triangles of a block of cells in one mesh: cell (x, y) gives 2 (x + y w) and the one
// after, split along the diagonal from its lower left to its upper right.
struct FloorBlock {
    int width = 0;
    int height = 0;

    int VertIndex(int x, int y) const { return x + y * (width + 1); }
    bool IsBorderVert(int index) const
    {
        const int x = index % (width + 1);
        const int y = index / (width + 1);
        return x == 0 || y == 0 || x == width || y == height;
    }
    uint8_t SolidFlags(const eNavTri& tri) const
    {
        uint8_t flags = 0;
        for (int k = 0; k < 3; ++k) {
            flags |= IsBorderVert(tri.verts[k]) ? uint8_t(eNavTri::kFlag_SolidVert0 << k) : 0;
        }
        return flags;
    }

    std::vector<eNavTri> MakeTris() const
    {
        std::vector<eNavTri> tris;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int cell = 2 * (x + y * width);
                // Lower right: (x,y) (x+1,y) (x+1,y+1); upper left: (x,y) (x+1,y+1) (x,y+1).
                eNavTri lower(uint8_t(VertIndex(x, y)), uint8_t(VertIndex(x + 1, y)), uint8_t(VertIndex(x + 1, y + 1)));
                lower.neighbors[0] = y > 0 ? uint8_t(cell - 2 * width + 1) : eNavTri::kNone;
                lower.neighbors[1] = x + 1 < width ? uint8_t(cell + 3) : eNavTri::kNone;
                lower.neighbors[2] = uint8_t(cell + 1);
                eNavTri upper(uint8_t(VertIndex(x, y)), uint8_t(VertIndex(x + 1, y + 1)), uint8_t(VertIndex(x, y + 1)));
                upper.neighbors[0] = uint8_t(cell);
                upper.neighbors[1] = y + 1 < height ? uint8_t(cell + 2 * width) : eNavTri::kNone;
                upper.neighbors[2] = x > 0 ? uint8_t(cell - 2) : eNavTri::kNone;
                // Corners on the block's border are solid, as a walled room's are.
                lower.flags = SolidFlags(lower);
                upper.flags = SolidFlags(upper);
                tris.push_back(lower);
                tris.push_back(upper);
            }
        }
        return tris;
    }

    // For every pair, the edge of the first that starts the shortest step route to the
    // second: a breadth-first search back from each goal.
    static std::vector<uint8_t> MakeConnectionMap(const std::vector<eNavTri>& tris)
    {
        const int n = int(tris.size());
        std::vector<uint8_t> map(size_t(eNavMesh::CalcConnectionMapSize(n)), 0);
        for (int goal = 0; goal < n; ++goal) {
            std::vector<int> visited(size_t(n), 0);
            std::deque<int> open {goal};
            visited[size_t(goal)] = 1;
            while (!open.empty()) {
                const int at = open.front();
                open.pop_front();
                for (int k = 0; k < 3; ++k) {
                    const int from = tris[size_t(at)].neighbors[k];
                    if (from == eNavTri::kNone || visited[size_t(from)] != 0) {
                        continue;
                    }
                    visited[size_t(from)] = 1;
                    open.push_back(from);
                    for (int edge = 0; edge < 3; ++edge) {
                        if (tris[size_t(from)].neighbors[edge] == at) {
                            const int bit = 2 * (n * from + goal);
                            map[size_t(bit / 8)] |= uint8_t((edge + 1) << (bit % 8));
                        }
                    }
                }
            }
        }
        return map;
    }
};

// Our floor: the meshes written in their stored form and read back, in the object table
// and active.
class OurFloor {
public:
    OurFloor() : m_pool("eNavMeshBench", 8 * 1024 * 1024, 0)
    {
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "emberlake-bench-floor.nav";
        const FloorBlock block {kMeshCellsX, kMeshCellsY};
        const std::vector<eNavTri> tris = block.MakeTris();
        const std::vector<uint8_t> map = FloorBlock::MakeConnectionMap(tris);
        uint32_t guid = 0;
        for (int my = 0; my < kCellsY / kMeshCellsY; ++my) {
            for (int mx = 0; mx < kCellsX / kMeshCellsX; ++mx) {
                const mVec3 offset(float(mx * kMeshCellsX), float(my * kMeshCellsY), 0.0f);
                Write(file, block, tris, map, offset);
                eNavMesh* const mesh = eNavMesh::New(&m_pool, nullptr);
                cFile in;
                in.Open(file.c_str());
                mesh->Read(in, &m_pool);
                mesh->SetGUID(cGUID(0xBE7C4, ++guid));
                cManager::Add(mesh);
                mesh->Activate(true);
                m_meshes.emplace_back(mesh);
            }
        }
        std::filesystem::remove(file);
    }

private:
    static void Write(const std::filesystem::path& path, const FloorBlock& block, const std::vector<eNavTri>& tris,
                      const std::vector<uint8_t>& map, const mVec3& offset)
    {
        cFile file;
        file.Create(path.c_str());
        {
            cWriteBlock out(file, eNavMesh::kVersion);
            eNavMesh(nullptr).cObject::Write(file);
            out.Write(int(tris.size()));
            for (const eNavTri& tri : tris) {
                tri.Write(out);
            }
            out.Write((block.width + 1) * (block.height + 1));
            for (int y = 0; y <= block.height; ++y) {
                for (int x = 0; x <= block.width; ++x) {
                    eNavVert vert;
                    vert.Set(mVec3(float(x), float(y), 0.0f));
                    vert.Write(out);
                }
            }
            out.Write(int(map.size()));
            for (const uint8_t byte : map) {
                out.Write(byte);
            }
            mVec3(0.0f).Write(out);
            mVec3(float(block.width), float(block.height), 0.0f).Write(out);
            offset.Write(out);
            out.Write(0); // no links
        }
        file.Close(false);
    }

    cDynamicMemPool m_pool;
    std::vector<std::unique_ptr<eNavMesh>> m_meshes;
};

// Detour's floor: the same triangles as one tile, y up (our y is Detour's z).
class DetourFloor {
public:
    DetourFloor()
    {
        std::vector<unsigned short> verts;
        for (int y = 0; y <= kCellsY; ++y) {
            for (int x = 0; x <= kCellsX; ++x) {
                verts.insert(verts.end(), {static_cast<unsigned short>(x), 0, static_cast<unsigned short>(y)});
            }
        }
        // Cell (x, y) gives polygons 2 (x + 100 y) and the one after, as on our side, wound
        // the other way round: Detour's y is up, so our x, y plane is its x, z plane.
        constexpr int kNvp = 3;
        constexpr int kPolys = 2 * kCellsX * kCellsY;
        const auto index = [](int vx, int vy) { return static_cast<unsigned short>(vx + vy * (kCellsX + 1)); };
        const auto across = [](int poly) { return poly < 0 ? static_cast<unsigned short>(0xFFFF) : static_cast<unsigned short>(poly); };
        std::vector<unsigned short> polys;
        for (int p = 0; p < kPolys; ++p) {
            const int x = (p / 2) % kCellsX;
            const int y = (p / 2) / kCellsX;
            if (p % 2 == 0) { // (x,y) (x+1,y+1) (x+1,y): diagonal, right side, bottom
                polys.insert(polys.end(), {index(x, y), index(x + 1, y + 1), index(x + 1, y), across(p + 1),
                                           across(x + 1 < kCellsX ? p + 3 : -1), across(y > 0 ? p - 2 * kCellsX + 1 : -1)});
            } else { // (x,y) (x,y+1) (x+1,y+1): left side, top, diagonal
                polys.insert(polys.end(), {index(x, y), index(x, y + 1), index(x + 1, y + 1), across(x > 0 ? p - 3 : -1),
                                           across(y + 1 < kCellsY ? p + 2 * kCellsX - 1 : -1), across(p - 1)});
            }
        }
        std::vector<unsigned short> flags(kPolys, 1);
        std::vector<unsigned char> areas(kPolys, 0);

        dtNavMeshCreateParams params {};
        params.verts = verts.data();
        params.vertCount = int(verts.size() / 3);
        params.polys = polys.data();
        params.polyFlags = flags.data();
        params.polyAreas = areas.data();
        params.polyCount = kPolys;
        params.nvp = kNvp;
        params.walkableHeight = 2.0f;
        params.walkableRadius = 0.0f;
        params.walkableClimb = 0.5f;
        params.bmin[0] = 0.0f;
        params.bmin[1] = -1.0f;
        params.bmin[2] = 0.0f;
        params.bmax[0] = float(kCellsX);
        params.bmax[1] = 1.0f;
        params.bmax[2] = float(kCellsY);
        params.cs = 1.0f;
        params.ch = 1.0f;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        m_ok = dtCreateNavMeshData(&params, &data, &size);
        m_mesh = dtAllocNavMesh();
        m_query = dtAllocNavMeshQuery();
        m_ok = m_ok && dtStatusSucceed(m_mesh->init(data, size, DT_TILE_FREE_DATA)) &&
               dtStatusSucceed(m_query->init(m_mesh, 2048));
    }
    ~DetourFloor()
    {
        dtFreeNavMeshQuery(m_query);
        dtFreeNavMesh(m_mesh);
    }
    DetourFloor(const DetourFloor&) = delete;
    DetourFloor& operator=(const DetourFloor&) = delete;

    bool IsReady() const { return m_ok; }
    dtNavMeshQuery& Query() { return *m_query; }

private:
    bool m_ok = false;
    dtNavMesh* m_mesh = nullptr;
    dtNavMeshQuery* m_query = nullptr;
};

// Query pairs inside the floor, each within kReach and inside one of our meshes, so that
// both sides answer the same local question.
struct QueryPair {
    mVec3 from;
    mVec3 to;
};

const std::vector<QueryPair>& Pairs()
{
    static const std::vector<QueryPair> pairs = [] {
        std::mt19937 random(2024);
        std::uniform_real_distribution<float> unit(0.05f, 0.95f);
        std::vector<QueryPair> made;
        while (made.size() < kQueries) {
            const int mx = int(random() % (kCellsX / kMeshCellsX));
            const int my = int(random() % (kCellsY / kMeshCellsY));
            const auto inMesh = [&] {
                return mVec3(float(mx * kMeshCellsX) + unit(random) * kMeshCellsX,
                             float(my * kMeshCellsY) + unit(random) * kMeshCellsY, 0.0f);
            };
            const mVec3 from = inMesh();
            const mVec3 to = inMesh();
            if (from.Distance(to) > kReach) {
                continue;
            }
            made.push_back({from, to});
        }
        return made;
    }();
    return pairs;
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

// Our point as Detour's: its y is up.
struct DetourPoint {
    explicit DetourPoint(const mVec3& point) : xyz {point.x, 0.0f, point.y} {}
    float xyz[3];
};

dtPolyRef LocateDetour(const mVec3& point)
{
    const DetourPoint center(point);
    const float extents[3] = {0.1f, 1.0f, 0.1f};
    const dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    Theirs().Query().findNearestPoly(center.xyz, extents, &filter, &ref, nearest);
    return ref;
}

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

// Runs query(k) over the pairs in turn, unless a side could not locate them.
template <class Place, class Query>
void RunQueries(benchmark::State& state, const Located<Place>& located, Query query)
{
    if (!located.complete) {
        state.SkipWithError("a query point is not on the floor");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        query(i++ % kQueries);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_Locate_Ours(benchmark::State& state)
{
    RunQueries(state, OursLocated(), [](size_t k) { benchmark::DoNotOptimize(Locate(Pairs()[k].from)); });
}

void BM_Locate_Detour(benchmark::State& state)
{
    RunQueries(state, DetourLocated(), [](size_t k) { benchmark::DoNotOptimize(LocateDetour(Pairs()[k].from)); });
}

void BM_ClampMove_Ours(benchmark::State& state)
{
    const Located<eNavMeshPos>& located = OursLocated();
    RunQueries(state, located, [&](size_t k) {
        eNavMeshPos position = located.from[k];
        benchmark::DoNotOptimize(eNavMesh::ClampMovement(&position, &Pairs()[k].to, 0.0f, false));
    });
}

void BM_ClampMove_Detour(benchmark::State& state)
{
    const Located<dtPolyRef>& located = DetourLocated();
    const dtQueryFilter filter;
    RunQueries(state, located, [&](size_t k) {
        const DetourPoint from(Pairs()[k].from);
        const DetourPoint to(Pairs()[k].to);
        float result[3];
        dtPolyRef visited[64];
        int count = 0;
        benchmark::DoNotOptimize(Theirs().Query().moveAlongSurface(located.from[k], from.xyz, to.xyz, &filter,
                                                                   result, visited, &count, 64));
    });
}

void BM_SteerStep_Ours(benchmark::State& state)
{
    const Located<eNavMeshPos>& located = OursLocated();
    mVec3 direction;
    RunQueries(state, located, [&](size_t k) {
        benchmark::DoNotOptimize(eNavMesh::FindPath(&direction, &located.from[k], &located.to[k], 5, 0.25f));
    });
}

void BM_SteerStep_Detour(benchmark::State& state)
{
    const Located<dtPolyRef>& located = DetourLocated();
    const dtQueryFilter filter;
    RunQueries(state, located, [&](size_t k) {
        const DetourPoint from(Pairs()[k].from);
        const DetourPoint to(Pairs()[k].to);
        dtPolyRef corridor[128];
        int corridorSize = 0;
        Theirs().Query().findPath(located.from[k], located.to[k], from.xyz, to.xyz, &filter, corridor,
                                  &corridorSize, 128);
        float corners[2 * 3];
        unsigned char cornerFlags[2];
        dtPolyRef cornerPolys[2];
        int cornerCount = 0;
        benchmark::DoNotOptimize(Theirs().Query().findStraightPath(from.xyz, to.xyz, corridor, corridorSize, corners,
                                                                   cornerFlags, cornerPolys, &cornerCount, 2));
    });
}

BENCHMARK(BM_Locate_Ours);
BENCHMARK(BM_Locate_Detour);
BENCHMARK(BM_ClampMove_Ours);
BENCHMARK(BM_ClampMove_Detour);
BENCHMARK(BM_SteerStep_Ours);
BENCHMARK(BM_SteerStep_Detour);

} // namespace
