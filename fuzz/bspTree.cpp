// BSP trees: the bytes as a file holding a tree's current block (nodes, planes, platform
// block with the hull), read twice in a row, then an outer block holding the old form
// (nodes and planes only). Trees that could loop or index past their arrays must fail the
// read; a tree that reads must answer every point and segment query in bounded time, and
// nothing may stay behind once it is deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/collision/shape/eBspTree.h"

#include "cFoundation/io/cReadBlock.h"

#include <cfloat>

namespace {

void Query(const eBspTree& tree)
{
    if (tree.GetNumNodes() == 0) {
        return;
    }
    for (const mVec3& p : {mVec3(0, 0, 0), mVec3(1e3f, -1e3f, 5), mVec3(-0.5f, 0.25f, -2)}) {
        tree.Contains(p);
        tree.IsInSolid(p);
    }
    bool hit = false;
    float best = FLT_MAX;
    mPlane plane(0, 0, 1, 0);
    tree.Intersect(0, mVec3(0, 0, 100), mVec3(0, 0, 100), mVec3(0, 0, -100), -1, -1, &hit, &best, &plane);
    int triangles = 0;
    const mVec3* vertices = nullptr;
    const uint16_t* indices = nullptr;
    uint32_t colour = 0;
    tree.GetHullData(&triangles, &vertices, &indices, &colour);
    for (int i = 0; i < triangles * 3; ++i) {
        static_cast<void>(vertices[indices[i]].x);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz bspTree", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.bsp", data, size, [&](cFile& file) {
        eBspTree* const tree = eBspTree::New(pool, nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            if (tree->Read(file, pool)) {
                Query(*tree);
            }
        }
        {
            cReadBlock outer(file, 1, false);
            if (tree->ReadOld(outer)) {
                Query(*tree);
            }
        }
        delete tree;
    });
    return 0;
}
