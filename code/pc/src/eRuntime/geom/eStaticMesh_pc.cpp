// The platform block of static meshes: their visibility data, read with its device
// buffers, written by this platform's writer, copied and freed.

#include "eRuntime/geom/eStaticMesh.h"

#include "eRuntime/geom/eStaticMeshVisData.h"

#include "cFoundation/memory/cMemPool.h"

ePlatformWriteTable<eStaticMesh> eStaticMesh::s_platformWrite(
    [](const eStaticMesh* mesh, cFile& file) { mesh->PlatformWrite(file); });

namespace {

// The pool a mesh's new visibility data is made in: the loading pool's video pool, or,
// without a loading pool, the one that holds the mesh.
cMemPool* VisDataPool(const eStaticMesh* mesh, cMemPool* loadingPool)
{
    if (loadingPool != nullptr) {
        return loadingPool;
    }
    cMemPool* const pool = cMemPool::GetPoolFromPtr(mesh);
    return pool != nullptr ? pool : cMemPool::GetGlobalPool();
}

} // namespace

void eStaticMesh::SetVisData(eStaticMeshVisData* data)
{
    if (data != m_pVisData) {
        PlatformFree();
        m_pVisData = data;
    }
}

void eStaticMesh::PlatformFree()
{
    delete m_pVisData;
    m_pVisData = nullptr;
}

int eStaticMesh::GetNumVisTriLists() const
{
    return m_pVisData != nullptr ? m_pVisData->GetNumTriLists() : 0;
}

void eStaticMesh::CopyPlatformData(const eStaticMesh& source)
{
    eStaticMeshVisData* copy = nullptr;
    if (source.m_pVisData != nullptr) {
        copy = eStaticMeshVisData::Create(VisDataPool(this, nullptr));
        if (copy != nullptr) {
            *copy = *source.m_pVisData;
        }
    }
    SetVisData(copy);
}

void eStaticMesh::PlatformWrite(cFile& file) const
{
    cWriteBlock block(file, kPlatformVersion);
    block.Write(m_pVisData != nullptr);
    if (m_pVisData != nullptr) {
        m_pVisData->Write(block);
    }
}

// Version 3 ends with data that is not read; the block's end steps over it.
bool eStaticMesh::PlatformRead(cFile& file, cMemPool* pool)
{
    return cReadPlatformBlock(file, pool, kOldestPlatformVersion, [&](cReadBlock& block) {
        bool hasVisData = false;
        block.Read(hasVisData);
        if (!hasVisData) {
            return true;
        }
        eStaticMeshVisData* const data = eStaticMeshVisData::Create(VisDataPool(this, pool));
        if (data == nullptr || !data->Read(block, pool)) {
            delete data;
            return false;
        }
        SetVisData(data);
        return true;
    });
}
