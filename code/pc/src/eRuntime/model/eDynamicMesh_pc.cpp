#include "eRuntime/model/eDynamicMesh.h"

#include "eRuntime/model/eDynamicMeshVisData.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cMemBlockAllocation.h"

#include <optional>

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
    // The visibility data lies in the video pool, outside the block the loading pool carves.
    std::optional<cMemBlockSuspend> suspend;
    if (pool != nullptr) {
        suspend.emplace(pool);
    }
    cReadBlock block(file, kPlatformVersion, false);
    if (block.GetVersion() == cReadBlock::kBadVersion) {
        return false;
    }
    if (block.GetVersion() < kPlatformVersion) {
        block.Skip();
        return true;
    }
    bool hasVisData = false;
    block.Read(hasVisData);
    if (!hasVisData) {
        return true;
    }
    m_pVisData = eDynamicMeshVisData::Create(GetDataPool(pool));
    if (m_pVisData == nullptr || !m_pVisData->Read(block) ||
        !m_pVisData->FitsHierarchy(GetNodeCount(), GetBoneCount(), file.GetFilename()) ||
        !m_pVisData->CreateBuffers()) {
        PlatformFree();
        block.Skip();
        return false;
    }
    m_nMorphTargets = int16_t(m_pVisData->GetMaxMorphTargets());
    return true;
}
