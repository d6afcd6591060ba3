/*
 * Stores a tree's hull data in a versioned platform block and reads it back. The block opens with
 * a flag that says whether hull data follows. Reading fills a new record apart from the tree and
 * hands it over only once it has been read and checked whole, so a failed read leaves the tree's
 * earlier hull in place.
 */
#include "eRuntime/collision/shape/eBspTree.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/system/cLog.h"

namespace {

// Hull data as stored in the platform block; a record is only made from a sound one.
bool ReadHull(cReadBlock& block, cArray<mVec3>* vertices, cArray<uint16_t>* indices, uint32_t* colour)
{
    if (!vertices->Read(block) || !indices->Read(block)) {
        return false;
    }
    const int vertexCount = vertices->GetSize();
    for (int i = 0; i < indices->GetSize(); ++i) {
        // Valid indices run from 0 to vertexCount - 1: with 8 vertices, 7 passes and 8 refuses the
        // hull.
        if ((*indices)[i] >= vertexCount) {
            cLogError_("eBspTree: hull index %d names vertex %d of %d.", i, (*indices)[i], vertexCount);
            return false;
        }
    }
    if (block.GetBytesLeft() < sizeof(uint32_t)) {
        cLogError_("eBspTree: hull data ends before its colour.");
        return false;
    }
    block.Read(*colour);
    return true;
}

} // namespace

void eBspTree::WritePcPlatform(const eBspTree* tree, cFile& file)
{
    cWriteBlock block(file, kPlatformVersion);
    const eBspHullData* const hull = tree->m_pHullData;
    block.Write(hull != nullptr);
    if (hull != nullptr) {
        hull->vertices.Write(block);
        hull->indices.Write(block);
        block.Write(hull->colour);
    }
}

bool eBspTree::PlatformRead(eBspTree& tree, cFile& file)
{
    return cReadPlatformBlock(file, cMemPool::GetPoolFromPtr(&tree), kPlatformVersion, [&](cReadBlock& block) {
        bool present = false;
        block.Read(present);
        // A block without hull data is valid; the tree is left as it is.
        if (!present) {
            return true;
        }
        eBspHullData* const hull = new (GetDrawPool(), __FILE__, __LINE__) eBspHullData;
        if (hull == nullptr) {
            cLogError_("eBspTree: no room for hull data in the draw pool.");
            return false;
        }
        if (!ReadHull(block, &hull->vertices, &hull->indices, &hull->colour)) {
            delete hull;
            return false;
        }
        // Must come before the assignment, while m_pHullData still points to the old record.
        tree.PlatformFree();
        tree.m_pHullData = hull;
        return true;
    });
}
