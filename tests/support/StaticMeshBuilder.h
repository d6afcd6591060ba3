#pragma once

// Static meshes for tests, fuzz seeds and benchmarks, built as the writing tools build
// them: a square grid of cells (two triangles each) in the x–z plane, y = 0, normals +y,
// positions quantised at 1/128, split into two triangle lists of half the rows each, with
// a one-level box tree of a root and one leaf per list. No device buffers are made.

#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticMeshVisData.h"

#include <cmath>
#include <cstdint>
#include <vector>

struct GridMeshShape {
    int cells = 2; // per side, even
    float halfWidth = 0.5f; // model units from the centre to each edge
};

// The record of the grid: cells + 1 vertices a row, list 0 the rows below the middle.
inline eStaticMeshVisData* MakeGridVisData(cMemPool* pool, const GridMeshShape& shape)
{
    eStaticMeshVisData* const data = eStaticMeshVisData::Create(pool);
    if (data == nullptr) {
        return nullptr;
    }
    const int side = shape.cells + 1;
    std::vector<eStaticMeshCompactVertex> vertices;
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            const auto stored = [&](int i) {
                const float unit = (2.0f * float(i) / float(shape.cells) - 1.0f) * shape.halfWidth;
                return int16_t(std::lround(unit * eStaticMesh::kPositionScale));
            };
            eStaticMeshCompactVertex vertex;
            vertex.position[0] = stored(x);
            vertex.position[2] = stored(z);
            vertex.normal[1] = 16384;
            vertex.u = int16_t(x);
            vertex.v = int16_t(z);
            vertices.push_back(vertex);
        }
    }
    // Clockwise as seen from -y with z up, the face the tests' programs keep.
    std::vector<uint16_t> indices;
    for (int z = 0; z < shape.cells; ++z) {
        for (int x = 0; x < shape.cells; ++x) {
            const uint16_t v00 = uint16_t(z * side + x);
            const uint16_t v10 = uint16_t(v00 + 1);
            const uint16_t v01 = uint16_t(v00 + side);
            const uint16_t v11 = uint16_t(v01 + 1);
            indices.insert(indices.end(), {v00, v01, v10, v10, v01, v11});
        }
    }
    const uint16_t trianglesPerList = uint16_t(shape.cells * shape.cells);
    const eStaticMeshVisTriList lists[2] = {
        {0, 0, uint16_t(vertices.size()), trianglesPerList, 0},
        {0, uint32_t(3 * trianglesPerList), uint16_t(vertices.size()), trianglesPerList, 1},
    };
    data->SetTriLists(2, lists);
    data->SetCompactVerts(int(vertices.size()), vertices.data());
    data->SetIndices(int(indices.size()), indices.data());
    return data;
}

// One level over both lists: a root with two children, each drawing one list.
inline eStaticMeshVisLOD MakeGridLOD(const GridMeshShape& shape)
{
    const float h = shape.halfWidth;
    eStaticMeshVisLOD lod;
    lod.numTriLists = 2;
    lod.nodes.SetSize(3, eStaticMeshVisNode {});
    lod.nodes[0].children = eStaticMeshVisNode::kFirstChild | eStaticMeshVisNode::kSecondChild | 1;
    lod.nodes[1].triList = 0;
    lod.nodes[2].triList = 1;
    lod.boxes.SetSize(3, mBox(mVec3(-h, 0, -h), mVec3(h, 0, h)));
    lod.boxes[1].max.z = 0;
    lod.boxes[2].min.z = 0;
    return lod;
}

// The whole mesh: its fields, the level and the record (in pool's video pool).
inline void BuildGridMesh(eStaticMesh& mesh, cMemPool* pool, const GridMeshShape& shape)
{
    mesh.SetNumMaterials(2);
    mesh.SetRadius(shape.halfWidth * std::sqrt(2.0f));
    mesh.GetLODs().SetSize(1, MakeGridLOD(shape));
    mesh.SetVisData(MakeGridVisData(pool, shape));
}
