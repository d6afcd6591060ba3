// Dynamic mesh blocks: the bytes as a file holding a dynamic mesh's stored form (its node
// hierarchy, collision shapes, extruded-shadow data and the platform block with the
// visibility data), read twice in a row, then a skin's (its two handle arrays), read twice.
// Counts and indices that leave the arrays they name must fail the read, and nothing may
// stay behind once the objects are deleted. A mesh that reads must keep every index the
// models follow inside the mesh.

#include "support/FuzzDataFile.h"

#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicMeshExtrudedShadow.h"
#include "eRuntime/model/eDynamicMeshVisData.h"
#include "eRuntime/model/eSkin.h"

#include "mAlgebra/mOCS.h"

namespace {

volatile int g_sink = 0;

void CheckHierarchy(const eDynamicMesh& mesh)
{
    for (int node = 0; node < mesh.GetNodeCount(); ++node) {
        mOCS frame;
        mesh.GetNodeToParent(node, -1, &frame); // ends at a root
    }
    fuzz::Require(mesh.GetBoneCount() == 0 || mesh.GetFirstSkinnedNode() + mesh.GetBoneCount() <= mesh.GetNodeCount());
    for (int i = 0; i < mesh.GetLookAtCount(); ++i) {
        fuzz::Require(mesh.GetLookAt(i).node >= 0 && mesh.GetLookAt(i).node < mesh.GetNodeCount());
    }
}

void CheckVisData(const eDynamicMeshVisData& vis, const eDynamicMesh& mesh)
{
    for (int s = 0; s < eDynamicMeshVisData::kNumSlots; ++s) {
        const eDynamicMeshVisData::eSlot& slot = vis.GetSlot(s);
        for (int i = 0; i < slot.skinLists.GetSize(); ++i) {
            const eDynamicMeshVisSkinTriList& list = slot.skinLists[i];
            for (int v = list.firstVert; v < list.firstVert + list.numVerts; ++v) {
                g_sink = g_sink + vis.GetSkinVerts()[v].bone0 + vis.GetTexCoords()[v].u; // inside the arrays
            }
        }
        for (int i = 0; i < slot.triLists.GetSize(); ++i) {
            fuzz::Require(slot.triLists[i].node < mesh.GetNodeCount());
        }
        fuzz::Require(slot.morphTargets.GetSize() <= eDynamicMeshVisData::kMaxMorphTargets);
    }
}

void CheckShadow(const eDynamicMeshExtrudedShadow& shadow)
{
    fuzz::Require(shadow.GetVertCount() <= eDynamicMeshExtrudedShadow::kMaxVerts);
    for (int i = 0; i < shadow.GetEdgeCount(); ++i) {
        fuzz::Require(shadow.GetEdge(i).vert0 < shadow.GetVertCount() && shadow.GetEdge(i).vert1 < shadow.GetVertCount());
    }
    for (int i = 0; i < shadow.GetFaceCount(); ++i) {
        for (const uint16_t vert : shadow.GetFace(i).verts) {
            fuzz::Require(vert < shadow.GetVertCount());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz dynamicMeshBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.msh", data, size, [&](cFile& file) {
        eDynamicMesh* const mesh = eDynamicMesh::New(pool, nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            if (mesh->Read(file, pool)) {
                CheckHierarchy(*mesh);
                if (const eDynamicMeshVisData* const vis = mesh->GetVisData()) {
                    CheckVisData(*vis, *mesh);
                }
                if (const eDynamicMeshExtrudedShadow* const shadow = mesh->GetExtrudedShadow()) {
                    CheckShadow(*shadow);
                }
            }
        }
        eSkin* const skin = eSkin::New(pool, nullptr);
        skin->Read(file, pool);
        skin->Read(file, pool);
        delete skin;
        delete mesh;
    });
    return 0;
}
