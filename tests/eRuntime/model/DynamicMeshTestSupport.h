#pragma once

// Writing and reading the sample dynamic mesh of DynamicMeshSample.h in the tests.

#include "DynamicMeshSample.h"

#include "support/DataFileTestSupport.h"

#include <string>

inline Bytes WriteMesh(const std::string& path, const eDynamicMesh& mesh)
{
    return WriteDataFile(path, [&](cFile& file) { mesh.Write(file); });
}

// What mesh.Read gives for the file at path.
inline bool ReadMesh(const std::string& path, eDynamicMesh& mesh)
{
    cFile file;
    EXPECT_TRUE(file.Open(path.c_str()));
    return mesh.Read(file, nullptr);
}
