#pragma once

// The floor the navigation benchmarks share: 100 × 50 one-metre cells of two triangles each
// (10,000 triangles). Ours holds it as 40 meshes of 250 triangles (a mesh addresses at most
// 254), all active, with their connection maps filled by a search over the adjacency and
// every triangle on a border between two meshes linked to the one across it; Detour holds
// it as one tile of triangle polygons with its bounding volume tree. The query pairs lie
// within 3 m of each other, half of them inside one of our meshes and half across the
// border between two meshes. Main thread.

#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/nav/eNavMeshPos.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace navfloor {

constexpr int kCellsX = 100;
constexpr int kCellsY = 50;
constexpr int kMeshCellsX = 5; // 5 × 25 cells: 250 triangles, 156 vertices
constexpr int kMeshCellsY = 25;
constexpr int kMeshesX = kCellsX / kMeshCellsX;
constexpr int kMeshesY = kCellsY / kMeshCellsY;
constexpr int kQueries = 1024; // half inside one mesh, half across a border
constexpr float kReach = 3.0f; // metres between a query's two points at most
constexpr float kBorderGap = 0.05f; // metres a query point keeps from every mesh border

// The sides of a block of cells.
enum Side { kLeft, kRight, kBottom, kTop };

// The triangles of a block of cells in one mesh: cell (x, y) gives 2 (x + y w) and the one
// after, split along the diagonal from its lower left to its upper right. A side on the
// floor's outer border is a wall; the others lead on into the next mesh.
struct FloorBlock {
    int width = 0;
    int height = 0;
    bool walled[4] = {true, true, true, true}; // by Side

    int VertIndex(int x, int y) const { return x + y * (width + 1); }
    uint8_t LowerTri(int x, int y) const { return uint8_t(2 * (x + y * width)); }
    uint8_t UpperTri(int x, int y) const { return uint8_t(LowerTri(x, y) + 1); }
    bool IsWallVert(int index) const
    {
        const int x = index % (width + 1);
        const int y = index / (width + 1);
        return (x == 0 && walled[kLeft]) || (x == width && walled[kRight]) || (y == 0 && walled[kBottom]) ||
               (y == height && walled[kTop]);
    }
    uint8_t SolidFlags(const eNavTri& tri) const
    {
        uint8_t flags = 0;
        for (int k = 0; k < 3; ++k) {
            flags |= IsWallVert(tri.verts[k]) ? uint8_t(eNavTri::kFlag_SolidVert0 << k) : 0;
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
                // Corners on a wall are solid; the floor runs on across the other sides.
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
// and active, then linked to their neighbours.
class OurFloor {
public:
    OurFloor() : m_pool("eNavMeshBench", 8 * 1024 * 1024, 0)
    {
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "emberlake-bench-floor.nav";
        // The adjacency, and so the connection map, is the same in every mesh; the walls
        // are not.
        const std::vector<uint8_t> map = FloorBlock::MakeConnectionMap(FloorBlock {kMeshCellsX, kMeshCellsY}.MakeTris());
        uint32_t guid = 0;
        for (int my = 0; my < kMeshesY; ++my) {
            for (int mx = 0; mx < kMeshesX; ++mx) {
                const FloorBlock block {kMeshCellsX, kMeshCellsY, {mx == 0, mx + 1 == kMeshesX, my == 0, my + 1 == kMeshesY}};
                const mVec3 offset(float(mx * kMeshCellsX), float(my * kMeshCellsY), 0.0f);
                Write(file, block, block.MakeTris(), map, offset);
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
        LinkNeighbours();
    }

private:
    eNavMesh& Mesh(int mx, int my) { return *m_meshes[size_t(mx + my * kMeshesX)]; }

    // Each triangle edge on the border between two meshes leads to the triangle across it,
    // both ways.
    void LinkNeighbours()
    {
        const FloorBlock block {kMeshCellsX, kMeshCellsY};
        const auto link = [](eNavMesh& a, uint8_t triA, eNavMesh::eNavEdge edgeA, eNavMesh& b, uint8_t triB,
                             eNavMesh::eNavEdge edgeB) {
            a.AddLink(triA, edgeA, &b, triB);
            b.AddLink(triB, edgeB, &a, triA);
        };
        for (int my = 0; my < kMeshesY; ++my) {
            for (int mx = 0; mx < kMeshesX; ++mx) {
                for (int y = 0; mx + 1 < kMeshesX && y < block.height; ++y) { // right side to the next's left
                    link(Mesh(mx, my), block.LowerTri(block.width - 1, y), eNavMesh::Edge12, Mesh(mx + 1, my),
                         block.UpperTri(0, y), eNavMesh::Edge20);
                }
                for (int x = 0; my + 1 < kMeshesY && x < block.width; ++x) { // top to the next's bottom
                    link(Mesh(mx, my), block.UpperTri(x, block.height - 1), eNavMesh::Edge12, Mesh(mx, my + 1),
                         block.LowerTri(x, 0), eNavMesh::Edge01);
                }
            }
        }
    }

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
            out.Write(0); // links are added once every mesh is loaded
        }
        file.Close(false);
    }

    cDynamicMemPool m_pool;
    std::vector<std::unique_ptr<eNavMesh>> m_meshes;
};

// Our point as Detour's: its y is up.
struct DetourPoint {
    explicit DetourPoint(const mVec3& point) : xyz {point.x, 0.0f, point.y} {}
    float xyz[3];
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
    // The polygon under our point; 0 for none.
    dtPolyRef Locate(const mVec3& point)
    {
        const DetourPoint center(point);
        const float extents[3] = {0.1f, 1.0f, 0.1f};
        const dtQueryFilter filter;
        dtPolyRef ref = 0;
        float nearest[3];
        m_query->findNearestPoly(center.xyz, extents, &filter, &ref, nearest);
        return ref;
    }

private:
    bool m_ok = false;
    dtNavMesh* m_mesh = nullptr;
    dtNavMeshQuery* m_query = nullptr;
};

// A query pair: two points on the floor within kReach, in one of our meshes or in two
// meshes that share a border.
struct QueryPair {
    mVec3 from;
    mVec3 to;
    bool across = false; // the points lie in two meshes
};

// The column and row of our mesh under a point, or false for a point off the floor or
// within kBorderGap of a mesh border, where either mesh may answer.
inline bool MeshUnder(const mVec3& point, int* mx, int* my)
{
    const auto clear = [](float at, int size) {
        const float inside = std::fmod(at, float(size));
        return inside > kBorderGap && inside < float(size) - kBorderGap;
    };
    if (point.x <= 0.0f || point.y <= 0.0f || point.x >= float(kCellsX) || point.y >= float(kCellsY) ||
        !clear(point.x, kMeshCellsX) || !clear(point.y, kMeshCellsY)) {
        return false;
    }
    *mx = int(point.x) / kMeshCellsX;
    *my = int(point.y) / kMeshCellsY;
    return true;
}

// Random points over the whole floor, each with a goal up to kReach away in a random
// direction, until each kind has half the queries. A goal more than one border from the
// start (a mesh touching the start's only at a corner included) is drawn again: the rows
// time a step inside one mesh or across one border.
inline const std::vector<QueryPair>& Pairs()
{
    static const std::vector<QueryPair> pairs = [] {
        std::mt19937 random(2024);
        std::uniform_real_distribution<float> alongX(0.0f, float(kCellsX));
        std::uniform_real_distribution<float> alongY(0.0f, float(kCellsY));
        std::uniform_real_distribution<float> heading(0.0f, 6.2831853f);
        std::uniform_real_distribution<float> distance(0.0f, kReach);
        std::vector<QueryPair> made;
        int count[2] = {0, 0}; // inside one mesh, across a border
        while (made.size() < kQueries) {
            const mVec3 from(alongX(random), alongY(random), 0.0f);
            const float angle = heading(random);
            const float length = distance(random);
            const mVec3 to(from.x + length * std::cos(angle), from.y + length * std::sin(angle), 0.0f);
            int fromX = 0;
            int fromY = 0;
            int toX = 0;
            int toY = 0;
            if (!MeshUnder(from, &fromX, &fromY) || !MeshUnder(to, &toX, &toY)) {
                continue;
            }
            const int borders = std::abs(fromX - toX) + std::abs(fromY - toY);
            if (borders > 1 || count[borders] == kQueries / 2) {
                continue;
            }
            ++count[borders];
            made.push_back({from, to, borders == 1});
        }
        return made;
    }();
    return pairs;
}

} // namespace navfloor
