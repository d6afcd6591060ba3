/*
 * Sweeps spheres and rows of spheres against gathered collision candidates, and checks where they
 * stop, how they slide and which contacts they report. The fixture first culls the world into
 * bins; a handler then reads those bins, moves its volume in Run and passes contact lists to a
 * callback that copies them for the tests. Embedded handlers take the same bins but test a volume
 * that stands still. The contact plane solver is tested on its own, with hand-worked projections
 * and small linear systems.
 */
#include "eRuntime/collision/query/eSweptVolumeCollisionHandler.h"

#include "QueryTestRooms.h"
#include "QueryTestWorld.h"
#include "support/PoseTestSupport.h"

#include "eRuntime/collision/query/eCollisionCullBins.h"
#include "eRuntime/collision/query/eCollisionQuery.h"
#include "eRuntime/collision/query/eContactPlaneSolver.h"
#include "eRuntime/collision/query/eEmbedVolumeCollisionHandler.h"
#include "eRuntime/collision/shape/eCollisionHandlerVolume.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The normal is scaled to unit length, so cases may give a plain direction such as (1, 0, 1). The
// contact's other fields stay zero.
eContact ContactWithNormal(const mVec3& normal)
{
    eContact contact {};
    contact.normal = normal;
    contact.normal.Normalize();
    return contact;
}

// What the handler's callback was handed: the lists with the collector (blocking or
// embedded) and without it (soft).
struct Reports {
    // Static so that it can serve as the callback; the user pointer brings back the Reports to
    // fill. Each call appends one copied list, so the size of the outer vector counts reports and
    // not contacts.
    static void Take(eContactCollector* collector, void* user, eContact* contacts, int count)
    {
        Reports& reports = *static_cast<Reports*>(user);
        (collector != nullptr ? reports.blocking : reports.soft).emplace_back(contacts, contacts + count);
    }

    std::vector<std::vector<eContact>> blocking;
    std::vector<std::vector<eContact>> soft;
};

// Room 2 of three rooms along +y holds a wall whose near face is at y = 24.5 (collider 0)
// and a post whose near face is at y = 21.5 (collider 1), both in one model.
class eSweptVolumeCollisionHandlerTest : public testing::Test {
protected:
    // The order of the AddBox calls sets the collider numbers the tests rely on: the wall is 0 and
    // the post 1. The post's centre is at y = 25 − 3 = 22, which puts its near face at 21.5.
    void SetUp() override
    {
        walls.AddBox(AtPoint(0.0f, 0.0f, 0.0f), mVec3(4.9f, 0.5f, 4.0f));
        walls.AddBox(AtPoint(-3.0f, -3.0f, 0.0f), mVec3(0.5f, 0.5f, 4.0f));
        walls.Place(&world, AtPoint(0.0f, 25.0f, 0.0f), 7.0f);
    }

    // The candidates around a sweep from start to end of a sphere of radius.
    void Gather(const mVec3& start, const mVec3& end, float radius)
    {
        bins->Clear();
        const mCollideInfo sweep(start, end);
        // A sphere about the start with the sweep's length added to its radius holds the whole
        // path, and a slide too, as long as it travels no further than the sweep. From (0, 21, 0)
        // to (4, 25, 0) with radius 0.5 that is about 5.66 + 0.5 = 6.16. With start and end equal
        // it is just the sphere itself.
        eCullSphereQuery(&world, nullptr, QueryModel::kMask, 0, bins.get(), mSphere(start, radius + sweep.length))
            .Traverse();
    }
    // Sweeps the sphere with flags, reports into reports; where it ended.
    mVec3 Sweep(const mVec3& start, const mVec3& end, float radius, unsigned int flags, bool* outResult = nullptr,
                int ignoredCollider = -2)
    {
        // The bins must be filled before Run, as the handler takes its candidates from them and
        // not from the world.
        Gather(start, end, radius);
        eSweptSphereCollisionHandler handler(mSphere(start, radius));
        handler.SetCullBins(bins.get());
        handler.SetHandlerFlags(flags);
        handler.SetSweep(mCollideInfo(start, end));
        handler.SetCallback(&Reports::Take, &reports);
        // −2 means that nothing is ignored. It cannot be −1, which ignores the whole model, nor 0
        // or above, which name one collider.
        if (ignoredCollider != -2) {
            handler.AddIgnore(walls.Model(), ignoredCollider, true);
        }
        const bool result = handler.Run();
        if (outResult != nullptr) {
            *outResult = result;
        }
        // Run moves the sphere and the sweep's start together, so both must agree afterwards,
        // whether the sphere was stopped or not.
        EXPECT_EQ(handler.GetSweep().start, handler.GetSphere().GetCenter()) << "the sweep starts where it ended";
        return handler.GetSphere().GetCenter();
    }

    eWorld world;
    QueryTestRooms rooms {&world, 3};
    QueryModel walls {0x5EE1};
    std::unique_ptr<eCollisionCullBins> bins = std::make_unique<eCollisionCullBins>();
    // Lists pile up over several runs in one test; a test that wants a fresh start assigns an
    // empty Reports.
    Reports reports;
};

} // namespace

TEST(eContactPlaneSolverTest, ProjectionsKeepTheDisplacementOutOfEveryPlane)
{
    struct Case {
        const char* what;
        std::vector<mVec3> normals;
        mVec3 desired;
        mVec3 expected;
    };
    // A plane matters only when the move goes against its normal, that is, when their dot product
    // is negative. In the crease, (0, 1, −1) goes into both slopes; one adds (0.5, 0, 0.5) and the
    // other (−0.5, 0, 0.5), so together they cancel the fall and leave (0, 1, 0). In the last case
    // both dot products are positive and the move is unchanged.
    const Case cases[] = {
        {"one plane", {mVec3(0, -1, 0)}, mVec3(1, 1, 0), mVec3(1, 0, 0)},
        {"a corner of two walls", {mVec3(0, -1, 0), mVec3(-1, 0, 0)}, mVec3(1, 1, 0), mVec3(0, 0, 0)},
        {"a wall moved away from", {mVec3(0, -1, 0), mVec3(1, 0, 0)}, mVec3(1, 1, 0), mVec3(1, 0, 0)},
        {"floor and wall", {mVec3(0, 0, 1), mVec3(0, -1, 0)}, mVec3(1, 1, -1), mVec3(1, 0, 0)},
        {"a crease of two slopes", {mVec3(1, 0, 1), mVec3(-1, 0, 1)}, mVec3(0, 1, -1), mVec3(0, 1, 0)},
        {"planes the move leaves", {mVec3(0, 1, 0), mVec3(1, 0, 0)}, mVec3(1, 1, 0), mVec3(1, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<eContact> contacts;
        for (const mVec3& normal : c.normals) {
            contacts.push_back(ContactWithNormal(normal));
        }
        // Project changes the vector in place, so it works on a copy of the desired move.
        mVec3 displacement = c.desired;
        eContactPlaneSolver::Project(&displacement, contacts.data(), int(contacts.size()));
        EXPECT_TRUE(displacement.ApproxEqual(c.expected, 1e-5f))
            << displacement.x << ", " << displacement.y << ", " << displacement.z;
    }
}

TEST(eContactPlaneSolverTest, TheLinearSolveRefusesSingularSystems)
{
    // Rows are kMaxPlanes floats apart whatever the size of the system, so row 1 starts at index n
    // even when two unknowns are solved.
    constexpr int n = eContactPlaneSolver::kMaxPlanes;
    float matrix[n * n] = {};
    matrix[0] = 2.0f;
    matrix[1] = 1.0f;
    matrix[n] = 1.0f;
    matrix[n + 1] = 3.0f;
    // The system is 2x + y = 3 and x + 3y = 5. With x = 0.8 and y = 1.4 the left sides give 1.6 +
    // 1.4 = 3 and 0.8 + 4.2 = 5.
    const float rhs[2] = {3.0f, 5.0f};
    float x[2] = {};
    ASSERT_TRUE(eContactPlaneSolver::Solve(matrix, rhs, 2, x));
    EXPECT_NEAR(x[0], 0.8f, 1e-5f);
    EXPECT_NEAR(x[1], 1.4f, 1e-5f);

    // Only row 1 is rewritten; row 0 stays from the solve above. The two rows now ask 2x + y to be
    // both 3 and 5.
    matrix[n] = 2.0f; // row 1 = row 0 on the left
    matrix[n + 1] = 1.0f;
    EXPECT_FALSE(eContactPlaneSolver::Solve(matrix, rhs, 2, x));
    matrix[n] = 0.0f;
    matrix[n + 1] = 0.0f;
    // With 0 on the right as well, row 1 reads 0 = 0. That contradicts nothing but leaves no
    // single solution, and Solve must refuse it too.
    const float zeros[2] = {3.0f, 0.0f};
    EXPECT_FALSE(eContactPlaneSolver::Solve(matrix, zeros, 2, x)) << "a row of zeros";
}

TEST_F(eSweptVolumeCollisionHandlerTest, WithoutSlideTheSphereStopsAtTheWall)
{
    bool result = false;
    // The centre stops one radius before the face, at 24.5 − 0.5 = 24. The contact's time is
    // therefore 3, a distance along the sweep and not a fraction of its length of 7.
    const mVec3 end = Sweep(mVec3(2.0f, 21.0f, 0.0f), mVec3(2.0f, 28.0f, 0.0f), 0.5f, 0, &result);
    EXPECT_TRUE(result);
    EXPECT_TRUE(end.ApproxEqual(mVec3(2.0f, 24.0f, 0.0f), 1e-4f)) << end.y;
    ASSERT_EQ(reports.blocking.size(), 1u);
    EXPECT_NEAR(reports.blocking[0][0].time, 3.0f, 1e-4f);
    EXPECT_TRUE(reports.blocking[0][0].normal.ApproxEqual(mVec3(0.0f, -1.0f, 0.0f), 1e-5f));
    EXPECT_EQ(reports.blocking[0][0].collider, 0);
}

TEST_F(eSweptVolumeCollisionHandlerTest, EmptyBinsMoveTheWholeSweepAndReportNothing)
{
    // SetCullBins is not called, so the handler has no candidates. Run must return false and still
    // carry the sphere to the end of the sweep, even with the slide flag set.
    eSweptSphereCollisionHandler handler(mSphere(mVec3(0.0f, 2.0f, 0.0f), 0.5f));
    handler.SetHandlerFlags(eCollisionHandler::kHandlerSlide);
    handler.SetSweep(mCollideInfo(mVec3(0.0f, 2.0f, 0.0f), mVec3(1.0f, 5.0f, 0.0f)));
    handler.SetCallback(&Reports::Take, &reports);
    EXPECT_FALSE(handler.Run());
    EXPECT_TRUE(handler.GetSphere().GetCenter().ApproxEqual(mVec3(1.0f, 5.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(reports.blocking.empty());
}

TEST_F(eSweptVolumeCollisionHandlerTest, WithSlideTheSphereSlidesAlongTheWallByTheProjectedRest)
{
    // Meets the face with its centre at (3, 24, 0), √2 of the sweep left; projected on the
    // wall that is 1 along x.
    bool result = false;
    // The rest of the sweep is (1, 1, 0), and taking out the part that goes into the wall leaves
    // (1, 0, 0), the same sum as the solver's one-plane case.
    const mVec3 end = Sweep(mVec3(0.0f, 21.0f, 0.0f), mVec3(4.0f, 25.0f, 0.0f), 0.5f, eCollisionHandler::kHandlerSlide,
                            &result);
    EXPECT_TRUE(result);
    EXPECT_TRUE(end.ApproxEqual(mVec3(4.0f, 24.0f, 0.0f), 2e-3f)) << end.x << ", " << end.y;
}

TEST_F(eSweptVolumeCollisionHandlerTest, ACornerOfTwoWallsHoldsTheSphere)
{
    // A side wall whose face is at x = 2 makes a corner with the wall: the sphere slides up
    // the side wall into the corner and stays there.
    QueryModel side(0x5EE2);
    // The side wall spans y = 19 to 25, so it covers the whole climb. The centre first stops at
    // (1.5, 22.5, 0), one radius from the face at x = 2; the rest, (2.5, 2.5, 0), becomes 2.5
    // along y, which the wall cuts short at y = 24.
    side.AddBox(AtPoint(0.0f, 0.0f, 0.0f), mVec3(0.5f, 3.0f, 4.0f));
    side.Place(&world, AtPoint(2.5f, 22.0f, 0.0f), 5.0f);
    const mVec3 end = Sweep(mVec3(0.0f, 21.0f, 0.0f), mVec3(4.0f, 25.0f, 0.0f), 0.5f, eCollisionHandler::kHandlerSlide);
    EXPECT_TRUE(end.ApproxEqual(mVec3(1.5f, 24.0f, 0.0f), 2e-3f)) << end.x << ", " << end.y;
    // Held by two planes, the handler must give up after a limited number of passes instead of
    // reporting the same contacts on and on.
    EXPECT_LE(reports.blocking.size(), size_t(eSweptVolumeCollisionHandler::kMaxPasses));
}

TEST_F(eSweptVolumeCollisionHandlerTest, AnIgnoredColliderGivesNoContacts)
{
    const mVec3 from(-3.0f, 20.0f, 0.0f);
    const mVec3 to(-3.0f, 26.0f, 0.0f);
    // The post's face at 21.5 stops the centre at y = 21. Without the post, the wall behind it
    // stops the centre at 24, and with neither the sphere reaches 26.
    EXPECT_TRUE(Sweep(from, to, 0.5f, 0).ApproxEqual(mVec3(-3.0f, 21.0f, 0.0f), 1e-4f)) << "stopped by the post";
    EXPECT_TRUE(Sweep(from, to, 0.5f, 0, nullptr, 1).ApproxEqual(mVec3(-3.0f, 24.0f, 0.0f), 1e-4f))
        << "through the ignored post to the wall";
    EXPECT_TRUE(Sweep(from, to, 0.5f, 0, nullptr, -1).ApproxEqual(to, 1e-4f)) << "the whole model ignored";
}

TEST_F(eSweptVolumeCollisionHandlerTest, SoftContactsNeverBlockAndOnlyThoseBeforeTheBlockAreReported)
{
    QueryModel panes(0x5EE3);
    panes.AddBox(AtPoint(0.0f, 0.0f, 0.0f), mVec3(4.0f, 0.1f, 4.0f), QueryModel::kSoft); // face at y = 22.9
    panes.AddBox(AtPoint(0.0f, 4.0f, 0.0f), mVec3(4.0f, 0.1f, 4.0f), QueryModel::kSoft); // beyond the wall
    // The panes' near faces are at 22.9 and 26.9, so the sphere would touch them after 1.4 and
    // 5.4. The wall blocks it after 3, which leaves only the first pane to report.
    panes.Place(&world, AtPoint(0.0f, 23.0f, 0.0f), 5.0f);
    bool result = false;
    const mVec3 end = Sweep(mVec3(1.0f, 21.0f, 0.0f), mVec3(1.0f, 29.0f, 0.0f), 0.5f, 0, &result);
    EXPECT_TRUE(result);
    EXPECT_TRUE(end.ApproxEqual(mVec3(1.0f, 24.0f, 0.0f), 1e-4f)) << "through the pane, stopped by the wall";
    ASSERT_EQ(reports.soft.size(), 1u);
    ASSERT_EQ(reports.soft[0].size(), 1u) << "the pane beyond the wall is not reported";
    EXPECT_NEAR(reports.soft[0][0].time, 1.4f, 1e-4f);
}

TEST_F(eSweptVolumeCollisionHandlerTest, TheEmbeddedHandlerReportsWhereTheSphereOverlaps)
{
    const mVec3 centre(1.0f, 24.2f, 0.0f);
    // Start and end are the same point, so the cull covers just the sphere where it stands.
    Gather(centre, centre, 0.5f);
    eEmbedSphereCollisionHandler handler(mSphere(centre, 0.5f));
    handler.SetCullBins(bins.get());
    handler.SetCallback(&Reports::Take, &reports);
    EXPECT_TRUE(handler.Run());
    ASSERT_EQ(reports.blocking.size(), 1u);
    ASSERT_EQ(reports.blocking[0].size(), 1u);
    // For an embedded contact, time holds the depth and not a distance travelled: the sphere
    // reaches y = 24.2 + 0.5 = 24.7, 0.2 past the face at 24.5.
    EXPECT_NEAR(reports.blocking[0][0].time, 0.2f, 1e-4f) << "the depth";
    EXPECT_TRUE(reports.blocking[0][0].normal.ApproxEqual(mVec3(0.0f, -1.0f, 0.0f), 1e-5f));

    // The callback appends, so the lists of the first handler must go before the second one is
    // checked for having none.
    reports = Reports {};
    // From here the sphere reaches y = 22.5, 2 short of the wall, and the post's nearest side is
    // at x = −2.5, well off to the left.
    const mVec3 clear(1.0f, 22.0f, 2.0f);
    Gather(clear, clear, 0.5f);
    eEmbedSphereCollisionHandler free(mSphere(clear, 0.5f));
    free.SetCullBins(bins.get());
    free.SetCallback(&Reports::Take, &reports);
    EXPECT_FALSE(free.Run());
    EXPECT_TRUE(reports.blocking.empty());
}

TEST_F(eSweptVolumeCollisionHandlerTest, ARowOfSpheresStopsWhenItsFirstSphereMeetsTheWall)
{
    // A capsule of radius 0.5 standing from z = −1 to 1: three spheres along z, all of
    // which meet the wall's face together.
    eCollisionHandlerVolume volume;
    volume.SetCapsule(mVec3(2.0f, 21.0f, 0.0f), 0.5f, 1.0f);
    // With a single sphere the test would say nothing about how a row moves together.
    ASSERT_GE(volume.sphereCount, 2);
    const mCollideInfo sweep(mVec3(2.0f, 21.0f, 0.0f), mVec3(2.0f, 28.0f, 0.0f));
    // The radius of 1.5 is the capsule's half length of 1 plus its own radius of 0.5, so the cull
    // holds the whole capsule about its centre.
    Gather(sweep.start, sweep.end, 1.5f);

    eSweptMultiSphereCollisionHandler swept(volume);
    swept.SetCullBins(bins.get());
    swept.SetSweep(sweep);
    EXPECT_TRUE(swept.Run());
    // The segment's ends must move by the same 3 along y as the spheres and keep their z, or the
    // capsule and its spheres would drift apart.
    EXPECT_TRUE(swept.GetSegmentStart().ApproxEqual(mVec3(2.0f, 24.0f, -1.0f), 1e-4f));
    EXPECT_TRUE(swept.GetSegmentEnd().ApproxEqual(mVec3(2.0f, 24.0f, 1.0f), 1e-4f));
    for (int i = 0; i < swept.GetSphereCount(); ++i) {
        EXPECT_NEAR(swept.GetSphere(i).GetCenter().y, 24.0f, 1e-4f) << "sphere " << i;
    }

    eCollisionHandlerVolume resting;
    // Resting at y = 24.2, the capsule's spheres all reach 0.2 past the wall's face.
    resting.SetCapsule(mVec3(2.0f, 24.2f, 0.0f), 0.5f, 1.0f);
    Gather(mVec3(2.0f, 24.2f, 0.0f), mVec3(2.0f, 24.2f, 0.0f), 1.5f);
    eEmbedMultiSphereCollisionHandler embedded(resting);
    embedded.SetCullBins(bins.get());
    embedded.SetCallback(&Reports::Take, &reports);
    EXPECT_TRUE(embedded.Run());
    ASSERT_EQ(reports.blocking.size(), 1u);
    EXPECT_NEAR(reports.blocking[0][0].time, 0.2f, 1e-4f) << "one contact per distinct normal, at the depth";
}
