/*
 * Drives a path controller along the corner path, from (0, 0) over (0, 10) to (10, 10), where t
 * runs from 0 to 2 and one unit of t is 10 m. Reset chooses the path, the end and the first lead;
 * Update then takes the follower's position, sets curT to the nearest t and puts leadT some metres
 * further on, and returns true when there is no more to follow. The controller holds a handle, so
 * a path can vanish between two updates.
 */
#include "eRuntime/nav/ePathController.h"

#include "PathTestSupport.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float kControllerNear = 1e-4f;

class ePathControllerTest : public testing::Test {
protected:
    // A path in the object table, which the controller names by handle.
    std::unique_ptr<ePath> NewPath(const StoredPath& stored, uint32_t guid)
    {
        std::unique_ptr<ePath> path(ePath::New(&m_pool, nullptr));
        // EXPECT is used because GoogleTest's ASSERT macros return without a value and so do not
        // compile in a function that returns one.
        EXPECT_TRUE(ReadPath(m_folder, *path, stored));
        // Tests with two paths alive at once pass different numbers, so that each path has a GUID
        // of its own.
        path->SetGUID(cGUID(0x659, guid));
        EXPECT_TRUE(cManager::Add(path.get()));
        return path;
    }

    TemporaryDataFolder m_folder;
    cDynamicMemPool m_pool {"ePathControllerTest", 64 * 1024, 0};
};

} // namespace

TEST_F(ePathControllerTest, FollowsForwardAndArrives)
{
    const std::unique_ptr<ePath> path = NewPath(MakeCornerPath(), 1);
    ePathController follower;
    // The start and end are fractions of the path: 1.0 becomes endT 2. The follower stands beside
    // the point 2 m along, hence curT 0.2, while the lead begins at the start fraction.
    follower.Reset(cHandleT<ePath>(path.get()), mVec3(0.5f, 2.0f, 0.0f), 0.0f, 1.0f, false, true);
    EXPECT_EQ(follower.endT, 2.0f);
    EXPECT_NEAR(follower.curT, 0.2f, kControllerNear);
    EXPECT_EQ(follower.leadT, 0.0f);

    EXPECT_FALSE(follower.Update(1, 3.0f, mVec3(0.0f, 4.0f, 0.0f), true, 0.1f));
    EXPECT_NEAR(follower.leadT, 0.7f, kControllerNear); // 3 m ahead of 4 m
    // No ticks: the lead stays; a lead of 0 never arrives.
    EXPECT_FALSE(follower.Update(0, 3.0f, mVec3(0.0f, 6.0f, 0.0f), true, 0.1f));
    EXPECT_NEAR(follower.leadT, 0.7f, kControllerNear);
    EXPECT_NEAR(follower.curT, 0.6f, kControllerNear);
    // The follower already stands on the last point, so it is the lead of 0 alone that keeps this
    // from counting as an arrival.
    EXPECT_FALSE(follower.Update(1, 0.0f, mVec3(10.0f, 10.0f, 0.0f), true, 0.1f));
    // A negative lead counts as 1 cm.
    EXPECT_FALSE(follower.Update(1, -5.0f, mVec3(5.0f, 10.0f, 0.0f), true, 0.1f));
    // (5, 10) lies 15 m along the path, and 15.01 m is t 1.501.
    EXPECT_NEAR(follower.leadT, 1.501f, kControllerNear);
    EXPECT_TRUE(follower.Update(1, 3.0f, mVec3(10.0f, 10.0f, 0.0f), true, 0.1f));
}

TEST_F(ePathControllerTest, FollowsBackwardToTheStart)
{
    const std::unique_ptr<ePath> path = NewPath(MakeCornerPath(), 1);
    ePathController follower;
    follower.Reset(cHandleT<ePath>(path.get()), mVec3(10.0f, 10.0f, 0.0f), 1.0f, 0.0f, false, false);
    EXPECT_EQ(follower.endT, 0.0f);
    EXPECT_EQ(follower.leadT, 2.0f);
    // Backward the lead is taken off: (6, 10) is 16 m along, less 2 m is 14 m, t 1.4. In the next
    // update 1 m less 2 m would fall before the path, so the lead stops at 0.
    EXPECT_FALSE(follower.Update(1, 2.0f, mVec3(6.0f, 10.0f, 0.0f), false, 0.1f));
    EXPECT_NEAR(follower.leadT, 1.4f, kControllerNear);
    EXPECT_FALSE(follower.Update(1, 2.0f, mVec3(0.0f, 1.0f, 0.0f), false, 0.5f));
    EXPECT_NEAR(follower.leadT, 0.0f, kControllerNear);
    // With the last argument at 0.5, a follower 1 m from the start had not arrived and one 0.2 m
    // away has.
    EXPECT_TRUE(follower.Update(1, 2.0f, mVec3(0.0f, 0.2f, 0.0f), false, 0.5f));
}

TEST_F(ePathControllerTest, KeepLeadAndUnloadedPaths)
{
    const std::unique_ptr<ePath> first = NewPath(MakeCornerPath(), 1);
    std::unique_ptr<ePath> second = NewPath(MakeCornerPath(), 2);
    ePathController follower;
    // The start fraction 0.25 of endT 2 gives the lead 0.5, although the follower stands at the
    // same place by chance; the next Reset moves the position and shows which one counts when the
    // lead is kept.
    follower.Reset(cHandleT<ePath>(first.get()), mVec3(0.0f, 5.0f, 0.0f), 0.25f, 1.0f, false, true);
    EXPECT_NEAR(follower.leadT, 0.5f, kControllerNear);
    follower.Reset(cHandleT<ePath>(first.get()), mVec3(5.0f, 10.0f, 0.0f), 0.0f, 1.0f, true, true);
    EXPECT_NEAR(follower.leadT, 0.5f, kControllerNear); // the same path keeps the lead
    follower.Reset(cHandleT<ePath>(second.get()), mVec3(5.0f, 10.0f, 0.0f), 0.0f, 1.0f, true, true);
    EXPECT_NEAR(follower.leadT, 1.5f, kControllerNear); // another puts it at the closest point

    // Replicated: the path's key (a path not loaded from its file resolves to none) and the
    // three parameters to 1/1024.
    uint8_t buffer[64] = {};
    cOutStream out(buffer, sizeof(buffer), false);
    follower.Write(out);
    ePathController replica;
    cInStream in(buffer, sizeof(buffer));
    replica.Read(in);
    EXPECT_NEAR(replica.leadT, follower.leadT, 1.0f / 1024.0f);
    EXPECT_EQ(replica.endT, 2.0f);
    EXPECT_NEAR(replica.curT, follower.curT, 1.0f / 1024.0f);

    // The handle no longer resolves, and Update reports the end, so a caller waiting for arrival
    // does not wait forever.
    second.reset();
    EXPECT_TRUE(follower.Update(1, 2.0f, mVec3(0.0f), true, 0.1f)); // nothing left to follow
}
