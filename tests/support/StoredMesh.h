/*
 * Serialises an existing mesh in a chosen layout, so that readers can be fed old or deliberately
 * inconsistent data. Write opens the outer block and puts into it the mesh part, the levels, the
 * collision shape and the platform block, in that order. The version fields pick which values
 * appear, while the content comes from the mesh passed in.
 */
#pragma once

// A static mesh's stored form written by hand, for the mesh tests and for the fuzz seeds of
// the forms our writer no longer makes (older versions, the colours of platform block 5).

#include "eRuntime/geom/eStaticMesh.h"
#include "eRuntime/geom/eStaticMeshVisData.h"

#include "cFoundation/io/cWriteBlock.h"

#include <cstdint>
#include <optional>
#include <vector>

// The stored form of a mesh, field by field, as each version lays it out. Counts left
// unset are the mesh's own.
struct StoredMesh {
    unsigned int version = eStaticMesh::kVersion;
    unsigned int meshVersion = eMesh::kVersion;
    unsigned int platformVersion = eStaticMesh::kPlatformVersion;
    unsigned int vertexBlockVersion = eStaticMeshVisData::kVertexBlockVersion;
    // An override changes only the number written, never the elements after it: nodeCount = 5 on a
    // three-node level writes 5, then three nodes. nodeCount and boxCount apply to every level
    // alike.
    std::optional<int> lodCount, nodeCount, boxCount, triListCount, vertexCount, indexCount;
    int vertexBytesMissing = 0; // taken off the end of the compact vertex block
    std::vector<uint32_t> colors; // platform version 5
    bool trailingWords = true; // data after the read parts, where versions 3 (platform) and 4 (mesh) have it

    void Write(cFile& file, const eStaticMesh& mesh) const
    {
        cWriteBlock block(file, version);
        WriteMeshPart(file, mesh);
        block.Write(lodCount.value_or(mesh.GetNumLODs()));
        for (int i = 0; i < mesh.GetNumLODs(); ++i) {
            WriteLOD(block, mesh.GetLOD(i));
        }
        if (version >= 5) {
            block.WriteBase(mesh.GetCollisionShape());
        }
        WritePlatformBlock(file, mesh.GetVisData());
        if (version == 4 && trailingWords) {
            block.Write(0x7777);
        }
    }

private:
    void WriteMeshPart(cFile& file, const eMesh& mesh) const
    {
        cWriteBlock block(file, meshVersion);
        // The qualified call bypasses virtual dispatch, so just the cObject part is written here
        // and the mesh fields follow by hand.
        mesh.cObject::Write(file);
        block.Write(mesh.GetNumMaterials());
        block.Write(mesh.GetRadius());
        block.Write(mesh.GetPositionScale());
        block.Write(mesh.GetInvPositionScale());
        if (meshVersion >= 4) {
            block.Write(mesh.UsesColorStream());
        }
        if (meshVersion >= 5) {
            block.Write(mesh.GetLightingId());
        }
    }

    void WriteLOD(cWriteBlock& block, const eStaticMeshVisLOD& lod) const
    {
        block.Write(lod.reserved);
        block.Write(lod.numTriLists);
        block.Write(lod.firstTriList);
        const int nodes = lod.nodes.GetSize();
        // From version 6 nodes and boxes are two arrays, each with its own count: 3, N0 N1 N2, 3,
        // B0 B1 B2. Earlier versions write one count and interleave them: 3, N0 B0 N1 B1 N2 B2.
        // There boxCount has no effect, and the level needs a box for each node.
        if (version >= 6) {
            block.Write(nodeCount.value_or(nodes));
            for (int i = 0; i < nodes; ++i) {
                lod.nodes[i].Write(block);
            }
            block.Write(boxCount.value_or(lod.boxes.GetSize()));
            for (int i = 0; i < lod.boxes.GetSize(); ++i) {
                lod.boxes[i].Write(block);
            }
            return;
        }
        block.Write(nodeCount.value_or(nodes));
        for (int i = 0; i < nodes; ++i) {
            lod.nodes[i].Write(block);
            lod.boxes[i].Write(block);
        }
    }

    void WritePlatformBlock(cFile& file, const eStaticMeshVisData* data) const
    {
        cWriteBlock block(file, platformVersion);
        // This flag tells whether a record follows; a mesh without one stores false and no record.
        block.Write(data != nullptr);
        if (data != nullptr) {
            WriteVisData(block, *data);
        }
        if (platformVersion == 3 && trailingWords) {
            block.Write(0x3333);
            block.Write(0x3333);
        }
    }

    void WriteVisData(cWriteBlock& block, const eStaticMeshVisData& data) const
    {
        block.Write(data.IsStrips());
        block.Write(triListCount.value_or(data.GetNumTriLists()));
        for (int i = 0; i < data.GetNumTriLists(); ++i) {
            data.GetTriList(i).Write(block);
        }
        block.Write(vertexCount.value_or(data.GetNumVerts()));
        const cArray<eStaticMeshCompactVertex>& vertices = data.GetCompactVerts();
        {
            cWriteBlock compact(block.GetFile(), vertexBlockVersion);
            // A compact vertex takes 16 bytes: nine vertices with vertexBytesMissing = 4 give 140
            // bytes, while the count above still says nine. With no bytes, null avoids indexing an
            // empty array.
            const int bytes = vertices.GetSize() * 16 - vertexBytesMissing;
            compact.WriteRaw(bytes, bytes > 0 ? &vertices[0] : nullptr);
        }
        {
            // Nothing is written into this block; it keeps the second vertex block's place in the
            // sequence.
            const cWriteBlock full(block.GetFile(), vertexBlockVersion);
        }
        block.Write(indexCount.value_or(data.GetNumIndices()));
        for (int i = 0; i < data.GetNumIndices(); ++i) {
            block.Write(data.GetIndices()[i]);
        }
        // No count precedes the colours and platformVersion isn't checked, so leave the list empty
        // for other layouts.
        for (const uint32_t color : colors) {
            block.Write(color);
        }
    }
};
