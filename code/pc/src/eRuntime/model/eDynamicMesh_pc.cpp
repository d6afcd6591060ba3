/*
 * Saves and loads a dynamic mesh's optional vis data as one versioned platform block, a presence
 * flag followed by the data, and builds its buffers on load.
 */
#include "eRuntime/model/eDynamicMesh.h"

#include "eRuntime/model/eDynamicMeshVisData.h"

#include "cFoundation/io/cWriteBlock.h"

ePlatformWriteTable<eDynamicMesh> eDynamicMesh::s_platformWrite(&eDynamicMesh::PlatformWritePc);

void eDynamicMesh::PlatformWritePc(const eDynamicMesh* mesh, cFile& file)
{
    cWriteBlock block(file, kPlatformVersion);
    block.Write(mesh->m_pVisData != nullptr);
    if (mesh->m_pVisData != nullptr) {
        mesh->m_pVisData->Write(block);
    }
}

bool eDynamicMesh::PlatformRead(cFile& file, cMemPool* pool)
{
    return cReadPlatformBlock(file, pool, kPlatformVersion, [&](cReadBlock& block) {
        bool hasVisData = false;
        block.Read(hasVisData);
        if (!hasVisData) {
            return true;
        }
        m_pVisData = eDynamicMeshVisData::Create(GetDataPool(pool));
        // The order matters: the data is read, then checked against the mesh's node and bone
        // counts, and only then given buffers. A failure at any step goes through PlatformFree.
        if (m_pVisData == nullptr || !m_pVisData->Read(block) ||
            !m_pVisData->FitsHierarchy(GetNodeCount(), GetBoneCount(), file.GetFilename()) ||
            !m_pVisData->CreateBuffers()) {
            PlatformFree();
            return false;
        }
        m_nMorphTargets = int16_t(m_pVisData->GetMaxMorphTargets());
        return true;
    });
}
