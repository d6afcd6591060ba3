/*
 * Checks how a volume answers a query's movement, and what of it survives a write, a read and an
 * assignment. The fixture owns one world; Place shapes, filters and activates a volume in it, and
 * Move runs a query aimed at that volume alone and returns how often it was entered, held inside
 * or exited. The block tests write to a file in a temporary folder and read it into another
 * volume, whose shape and frame must match or, after a failed read, stay untouched.
 */
#include "eRuntime/world/eVolume.h"
#include "eRuntime/world/eVolumeQuery.h"
#include "eRuntime/world/eWorld.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

// A quarter turn about z: local x lies along world y, local y along world −x.
const mBasis kQuarterAboutZ(mVec3(0, 1, 0), mVec3(-1, 0, 0), mVec3(0, 0, 1));

// Entered, inside and exited, as counts.
struct Found {
    int entered = 0;
    int inside = 0;
    int exited = 0;
    bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Found& found)
{
    return out << "entered " << found.entered << ", inside " << found.inside << ", exited " << found.exited;
}

class eVolumeTest : public testing::Test {
protected:
    // An active volume of category 1 in the world, at frame.
    void Place(eVolume& volume, eVolume::eVolumeType type, float radius, const mVec3& size, const mOCS& frame)
    {
        volume.SetShape(type, radius, size);
        volume.SetLocalToWorld(frame);
        volume.SetFilter(1, nullptr);
        volume.AddToWorld(&world);
        volume.SetVolumeFlagsOnOff(eVolume::kVolumeActive, 0);
    }

    Found Move(const eVolume& volume, const mVec3& from, const mVec3& to, unsigned int flags = 0)
    {
        // Naming the volume as the query's specific one keeps other volumes out of the counts, and
        // the mask 0xFF includes the category 1 that Place sets.
        eVolumeQuery query(from, to, flags, 0xFF, &volume);
        world.QueryVolumes(&query, nullptr);
        return {query.GetEnteredCount(), query.GetInsideCount(), query.GetExitedCount()};
    }

    eWorld world;
};

} // namespace

TEST_F(eVolumeTest, MovementsAreClassifiedAgainstEachShape)
{
    const mOCS far(mVec3(500, -300, 40), mBasis::Identity());
    const mOCS turned(mVec3(10, 0, 0), kQuarterAboutZ);
    struct Case {
        const char* name;
        eVolume::eVolumeType type;
        float radius;
        mVec3 size;
        mOCS frame;
        mVec3 from;
        mVec3 to;
        // For a movement with both ends inside, stay as entered counts in entered as well as
        // inside (1, 1, 0), while stay as exited counts in exited instead of inside (0, 0, 1).
        unsigned int flags;
        Found found;
    };
    // The far frame puts the sphere's centre at (500, -300, 40). A path from x 497 to 503 at y
    // -300.5 runs 0.5 beside the centre, within the radius 1, so it enters and exits though
    // neither end is inside; at y -298.5 it runs 1.5 beside it and misses. Box sizes are full
    // lengths: size 2 about world x 10 covers 9 to 11, so a path ending at 8.5 stays outside.
    const Case cases[] = {
        {"into a sphere", eVolume::kSphere, 1, mVec3(0.0f), far, mVec3(503, -300, 40), mVec3(500.5f, -300, 40), 0,
            {1, 0, 0}},
        {"out of a sphere", eVolume::kSphere, 1, mVec3(0.0f), far, mVec3(500.5f, -300, 40), mVec3(503, -300, 40), 0,
            {0, 0, 1}},
        {"through a far sphere in one step", eVolume::kSphere, 1, mVec3(0.0f), far, mVec3(497, -300.5f, 40),
            mVec3(503, -300.5f, 40), 0, {1, 0, 1}},
        {"past a sphere", eVolume::kSphere, 1, mVec3(0.0f), far, mVec3(497, -298.5f, 40), mVec3(503, -298.5f, 40), 0,
            {}},
        {"resting in a box", eVolume::kBox, 2, mVec3(2, 2, 2), turned, mVec3(10, 0.5f, 0), mVec3(10.5f, 0, 0), 0,
            {0, 1, 0}},
        {"resting in a box, stay as entered", eVolume::kBox, 2, mVec3(2, 2, 2), turned, mVec3(10, 0.5f, 0),
            mVec3(10.5f, 0, 0), eVolumeQuery::kReportStayAsEntered, {1, 1, 0}},
        {"resting in a box, stay as exited", eVolume::kBox, 2, mVec3(2, 2, 2), turned, mVec3(10, 0.5f, 0),
            mVec3(10.5f, 0, 0), eVolumeQuery::kReportStayAsExited, {0, 0, 1}},
        {"through a box in one step", eVolume::kBox, 2, mVec3(2, 2, 2), turned, mVec3(7, 0, 0), mVec3(13, 0, 0), 0,
            {1, 0, 1}},
        {"stopping short of a box", eVolume::kBox, 2, mVec3(2, 2, 2), turned, mVec3(7, 0, 0), mVec3(8.5f, 0, 0), 0,
            {}},
        // 4 long along local x (world y), 1 wide: inside at world y 1.5, outside at world x 10.75.
        {"into a turned long box", eVolume::kBox, 2.1f, mVec3(4, 1, 1), turned, mVec3(12, 1.5f, 0),
            mVec3(10, 1.5f, 0), 0, {1, 0, 0}},
        {"beside a turned long box", eVolume::kBox, 2.1f, mVec3(4, 1, 1), turned, mVec3(10.75f, 2, 0),
            mVec3(10.75f, 0, 0), 0, {}},
        // The rectangle spans world y ±1 (local x) and z ±0.5 (local z); local y > 0 is world x < 10.
        {"through a plane from its outer side", eVolume::kPlane, 1.2f, mVec3(2, 1, 0), turned, mVec3(9, 0.5f, 0.25f),
            mVec3(11, 0.5f, 0.25f), 0, {1, 0, 0}},
        {"back through a plane", eVolume::kPlane, 1.2f, mVec3(2, 1, 0), turned, mVec3(11, 0.5f, 0.25f),
            mVec3(9, 0.5f, 0.25f), 0, {0, 0, 1}},
        {"through a plane's plane beside the rectangle", eVolume::kPlane, 1.2f, mVec3(2, 1, 0), turned,
            mVec3(9, 0.5f, 0.75f), mVec3(11, 0.5f, 0.75f), 0, {}},
        {"along a plane", eVolume::kPlane, 1.2f, mVec3(2, 1, 0), turned, mVec3(10, -0.5f, 0), mVec3(10, 0.5f, 0), 0,
            {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eVolume volume(nullptr);
        Place(volume, c.type, c.radius, c.size, c.frame);
        EXPECT_EQ(Move(volume, c.from, c.to, c.flags), c.found);
    }
}

TEST_F(eVolumeTest, EachListKeepsTheFirst32VolumesFound)
{
    std::deque<eVolume> volumes; // in place: volumes are not copied
    // Centres run from x -2.0 to 1.9 in steps of 0.1, on the line y = 2 that the query moves
    // along, so the path enters and exits each of the 40 and both lists get more candidates than
    // they have places.
    for (int i = 0; i < 40; ++i) {
        volumes.emplace_back(nullptr);
        Place(volumes.back(), eVolume::kSphere, 1, mVec3(0.0f),
            mOCS(mVec3(0.1f * i - 2.0f, 2.0f, 0.0f), mBasis::Identity()));
    }
    eVolumeQuery query(mVec3(-10, 2, 0), mVec3(10, 2, 0), 0, 1, nullptr);
    world.QueryVolumes(&query, nullptr);
    ASSERT_EQ(query.GetEnteredCount(), eVolumeQuery::kMaxVolumes);
    EXPECT_EQ(query.GetExitedCount(), eVolumeQuery::kMaxVolumes);
    // Index 31 is the last place; past the end and below zero the getter must answer null. The
    // path's ends, x -10 and 10, lie outside all the spheres, so the inside list is empty and its
    // index 0 is null too.
    EXPECT_NE(query.GetEnteredObject(31), nullptr);
    EXPECT_EQ(query.GetEnteredObject(32), nullptr);
    EXPECT_EQ(query.GetEnteredObject(-1), nullptr);
    EXPECT_EQ(query.GetInsideObject(0), nullptr);
}

TEST_F(eVolumeTest, ARayOfAStandingQueryHasNoDirection)
{
    // Equal ends give a movement of length 0, which cannot be normalised; the ray must hold a zero
    // vector, and the sphere around the movement a zero radius.
    const eVolumeQuery query(mVec3(1, 2, 3), mVec3(1, 2, 3), 0, 1, nullptr);
    EXPECT_EQ(query.GetRay().length, 0.0f);
    EXPECT_EQ(query.GetRay().direction, mVec3(0.0f));
    EXPECT_EQ(query.GetWorldVolume().GetRadius(), 0.0f);
}

TEST_F(eVolumeTest, TheBlockKeepsShapeAndFrameButNotPlacement)
{
    TemporaryDataFolder folder;
    cDynamicMemPool pool("volume tests", 64 * 1024, 0);
    eVolume written(nullptr);
    Place(written, eVolume::kBox, 2.5f, mVec3(1, 2, 3), mOCS(mVec3(4, 5, 6), kQuarterAboutZ));
    // Replaces the category 1 from Place, so that category, filter object, flags and world all
    // differ from a fresh volume's values and the checks below can tell that the block did not
    // carry them.
    written.SetFilter(3, &written);

    eVolume read(nullptr);
    ASSERT_TRUE(WriteThenReadInOuterBlock(folder.Path("volume.bin"), [&](cFile& file) { written.Write(file); },
        [&](cFile& file) { return read.Read(file, &pool); }));
    EXPECT_EQ(read.GetVolumeType(), eVolume::kBox);
    EXPECT_EQ(read.GetRadius(), 2.5f);
    EXPECT_EQ(read.GetSize(), mVec3(1, 2, 3));
    EXPECT_EQ(read.GetLocalToWorld(), written.GetLocalToWorld());
    EXPECT_EQ(read.GetVolumeFlags(), 0u);
    EXPECT_EQ(read.GetCategory(), 0u);
    EXPECT_EQ(read.GetFilterObject(), nullptr);
    EXPECT_EQ(read.GetWorld(), nullptr);
}

// Another version, a short block or an unknown type: the read fails with a log line and the
// volume keeps what it held.
TEST_F(eVolumeTest, ABadBlockFailsAndLeavesTheVolumeAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(cFile&)> write;
    };
    // A body with all its fields: type, radius 9 and fifteen floats, as many as a size (3), an
    // origin (3) and a basis (9) hold. The values differ from those the volume starts with, so a
    // field stored before the failure would show.
    const auto fields = [](cWriteBlock& block, int32_t type) {
        block.Write(type);
        block.Write(9.0f);
        for (int i = 0; i < 15; ++i) {
            block.Write(1.0f);
        }
    };
    const Case cases[] = {
        {"version 2",
            [&](cFile& file) {
                cWriteBlock block(file, 2);
                fields(block, eVolume::kSphere);
            }},
        {"short",
            [](cFile& file) {
                // The body ends after the radius. Type and radius are good values, so this case
                // catches a reader that stores them before the rest has arrived.
                cWriteBlock block(file, 1);
                block.Write(static_cast<int32_t>(eVolume::kSphere));
                block.Write(9.0f);
            }},
        {"unknown type",
            [&](cFile& file) {
                cWriteBlock block(file, 1);
                fields(block, 3);
            }},
    };
    TemporaryDataFolder folder;
    cDynamicMemPool pool("volume tests", 64 * 1024, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eVolume volume(nullptr);
        volume.SetShape(eVolume::kBox, 2.0f, mVec3(1, 2, 3));
        LogCapture log;
        EXPECT_FALSE(WriteThenReadInOuterBlock(folder.Path("volume.bin"), c.write,
            [&](cFile& file) { return volume.Read(file, &pool); }));
        EXPECT_FALSE(log.Messages().empty());
        EXPECT_EQ(volume.GetVolumeType(), eVolume::kBox);
        EXPECT_EQ(volume.GetRadius(), 2.0f);
        EXPECT_EQ(volume.GetSize(), mVec3(1, 2, 3));
        EXPECT_EQ(volume.GetLocalToWorld(), mOCS::Identity());
    }
}

TEST_F(eVolumeTest, ACopyTakesTheShapeButNotThePlacement)
{
    eVolume source(nullptr);
    Place(source, eVolume::kSphere, 1.5f, mVec3(0.0f), mOCS(mVec3(1, 2, 3), mBasis::Identity()));
    source.SetFilter(4, &source);
    {
        eVolume copy(nullptr);
        copy = source;
        EXPECT_EQ(copy.GetVolumeType(), eVolume::kSphere);
        EXPECT_EQ(copy.GetRadius(), 1.5f);
        EXPECT_EQ(copy.GetLocalToWorld(), source.GetLocalToWorld());
        EXPECT_EQ(copy.GetCategory(), 4u);
        EXPECT_EQ(copy.GetFilterObject(), &source);
        EXPECT_EQ(copy.GetWorld(), nullptr);
        EXPECT_EQ(copy.GetNext(), nullptr);
    } // the copy's end must leave the source where it is
    // The path ends at the source's centre, so it enters without exiting. Mask 4 meets the
    // source's category, and the source itself is passed as the asker because it is its own filter
    // object.
    eVolumeQuery query(mVec3(-5, 2, 3), mVec3(1, 2, 3), 0, 4, nullptr);
    world.QueryVolumes(&query, &source);
    ASSERT_EQ(query.GetEnteredCount(), 1);
    EXPECT_EQ(query.GetEnteredObject(0), &source);
}
