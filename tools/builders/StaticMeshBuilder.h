#pragma once

// StaticMeshBuilder: static meshes made of flat textured quads, as the writing tools build
// them for the sample data and the fuzz seeds, and the tests and benchmarks for themselves.
// Each quad goes into one of up to three triangle lists, list i drawn with material slot i,
// all lists over one vertex array; the mesh gets one level of detail whose box tree is a
// root with one leaf per list. Positions are stored at 1/128 model units, normals at 1/16384,
// texture coordinates at 1/1024. No device buffers are made. A plain value; any thread.
//
// GridMeshShape and BuildGridMesh: the square grid the mesh tests draw, built with it.

#include "mAlgebra/mBox.h"
#include "mAlgebra/mVec2.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>
#include <vector>

class cMemPool;
class eStaticMesh;
struct eStaticMeshCompactVertex;

class StaticMeshBuilder {
public:
    static constexpr int kMaxLists = 3; // the child slots of the box tree's root

    // The quad corner, corner + up, corner + right, corner + up + right in list (0 to
    // kMaxLists - 1), facing where right × up points: its normal points there, and its two
    // triangles turn counter-clockwise seen from there, as the materials' back-face culling
    // keeps them. The texture runs repeats times along right and along up, its top row at
    // the far end of up.
    void AddQuad(int list, const mVec3& corner, const mVec3& up, const mVec3& right,
                 const mVec2& repeats = mVec2(1.0f, 1.0f));
    // The six faces of box in list, each showing the texture once, facing out; or facing in,
    // for a sky drawn around its viewer: each wall shows the texture once, its top row along
    // the top edge, and the roof and the floor show only that row, so that an image whose top
    // and bottom rows match (and whose columns do) shows no edge of the box.
    void AddBox(int list, const mBox& box, bool inward = false);

    // The mesh's material slots (one per list up to the last one used), radius, level and
    // visibility data, the data in the video pool of pool.
    void Build(eStaticMesh& mesh, cMemPool* pool) const;

    // The vertices of list's quads, positions at positionScale stored units per model unit,
    // and their triangles' indices into vertices, at the ends of vertices and indices: for
    // the builders of other meshes drawn from quads.
    void AppendList(int list, float positionScale, std::vector<eStaticMeshCompactVertex>& vertices,
                    std::vector<uint16_t>& indices) const;
    // The distance from the origin to the farthest corner of any quad.
    float GetRadius() const;

private:
    struct Quad {
        mVec3 corner;
        mVec3 up;
        mVec3 right;
        mVec2 repeats;
    };

    int GetNumLists() const;
    // The model-space box of list's quads, or of every quad for -1.
    mBox GetBounds(int list) const;

    std::vector<Quad> m_lists[kMaxLists];
};

// A square grid of cells × cells quads in the x–z plane at y = distance, facing -y (so a
// camera at the origin looking along +y sees it), z up: the rows below the middle in list
// 0, the others in list 1, each cell showing the texture once.
struct GridMeshShape {
    int cells = 2; // per side, even
    float halfWidth = 0.5f; // model units from the centre to each edge
    float distance = 0.0f; // model units along y
};

// The grid as the whole mesh (see StaticMeshBuilder::Build).
void BuildGridMesh(eStaticMesh& mesh, cMemPool* pool, const GridMeshShape& shape);
