#pragma once

// For the static mesh tests:
//   StoredMesh         (support/StoredMesh.h) a mesh's stored form written by hand in any
//                      version the reader takes, with counts and blocks that can be bent
//   StaticMeshFixture  a data folder, a pool and the log, with reading, and grid meshes
//                      (support/StaticMeshBuilder.h) whose collision shape stands in as a
//                      named object: any registered class is stored as a typed object alike

#include "support/DataFileTestSupport.h"
#include "builders/StaticMeshBuilder.h"
#include "support/StoredMesh.h"

#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticMeshVisData.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cNamed.h"

#include <gtest/gtest.h>

#include <string>

class StaticMeshFixture : public ::testing::Test {
protected:
    // The mesh written by write(file) into the folder, read back into mesh.
    template <class Writer>
    bool ReadWritten(eStaticMesh& mesh, Writer&& write)
    {
        const std::string path = m_folder.Path("mesh.msh");
        WriteDataFile(path, [&](cFile& file) {
            write(file);
            cWriteBlock sentinel(file, 1);
            sentinel.Write(kOuterSentinel);
        });
        cFile file;
        EXPECT_TRUE(file.Open(path.c_str()));
        const bool read = mesh.Read(file, &m_pool);
        // Whatever the result, the reader stops where the mesh's block ends.
        cReadBlock sentinel(file, 1, false);
        int word = 0;
        sentinel.Read(word);
        EXPECT_EQ(word, kOuterSentinel);
        return read;
    }
    bool ReadStored(eStaticMesh& mesh, const eStaticMesh& source, const StoredMesh& form)
    {
        return ReadWritten(mesh, [&](cFile& file) { form.Write(file, source); });
    }
    bool ReadCopyOf(eStaticMesh& mesh, const eStaticMesh& source)
    {
        return ReadWritten(mesh, [&](cFile& file) { source.Write(file); });
    }

    // A grid mesh with a collision shape.
    eStaticMesh* MakeGridMesh(const GridMeshShape& shape = {})
    {
        eStaticMesh* const mesh = eStaticMesh::New(&m_pool, nullptr);
        BuildGridMesh(*mesh, &m_pool, shape);
        mesh->SetName("grid");
        mesh->SetLightingId(77);
        mesh->SetUsesColorStream(true);
        cNamed* const shapeObject = cNamed::New(&m_pool, mesh);
        shapeObject->SetName("hull");
        mesh->SetCollisionShape(shapeObject);
        return mesh;
    }

    unsigned int UsedBytes() const { return m_pool.GetAllocator()->GetUsedSize(); }

    TemporaryDataFolder m_folder;
    LogCapture m_log;
    cDynamicMemPool m_pool {"StaticMeshFixture", 4 * 1024 * 1024, 0};
};
