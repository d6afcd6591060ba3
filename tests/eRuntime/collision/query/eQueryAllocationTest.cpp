// Casts, culls and handlers allocate nothing from the heap.

#include "QueryTestRooms.h"
#include "QueryTestWorld.h"

#include "support/CountingAllocator.h"
#include "support/PoseTestSupport.h"

#include "eRuntime/collision/query/eCollisionCullBins.h"
#include "eRuntime/collision/query/eCollisionQuery.h"
#include "eRuntime/collision/query/eEmbedVolumeCollisionHandler.h"
#include "eRuntime/collision/query/eRayCast.h"
#include "eRuntime/collision/query/eSphereCast.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The same five queries run twice, once before counting and once under a counter, and the second
// run must leave the count at zero.
TEST(eQueryAllocationTest, CastsCullsAndHandlersAllocateNothing)
{
    eWorld world;
    QueryTestRooms rooms(&world, 3);
    QueryModel walls(0xA110);
    walls.AddBox(AtPoint(0.0f, 0.0f, 0.0f), mVec3(4.9f, 0.5f, 4.0f));
    walls.AddSphere(mVec3(-3.0f, -3.0f, 0.0f), 0.5f);
    walls.Place(&world, AtPoint(0.0f, 25.0f, 0.0f), 7.0f);
    // Created out here, so that its own heap allocation falls before the counter starts.
    const auto bins = std::make_unique<eCollisionCullBins>();

    const auto runAll = [&] {
        eRayCast ray(mVec3(0.0f, 2.0f, 0.0f), mVec3(0.0f, 29.0f, 0.0f), QueryModel::kMask, false);
        EXPECT_TRUE(ray.Intersect(&world, nullptr));
        eSphereCast sphere(mVec3(0.0f, 2.0f, 0.0f), mVec3(0.0f, 29.0f, 0.0f), 0.5f, QueryModel::kMask, 0);
        EXPECT_TRUE(sphere.Intersect(&world, nullptr));
        eSphereCast sliding(mVec3(0.0f, 21.0f, 0.0f), mVec3(4.0f, 25.0f, 0.0f), 0.5f, QueryModel::kMask, 1);
        EXPECT_TRUE(sliding.Intersect(&world, nullptr));
        // Both runs share the bins, so they are emptied before the cull refills them for the
        // embedded handler below.
        bins->Clear();
        eCullBoxQuery(&world, nullptr, QueryModel::kMask, 0, bins.get(), mBox(mVec3(-1, 20, -1), mVec3(1, 26, 1)))
            .Traverse();
        // At y = 24.2 the sphere reaches to 24.7, which is 0.2 past the wall's near face at 24.5,
        // so Run has an overlap to find.
        eEmbedSphereCollisionHandler embedded(mSphere(mVec3(0.0f, 24.2f, 0.0f), 0.5f));
        embedded.SetCullBins(bins.get());
        EXPECT_TRUE(embedded.Run());
    };
    runAll(); // the debug statistics make their entry for each name once
    {
        const CountAllocations counter;
        runAll();
        EXPECT_EQ(counter.Count(), 0);
    }
    // A count of zero means something only if the counter works: the vector of 16 ints takes its
    // storage in one allocation, so this must read 1.
    const CountAllocations probe;
    const std::vector<int> allocated(16, 1);
    EXPECT_EQ(probe.Count(), 1) << "the counter sees what allocates";
}
