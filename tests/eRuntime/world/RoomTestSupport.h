#pragma once

// Builders for the tests of the room assets: trees spelled out node by node. A room's static
// model in these tests is the geometry tests' tTestDynamicGeom, made by its template.
// RoomFixture gives a pool and puts data objects into the object table under fresh GUIDs,
// so that handles to them resolve and their references read back (an object leaves the
// table when it is destroyed).

#include "eRuntime/collision/shape/eBspTree.h"
#include "geom/GeomTestSupport.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

// The planes of trees built in tests.
inline cArray<mPlane> Planes(std::initializer_list<mPlane> planes)
{
    cArray<mPlane> out;
    out.SetSize(int(planes.size()), mPlane(0.0f, 0.0f, 1.0f, 0.0f));
    int i = 0;
    for (const mPlane& plane : planes) {
        out[i++] = plane;
    }
    return out;
}

inline cArray<eBspNode> Nodes(std::initializer_list<eBspNode> nodes)
{
    cArray<eBspNode> out;
    out.SetSize(int(nodes.size()), eBspNode());
    int i = 0;
    for (const eBspNode& node : nodes) {
        out[i++] = node;
    }
    return out;
}

// The box min to max as six planes facing inward: open space inside, solid outside.
inline void MakeBoxTree(eBspTree& tree, const mVec3& min, const mVec3& max)
{
    const cArray<mPlane> planes = Planes({mPlane(1, 0, 0, min.x), mPlane(-1, 0, 0, -max.x), mPlane(0, 1, 0, min.y),
                                          mPlane(0, -1, 0, -max.y), mPlane(0, 0, 1, min.z), mPlane(0, 0, -1, -max.z)});
    cArray<eBspNode> nodes;
    nodes.SetSize(6, eBspNode());
    for (int k = 0; k < 6; ++k) {
        nodes[k] = eBspNode {uint8_t(k), eBspNode::kBackLeaf, uint8_t(k == 5 ? eBspNode::kFrontLeaf : k + 1)};
    }
    EXPECT_TRUE(tree.SetNodes(nodes, planes));
}

class RoomFixture : public testing::Test {
protected:
    // A new object of T in the pool, in the object table under a fresh GUID.
    template <class T>
    std::unique_ptr<T> NewNamed()
    {
        std::unique_ptr<T> object(T::New(&m_pool, nullptr));
        object->SetGUID(cGUID(0x900, ++m_nextGuid));
        EXPECT_TRUE(cManager::Add(object.get()));
        return object;
    }

    // What write(file) put into a file of the folder, read back by read(file) inside an
    // outer block that must end where the writer's did.
    template <class Write, class Read>
    bool WriteThenRead(Write&& write, Read&& read)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("asset.bin"), write, read);
    }

    TemporaryDataFolder m_folder;
    cDynamicMemPool m_pool {"room tests", 4 * 1024 * 1024, 0};

private:
    uint32_t m_nextGuid = 0;
};
