/*
 * Packs the quads of a StaticMeshBuilder into a dynamic mesh's visual data, with every triangle
 * list bound to one node. The slots share one vertex and one index array, and each slot that adds
 * indices gets a list marking its range. RestNode separately makes a node whose rest pose is an
 * offset without rotation.
 */
#include "builders/DynamicMeshBuilder.h"

#include "builders/StaticMeshBuilder.h"

#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicMeshVisData.h"

#include "cFoundation/container/cArray.h"
#include "mAlgebra/mBasis.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

template <class T>
cArray<T> ArrayOf(const std::vector<T>& values)
{
    cArray<T> array;
    array.SetSize(static_cast<int>(values.size()), T());
    for (int i = 0; i < array.GetSize(); ++i) {
        array[i] = values[static_cast<size_t>(i)];
    }
    return array;
}

} // namespace

void BuildRigidMesh(eDynamicMesh& mesh, cMemPool* pool, int node, const StaticMeshBuilder& quads)
{
    std::vector<eStaticMeshCompactVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<std::pair<int, eDynamicMeshVisTriList>> lists; // by slot
    for (int slot = 0; slot < StaticMeshBuilder::kMaxLists; ++slot) {
        const size_t firstIndex = indices.size();
        quads.AppendList(slot, eDynamicMesh::kPositionScale, vertices, indices);
        if (indices.size() > firstIndex) {
            // Three indices make a triangle: growth from 12 to 24 indices gives startIndex 12 and
            // 4 triangles.
            eDynamicMeshVisTriList list;
            list.startIndex = static_cast<uint32_t>(firstIndex);
            list.numTris = static_cast<uint16_t>((indices.size() - firstIndex) / 3);
            list.node = static_cast<uint16_t>(node);
            lists.emplace_back(slot, list);
        }
    }
    eDynamicMeshVisData* const data = eDynamicMeshVisData::Create(pool);
    if (data != nullptr) {
        // The shared vertex count is final only after the last slot is appended, so numVerts is
        // set here.
        for (auto& [slot, list] : lists) {
            list.numVerts = static_cast<uint16_t>(vertices.size()); // each draws from the first vertex
            data->EditSlot(slot).triLists.SetSize(1, list);
        }
        data->SetRigidVerts(ArrayOf(vertices));
        data->SetIndices(ArrayOf(indices));
    }
    // Slots were visited in ascending order, so the last list has the highest: slots 0 and 3 give
    // 4 materials.
    mesh.SetNumMaterials(lists.empty() ? 0 : lists.back().first + 1);
    mesh.SetVisData(data);
}

eDynamicMeshNode RestNode(int parent, const char* name, const mVec3& rest)
{
    eDynamicMeshNode node;
    node.parent = parent;
    node.name = cName(name);
    node.restPos = rest;
    node.restBasis = mBasis::Identity();
    return node;
}
