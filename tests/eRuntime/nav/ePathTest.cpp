/*
 * Tests sampling, measuring, searching, editing and storing a path of straight segments, mostly on
 * m_corner, which runs from (0, 0) up to (0, 10) and across to (10, 10) with rolls of 170, -170
 * and 0. The whole part of t names a point and the fraction the way to the next, so t ends at 2
 * here and 10 m make one unit. SetUp reads the path from a file, and a failed read stops the test
 * before its body runs.
 */
#include "eRuntime/nav/ePath.h"

#include "PathTestSupport.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "mAlgebra/mBasis.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mOCS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float kPathNear = 1e-4f;

class ePathTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ReadPath(m_folder, m_corner, MakeCornerPath())); }

    TemporaryDataFolder m_folder;
    ePath m_corner {nullptr};
};

// Returns GetPosAt's out parameter by value, so that a position can stand directly in an
// expectation.
mVec3 PosAt(const ePath& path, float t)
{
    mVec3 pos;
    path.GetPosAt(t, &pos);
    return pos;
}

} // namespace

TEST_F(ePathTest, TypeRecordsAndProperties)
{
    EXPECT_EQ(cType::GetTypeFromId(24), ePath::Type());
    EXPECT_STREQ(ePath::Type()->GetFriendlyName(), "Path");
    EXPECT_STREQ(ePath::Type()->GetDataDirectory(), "Paths");
    EXPECT_STREQ(ePath::Type()->GetFileExtension(), "pth");
    EXPECT_EQ(cType::GetTypeFromId(25), ePathGroup::Type());
    EXPECT_EQ(ePathGroup(nullptr).GetManagedType(), ePath::Type());

    const cPropertyGroup* const general = m_corner.GetProperties();
    EXPECT_EQ(general->GetParent(), cNamed::Properties());
    int points = 0;
    EXPECT_TRUE(general->FindProperty("Points")->GetValue(m_corner, points));
    EXPECT_EQ(points, 3);
    float length = 0.0f;
    const cPropertyDesc* const lengthRecord = general->FindProperty("Length");
    EXPECT_TRUE(lengthRecord->GetValue(m_corner, length));
    EXPECT_EQ(length, 20.0f);
    EXPECT_TRUE(lengthRecord->IsReadOnly());
    EXPECT_EQ(lengthRecord->GetParams()->maximum, 4096.0);
}

TEST_F(ePathTest, SamplesPositionsDistancesAndRolls)
{
    EXPECT_EQ(m_corner.GetEndT(), 2.0f);
    EXPECT_EQ(PosAt(m_corner, 2.0f), mVec3(10.0f, 10.0f, 0.0f));
    EXPECT_EQ(PosAt(m_corner, 1.5f), mVec3(5.0f, 10.0f, 0.0f));
    EXPECT_EQ(m_corner.PathT2Units(1.25f), 12.5f);
    // Rolls of 170 and -170 meet at 180, not at 0.
    EXPECT_NEAR(std::fabs(m_corner.GetRollAt(0.5f)), 180.0f, kPathNear);
    EXPECT_NEAR(m_corner.GetRollAt(0.25f), 175.0f, kPathNear);
    EXPECT_NEAR(m_corner.GetRollAt(2.0f), 0.0f, kPathNear);

    // Parameters from scripts outside the path are taken at its ends.
    for (const float t : {-3.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(PosAt(m_corner, t), mVec3(0.0f, 0.0f, 0.0f)) << t;
        EXPECT_EQ(m_corner.PathT2Units(t), 0.0f) << t;
    }
    for (const float t : {2.5f, 7.0f, 1e9f}) {
        EXPECT_EQ(PosAt(m_corner, t), mVec3(10.0f, 10.0f, 0.0f)) << t;
        EXPECT_EQ(m_corner.PathT2Units(t), 20.0f) << t;
        EXPECT_NEAR(m_corner.GetRollAt(t), 0.0f, kPathNear) << t;
    }

    // One point: end 0, that point everywhere.
    StoredPath single;
    single.points = {PathPoint(1, 2, 3)};
    ePath one(nullptr);
    ASSERT_TRUE(ReadPath(m_folder, one, single));
    EXPECT_EQ(one.GetEndT(), 0.0f);
    EXPECT_EQ(PosAt(one, 0.0f), mVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(one.FindClosestPoint(mVec3(9.0f, 9.0f, 9.0f)), 0.0f);
    // The end parameter is the number of points less one, so an empty path gives -1 and can be
    // told from a single point's 0. Sampling it still writes a position, the origin.
    ePath none(nullptr);
    EXPECT_EQ(none.GetEndT(), -1.0f);
    EXPECT_EQ(PosAt(none, 0.5f), mVec3(0.0f));
}

TEST_F(ePathTest, UnitsToParameters)
{
    // Both segments are 10 m long, so t is the distance divided by 10. The same distances are
    // looked up from the start going forward and from the end going backward and must agree;
    // distances before or beyond the path stop at its ends, and 10 m falls exactly on the middle
    // point.
    const struct {
        float units, hint;
        bool forward;
        float t;
    } cases[] = {
        {5.0f, 0.0f, true, 0.5f},   {15.0f, 0.0f, true, 1.5f}, {25.0f, 0.0f, true, 2.0f}, {-4.0f, 0.0f, true, 0.0f},
        {15.0f, 2.0f, false, 1.5f}, {5.0f, 2.0f, false, 0.5f}, {-4.0f, 2.0f, false, 0.0f}, {10.0f, 0.0f, true, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(m_corner.Units2PathT(c.units, c.hint, c.forward), c.t, kPathNear)
            << c.units << " from " << c.hint << (c.forward ? " forward" : " backward");
    }
}

TEST_F(ePathTest, OrientationFollowsTheSegments)
{
    mBasis basis;
    mBasis expected;
    // Along +Y: heading 0; along +X: heading -90 (positive headings turn toward -X).
    const struct {
        float t;
        bool reverse;
        float heading, roll;
    } cases[] = {
        {0.0f, false, 0.0f, 170.0f},
        {2.0f, false, -90.0f, -170.0f}, // the last point takes the last segment and its first roll
        {1.0f, true, 180.0f, -170.0f},  // reverse at a whole t: toward the previous point, roll negated
        {1.5f, true, 90.0f, 85.0f},
    };
    for (const auto& c : cases) {
        m_corner.GetBasisAt(c.t, &basis, c.reverse);
        expected.SetHPR(c.heading, 0.0f, c.roll);
        EXPECT_TRUE(basis.ApproxEqual(expected, kPathNear)) << c.t << (c.reverse ? " reverse" : "");
    }
    mOCS frame;
    m_corner.GetOCSAt(0.5f, &frame, false);
    EXPECT_EQ(frame.origin, mVec3(0.0f, 5.0f, 0.0f));

    mVec3 direction;
    // The result is the distance along the path, 20 m, not the straight 14.1 m between the points.
    // The direction is the offset (10, 10) divided by that 20, so across a bend it is shorter than
    // a unit vector.
    EXPECT_EQ(m_corner.GetSegmentDir(0, 2, &direction), 20.0f);
    EXPECT_TRUE(direction.ApproxEqual(mVec3(0.5f, 0.5f, 0.0f), kPathNear));
    mBox box;
    m_corner.GetVolume(&box);
    EXPECT_EQ(box, mBox(mVec3(0.0f, 0.0f, 0.0f), mVec3(10.0f, 10.0f, 0.0f)));
}

TEST_F(ePathTest, ClosestPoints)
{
    EXPECT_NEAR(m_corner.FindClosestPoint(mVec3(-3.0f, 4.0f, 0.0f)), 0.4f, kPathNear);
    EXPECT_NEAR(m_corner.FindClosestPoint(mVec3(6.0f, 12.0f, 0.0f)), 1.6f, kPathNear);
    // The point lies beyond the last segment, so the search stops at the end and does not extend
    // the line.
    EXPECT_NEAR(m_corner.FindClosestPoint(mVec3(20.0f, 20.0f, 0.0f)), 2.0f, kPathNear);
    // Height counts in 3D only.
    EXPECT_NEAR(m_corner.FindClosestPoint2DXY(mVec3(-3.0f, 4.0f, 50.0f)), 0.4f, kPathNear);

    // Leaving a sphere of radius 5 around (0, 10): forward at (5, 10), backward at (0, 5).
    const mVec3 corner(0.0f, 10.0f, 0.0f);
    // The path starts 10 m from the corner, outside the sphere, enters it 5 m along and leaves it
    // 15 m along. The answer is the way out, 1.5, not the entry at 0.5; backward the two change
    // places.
    EXPECT_NEAR(m_corner.FindClosestPointMinDist(0.0f, 2.0f, 5.0f, corner), 1.5f, kPathNear);
    EXPECT_NEAR(m_corner.FindClosestPointMinDist(2.0f, 0.0f, 5.0f, corner), 0.5f, kPathNear);
    // A sphere the path lies outside of at the start: the start.
    EXPECT_EQ(m_corner.FindClosestPointMinDist(0.0f, 2.0f, 1.0f, mVec3(5.0f, 5.0f, 0.0f)), 0.0f);
    // One it never leaves: the default.
    EXPECT_EQ(m_corner.FindClosestPointMinDist(0.0f, 2.0f, 100.0f, corner), 2.0f);
}

TEST_F(ePathTest, MoveAlongPathStepsTowardTheTarget)
{
    float unused = 0.0f;
    // 60 ticks at 0.1 m a tick: 6 m.
    EXPECT_NEAR(m_corner.MoveAlongPath(60, 0.0f, 2.0f, unused, 0.1f, 0, 0, true), 0.6f, kPathNear);
    // The target lies behind, so the step goes down: 15 m less 6 m is 9 m, passing the middle
    // point at 10 m on the way.
    EXPECT_NEAR(m_corner.MoveAlongPath(60, 1.5f, 0.0f, unused, 0.1f, 0, 0, true), 0.9f, kPathNear);
    EXPECT_NEAR(m_corner.MoveAlongPath(600, 0.0f, 1.2f, unused, 0.1f, 0, 0, true), 1.2f, kPathNear); // not past it
    EXPECT_EQ(m_corner.MoveAlongPath(0, 0.5f, 2.0f, unused, 0.1f, 0, 0, true), 0.5f);
}

TEST_F(ePathTest, EditingMeasuresTheSegments)
{
    StoredPath start;
    start.points = {PathPoint(0, 0, 0)};
    ePath path(nullptr);
    ASSERT_TRUE(ReadPath(m_folder, path, start));
    EXPECT_EQ(path.AddPoint(4.0f), 1); // after a single point: along +Y
    // The new point continues the segment from (0, 0) to (0, 4) by 2 m and so lands on (0, 6).
    EXPECT_EQ(path.AddPoint(2.0f), 2); // along the last segment
    EXPECT_EQ(PosAt(path, 2.0f), mVec3(0.0f, 6.0f, 0.0f));
    EXPECT_EQ(path.GetLength(), 6.0f);

    LogCapture log;
    // The point is added even though the message is logged, so a path can contain a segment of
    // length zero.
    EXPECT_EQ(path.AddPoint(0.0f), 3);
    EXPECT_TRUE(log.Contains("Cannot have zero-length path segments"));
    // Starting from ones shows that GetSegmentDir writes zeros for the empty segment; dividing by
    // its length of 0 would give no usable direction.
    mVec3 direction(1.0f);
    EXPECT_EQ(path.GetSegmentDir(2, 3, &direction), 0.0f);
    EXPECT_EQ(direction, mVec3(0.0f));
}

TEST_F(ePathTest, StoredForm)
{
    StoredPath stored = MakeCornerPath();
    // A bad roll does not make the read fail: just that value is replaced, and the 170 of point 0
    // is kept.
    stored.points[1].roll = 200.0f; // out of range: read as 0
    stored.points[2].roll = std::numeric_limits<float>::quiet_NaN();
    stored.length = 99.0f; // as stored, not recomputed
    ePath read(nullptr);
    ASSERT_TRUE(ReadPath(m_folder, read, stored));
    EXPECT_EQ(read.GetPoint(1).roll, 0.0f);
    EXPECT_EQ(read.GetPoint(2).roll, 0.0f);
    EXPECT_EQ(read.GetPoint(0).roll, 170.0f);
    EXPECT_EQ(read.GetLength(), 99.0f);

    ePath again(nullptr);
    // The second path reads what the first one wrote, so the cleaned rolls and the odd length pass
    // through Write as well.
    ASSERT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("again.pth"), [&](cFile& file) { read.Write(file); },
                                          [&](cFile& file) { return again.Read(file, nullptr); }));
    ASSERT_EQ(again.GetNumPoints(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(again.GetPoint(k).pos, read.GetPoint(k).pos);
        EXPECT_EQ(again.GetPoint(k).distance, read.GetPoint(k).distance);
    }

    // Another version, or a count the block cannot hold, leaves the path as it was.
    StoredPath older = MakeCornerPath();
    older.version = 2;
    LogCapture log;
    EXPECT_FALSE(ReadPath(m_folder, again, older));
    EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("short.pth"),
        [&](cFile& file) {
            cWriteBlock block(file, ePath::kVersion);
            // The qualified call stores only the cObject part, so the block can then be filled by
            // hand with a count that its data does not match.
            ePath(nullptr).cObject::Write(file);
            block.Write(2);
            PathPoint(1, 1, 1).Write(block); // one of two points, and no length
        },
        [&](cFile& file) { return again.Read(file, nullptr); }));
    // again still has the three points and the length 99 from the good read, so neither failed
    // read cleared or partly replaced it.
    EXPECT_EQ(again.GetNumPoints(), 3);
    EXPECT_EQ(again.GetLength(), 99.0f);

    ePath copy(nullptr);
    copy = again;
    EXPECT_EQ(copy.GetNumPoints(), 3);
    EXPECT_EQ(copy.GetLength(), 99.0f);
}
