// Mesh blocks: the bytes as a file holding a static mesh's stored form (the object and mesh
// blocks, its levels with their box trees, the collision shape as a typed object and the
// platform block with the visibility data), read twice in a row into one mesh. Counts and
// indices that do not fit the data must fail the read; a mesh that reads must walk its
// trees and lists only inside what it holds; nothing may stay behind once it is deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticMeshVisData.h"

namespace {

void Trap(bool fault)
{
    if (fault) {
        __builtin_trap();
    }
}

// What a model does with a mesh: every node's box and children, every list's indices.
void WalkMesh(const eStaticMesh& mesh)
{
    const eStaticMeshVisData* const data = mesh.GetVisData();
    const int numTriLists = data != nullptr ? data->GetNumTriLists() : 0;
    for (int level = 0; level < mesh.GetNumLODs(); ++level) {
        const eStaticMeshVisLOD& lod = mesh.GetLOD(level);
        Trap(lod.boxes.GetSize() != lod.nodes.GetSize());
        Trap(data != nullptr && lod.firstTriList + lod.numTriLists > numTriLists);
        for (int i = 0; i < lod.nodes.GetSize(); ++i) {
            const eStaticMeshVisNode& node = lod.nodes[i];
            Trap(!node.IsLeaf() && node.GetFirstChild() + node.GetNumChildren() > lod.nodes.GetSize());
            Trap(data != nullptr && node.triList != eStaticMeshVisNode::kNoTriList && node.triList >= numTriLists);
        }
    }
    for (int i = 0; i < numTriLists; ++i) {
        const eStaticMeshVisTriList& list = data->GetTriList(i);
        const uint32_t end = list.firstIndex + list.GetNumIndices(data->IsStrips());
        for (uint32_t k = list.firstIndex; k < end; ++k) {
            const uint16_t index = data->GetIndices()[int(k)];
            Trap(!(data->IsStrips() && index == 0xFFFF) &&
                 list.GetBaseVertex() + index >= uint32_t(data->GetCompactVerts().GetSize()));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz meshBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.msh", data, size, [&](cFile& file) {
        fuzz::ReadTwiceAndDelete(eStaticMesh::New(pool, nullptr), file, pool, WalkMesh);
    });
    return 0;
}
