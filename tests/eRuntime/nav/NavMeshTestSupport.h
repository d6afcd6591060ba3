#pragma once

// Navigation meshes for tests, spelled out field by field: a StoredNavMesh is written as
// the mesh's stored block (a fresh mesh's object part, then the fields) and read into a
// mesh, so tests can build any mesh, sound or damaged, without a tool.

#include "eRuntime/nav/eNavMesh.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline eNavVert Vert(float x, float y, float z)
{
    eNavVert v;
    v.Set(mVec3(x, y, z));
    return v;
}

struct StoredNavMesh {
    unsigned int version = eNavMesh::kVersion;
    std::vector<eNavTri> tris;
    std::vector<eNavVert> verts;
    std::vector<uint8_t> connectionMap;
    mVec3 extentsMin {0.0f, 0.0f, 0.0f};
    mVec3 extentsMax {0.0f, 0.0f, 0.0f};
    mVec3 worldOffset {0.0f, 0.0f, 0.0f};
    std::vector<eNavPortal> links;

    // A map sized for the triangles, every entry None.
    void ClearConnections() { connectionMap.assign(size_t(eNavMesh::CalcConnectionMapSize(int(tris.size()))), 0); }

    void Write(cFile& file) const
    {
        cWriteBlock block(file, version);
        eNavMesh(nullptr).cObject::Write(file);
        WriteArray(block, tris);
        WriteArray(block, verts);
        block.Write(int(connectionMap.size()));
        for (const uint8_t byte : connectionMap) {
            block.Write(byte);
        }
        extentsMin.Write(block);
        extentsMax.Write(block);
        worldOffset.Write(block);
        WriteArray(block, links);
    }

private:
    template <class T>
    static void WriteArray(cWriteBlock& block, const std::vector<T>& values)
    {
        block.Write(int(values.size()));
        for (const T& value : values) {
            value.Write(block);
        }
    }
};

// Reads what write(file) put in a file of folder into mesh; the reader must consume all
// of it.
template <std::invocable<cFile&> Write>
bool ReadNavMesh(const TemporaryDataFolder& folder, eNavMesh& mesh, Write&& write)
{
    return WriteThenReadInOuterBlock(folder.Path("mesh.nav"), write,
                                     [&](cFile& file) { return mesh.Read(file, nullptr); });
}

inline bool ReadNavMesh(const TemporaryDataFolder& folder, eNavMesh& mesh, const StoredNavMesh& stored)
{
    return ReadNavMesh(folder, mesh, [&](cFile& file) { stored.Write(file); });
}

// A unit square of two triangles in metres, (0,0)-(s,s) at height z: triangle 0 is
// (0,0) (s,0) (s,s), triangle 1 is (0,0) (s,s) (0,s); they share the edge 2 of the first
// (vertex 2 to 0) and edge 1 of the second (vertex 0 to 1). Routes between them go
// through that edge.
inline StoredNavMesh MakeSquareNavMesh(float size = 2.0f, float z = 0.0f)
{
    StoredNavMesh mesh;
    mesh.verts = {Vert(0.0f, 0.0f, z), Vert(size, 0.0f, z), Vert(size, size, z), Vert(0.0f, size, z)};
    eNavTri first(0, 1, 2);
    first.neighbors[2] = 1;
    eNavTri second(0, 2, 3);
    second.neighbors[0] = 0;
    mesh.tris = {first, second};
    mesh.ClearConnections();
    // (0,1) through edge 3 of triangle 0; (1,0) through edge 1 of triangle 1.
    mesh.connectionMap[0] = uint8_t(eNavMesh::Edge20 << 2);
    mesh.connectionMap[0] |= uint8_t(eNavMesh::Edge01 << 4);
    mesh.extentsMin = mVec3(0.0f, 0.0f, z);
    mesh.extentsMax = mVec3(size, size, z);
    return mesh;
}

// Meshes in a pool of their own, in the object table when links or positions must name
// them. The registry of active meshes is shared by the whole process: every test leaves it
// empty.
class NavMeshFixture : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(eNavMesh::GetNumActiveNavMeshes(), 0); }

    std::unique_ptr<eNavMesh> NewMesh() { return std::unique_ptr<eNavMesh>(eNavMesh::New(&m_pool, nullptr)); }
    std::unique_ptr<eNavMesh> NewNamedMesh()
    {
        std::unique_ptr<eNavMesh> mesh = NewMesh();
        mesh->SetGUID(cGUID(0x657, ++m_nextGuid));
        EXPECT_TRUE(cManager::Add(mesh.get()));
        return mesh;
    }
    // A named mesh read from stored.
    std::unique_ptr<eNavMesh> LoadMesh(const StoredNavMesh& stored)
    {
        std::unique_ptr<eNavMesh> mesh = NewNamedMesh();
        EXPECT_TRUE(ReadNavMesh(m_folder, *mesh, stored));
        return mesh;
    }

    TemporaryDataFolder m_folder;
    cDynamicMemPool m_pool {"NavMeshFixture", 512 * 1024, 0};
    uint32_t m_nextGuid = 0;
};
