/*
 * Tests the static store in which collision code leaves what a debug view shows: named counters,
 * ray and sphere casts with their hits, contacts and objects, along with the settings that decide
 * which surfaces and fluids are drawn. A hit carries no reference to its cast and goes to the
 * latest one recorded, so a cast has to be added before its hit. Since all of this is shared by
 * the whole process, the fixture puts it back before and after each test. Clearing the lists keeps
 * the counter names, so those do carry over from one test to the next.
 */
#include "eRuntime/collision/eCollision.h"

#include "eRuntime/collision/eSurface.h"

#include "cFoundation/object/cManager.h"
#include "mAlgebra/mRay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class tViewObject : public cObject {
public:
    explicit tViewObject(const char* name) : cObject(nullptr) { SetName(name); }
};

class tViewSurface : public eSurface {
public:
    tViewSurface() : eSurface(nullptr) {}
};

// Each test starts and ends with empty lists and the view's settings at their start values.
class eCollisionTest : public ::testing::Test {
protected:
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }

    // A new view setting that a test changes needs its start value here as well, or it leaks into
    // the tests that follow.
    static void Restore()
    {
        eCollision::ClearCollisionLists();
        eCollision::SetViewFlags(0);
        eCollision::SetSurfaceDrawMask(0xFFFFFFFFu);
        eCollision::SetSelectedObject(nullptr);
    }

    // The start x tells the casts apart when a record is read back; each ray runs 2 units along y.
    static mRay Ray(float x) { return mRay(mVec3(x, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f), 2.0f); }
};

} // namespace

TEST_F(eCollisionTest, StatisticsCountByNameAndKeepTheirNamesWhenCleared)
{
    eCollision::IncrementStat("NP_SphereSphere");
    eCollision::IncrementStat("Cast Ray");
    eCollision::IncrementStat("NP_SphereSphere");
    EXPECT_EQ(eCollision::GetStat("NP_SphereSphere"), 2);
    EXPECT_EQ(eCollision::GetStat("Cast Ray"), 1);
    EXPECT_EQ(eCollision::GetStat("np_spheresphere"), 0) << "names are case sensitive";
    // Asking for a name that was never counted gives 0, not a failure.
    EXPECT_EQ(eCollision::GetStat("Cull Box"), 0);

    std::vector<std::string> names;
    for (const eCollisionViewStat& stat : eCollision::GetStats()) {
        names.push_back(stat.GetName());
    }
    // Only the order is checked, not the exact list, because names added by earlier tests may
    // still be present.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

    // Clearing zeroes the values but leaves the entries, so a name stays listed with a count of 0.
    eCollision::ClearCollisionLists();
    EXPECT_EQ(eCollision::GetStat("NP_SphereSphere"), 0);
    bool listed = false;
    for (const eCollisionViewStat& stat : eCollision::GetStats()) {
        listed = listed || std::string(stat.GetName()) == "NP_SphereSphere";
        EXPECT_EQ(stat.GetValue(), 0) << stat.GetName();
    }
    EXPECT_TRUE(listed);
    eCollision::IncrementStat("NP_SphereSphere");
    EXPECT_EQ(eCollision::GetStat("NP_SphereSphere"), 1);
}

TEST_F(eCollisionTest, AStatisticLookedUpOnceCountsWithItsNameAcrossClears)
{
    // A caller may look the entry up once and then count through the reference. That needs the
    // entry to stay at the same address when other names are added and when the lists are cleared.
    const eCollisionViewStat& stat = eCollision::FindOrAddStat("Cull Sphere");
    EXPECT_EQ(stat.GetValue(), 0) << "made with no count";
    eCollision::IncrementStat(stat);
    eCollision::IncrementStat("Cull Sphere");
    // One count came through the reference and one through the name, and both reach the same
    // entry.
    EXPECT_EQ(eCollision::GetStat("Cull Sphere"), 2);
    EXPECT_EQ(&eCollision::FindOrAddStat("Cull Sphere"), &stat) << "one entry per name";
    EXPECT_EQ(stat.GetValue(), 2) << "finding it again does not count";

    eCollision::IncrementStat("NP_BoxBox"); // a later name does not move the entry
    eCollision::ClearCollisionLists();
    eCollision::IncrementStat(stat);
    EXPECT_EQ(eCollision::GetStat("Cull Sphere"), 1);
}

TEST_F(eCollisionTest, HitsMarkTheLastRecordedCast)
{
    // With no cast recorded there is nothing to mark, so these hits must neither fail nor create a
    // record.
    eCollision::SetRayHit(mVec3(1.0f, 1.0f, 1.0f), mVec3(0.0f, 0.0f, 1.0f));
    eCollision::SetSphereHit(mVec3(1.0f, 1.0f, 1.0f), mVec3(0.0f, 0.0f, 1.0f), 0.5f);
    EXPECT_TRUE(eCollision::GetRayCasts().empty());
    EXPECT_TRUE(eCollision::GetSphereCasts().empty());

    eCollision::AddRayCast(Ray(1.0f));
    eCollision::AddRayCast(Ray(2.0f));
    eCollision::SetRayHit(mVec3(2.0f, 1.0f, 0.0f), mVec3(0.0f, -1.0f, 0.0f));
    ASSERT_EQ(eCollision::GetRayCasts().size(), 2u);
    // The hit belongs to the second ray alone.
    EXPECT_FALSE(eCollision::GetRayCasts()[0].hit);
    const eCollision::RayCastRecord& ray = eCollision::GetRayCasts()[1];
    EXPECT_TRUE(ray.hit);
    EXPECT_EQ(ray.start, mVec3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(ray.length, 2.0f);
    EXPECT_EQ(ray.hitPosition, mVec3(2.0f, 1.0f, 0.0f));

    eCollision::AddSphereCast(Ray(3.0f), 0.5f);
    eCollision::SetSphereHit(mVec3(3.0f, 1.0f, 0.0f), mVec3(0.0f, -1.0f, 0.0f), 0.5f);
    ASSERT_EQ(eCollision::GetSphereCasts().size(), 1u);
    const eCollision::SphereCastRecord& sphere = eCollision::GetSphereCasts()[0];
    EXPECT_TRUE(sphere.hit);
    EXPECT_EQ(sphere.radius, 0.5f);
    EXPECT_EQ(sphere.hitCentre, mVec3(3.0f, 1.0f, 0.0f));
    // The contact point is the centre moved back along the normal by the radius: y = 1 - (-1) *
    // 0.5 = 1.5.
    EXPECT_EQ(sphere.contactPoint, mVec3(3.0f, 1.5f, 0.0f));

    eCollision::ClearCollisionLists();
    EXPECT_TRUE(eCollision::GetRayCasts().empty());
    EXPECT_TRUE(eCollision::GetSphereCasts().empty());
}

// A paused game keeps casting without clearing: the lists stop at their bound, and a hit
// for a cast that found no room is not written onto an older record.
TEST_F(eCollisionTest, ListsAreBoundedAndHitsOfDroppedCastsAreDropped)
{
    for (int i = 0; i < eCollision::kMaxRecords + 10; ++i) {
        eCollision::AddRayCast(Ray(float(i)));
        eCollision::AddSphereCast(Ray(float(i)), 1.0f);
        eCollision::AddContact(mVec3(float(i), 0.0f, 0.0f), mVec3(0.0f, 0.0f, 1.0f));
    }
    EXPECT_EQ(int(eCollision::GetRayCasts().size()), eCollision::kMaxRecords);
    EXPECT_EQ(int(eCollision::GetSphereCasts().size()), eCollision::kMaxRecords);
    EXPECT_EQ(int(eCollision::GetContacts().size()), eCollision::kMaxRecords);
    // The records already held win: the last ten casts are the ones dropped, so the final entry is
    // still number kMaxRecords - 1.
    EXPECT_EQ(eCollision::GetRayCasts().back().start.x, float(eCollision::kMaxRecords - 1));

    eCollision::SetRayHit(mVec3::Zero(), mVec3(0.0f, 0.0f, 1.0f));
    eCollision::SetSphereHit(mVec3::Zero(), mVec3(0.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_FALSE(eCollision::GetRayCasts().back().hit);
    EXPECT_FALSE(eCollision::GetSphereCasts().back().hit);

    // Clearing makes room again and also ends the dropping of hits, so the next cast can be
    // marked.
    eCollision::ClearCollisionLists();
    eCollision::AddRayCast(Ray(5.0f));
    eCollision::SetRayHit(mVec3::Zero(), mVec3(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(eCollision::GetRayCasts().back().hit);
}

TEST_F(eCollisionTest, ObjectsAreListedOncePerFrame)
{
    tViewObject crate("Crate");
    tViewObject barrel("Barrel");
    eCollision::AddObject(&crate, true, cName("Box"), cName("Lid"), 3, eCollision::eObjectType_Rigid);
    // The crate is already listed, so this call changes nothing and the details of the first call
    // stay. The null object below is skipped too, which leaves two entries from four calls.
    eCollision::AddObject(&crate, false, cName("Sphere"), cName("Base"), 5, eCollision::eObjectType_Biped);
    eCollision::AddObject(nullptr, true, cName("Box"), cName("Lid"), 3, eCollision::eObjectType_Rigid);
    eCollision::AddObject(&barrel, false, cName("Capsule"), cName("Body"), 0, eCollision::eObjectType_Biped);
    ASSERT_EQ(eCollision::GetObjects().size(), 2u);
    const eCollisionViewObject& first = eCollision::GetObjects()[0];
    EXPECT_EQ(first.GetObject(), &crate);
    EXPECT_TRUE(first.GetName() == "Crate");
    EXPECT_TRUE(first.GetShapeName() == "Box");
    EXPECT_TRUE(first.GetColliderName() == "Lid");
    EXPECT_EQ(first.GetMask(), 3u);
    EXPECT_EQ(first.GetType(), uint32_t(eCollision::eObjectType_Rigid));
    EXPECT_TRUE(first.IsActive());
    EXPECT_FALSE(eCollision::GetObjects()[1].IsActive());

    eCollision::ClearCollisionLists();
    EXPECT_TRUE(eCollision::GetObjects().empty());
    // The once-only rule lasts until the lists are cleared; after that the same object is accepted
    // again.
    eCollision::AddObject(&crate, false, cName("Box"), cName("Lid"), 3, eCollision::eObjectType_Rigid);
    EXPECT_EQ(eCollision::GetObjects().size(), 1u);
}

TEST_F(eCollisionTest, SurfaceDrawFollowsMaskSoftnessAndHiddenSet)
{
    tViewSurface surface;
    surface.SetGUID(cGUID(0x57, 0x701));
    // The handle finds the surface through the manager, so the surface is registered under its
    // GUID first.
    ASSERT_TRUE(cManager::Add(&surface));
    const cHandleT<eSurface> handle(&surface);
    // Bits 1 and 2 are set: a draw mask of 0x2 shares one of them and 0x1 shares none.
    surface.SetCollisionMask(0x6);

    struct Case {
        const char* what;
        uint32_t drawMask;
        uint32_t viewFlags;
        bool soft;
        bool hidden;
        bool drawn;
    };
    const Case cases[] = {
        {"shared mask bit", 0x2, 0, false, false, true},
        {"no shared bit", 0x1, 0, false, false, false},
        {"soft, soft drawn", 0xFFFFFFFF, 0, true, false, true},
        {"soft, soft not drawn", 0xFFFFFFFF, eCollision::kViewNoSoft, true, false, false},
        {"hard, soft not drawn", 0xFFFFFFFF, eCollision::kViewNoSoft, false, false, true},
        {"hidden", 0xFFFFFFFF, 0, false, true, false},
    };
    // Every case sets all four inputs, so nothing carries over from the case before.
    for (const Case& c : cases) {
        eCollision::SetSurfaceDrawMask(c.drawMask);
        eCollision::SetViewFlags(c.viewFlags);
        surface.SetSurfaceFlag(eSurface::kSoftContact, c.soft);
        eCollision::SetSurfaceHidden(handle, c.hidden);
        EXPECT_EQ(eCollision::IsSurfaceDrawEnabled(handle), c.drawn) << c.what;
    }
    // The last case hid this surface. It is shown again so that the stale handle below is refused
    // for being stale and not for being hidden, and because Restore makes no call to unhide
    // surfaces.
    eCollision::SetSurfaceHidden(handle, false);
    EXPECT_FALSE(eCollision::IsSurfaceDrawEnabled(cHandleT<eSurface>())) << "an empty handle";
    cManager::Remove(&surface);
    EXPECT_FALSE(eCollision::IsSurfaceDrawEnabled(handle)) << "a stale handle";
}

TEST_F(eCollisionTest, FluidDrawingAndSelection)
{
    EXPECT_TRUE(eCollision::IsFluidDrawEnabled());
    // The flag switches fluid off, so view flags of 0 mean that it is drawn.
    eCollision::SetViewFlags(eCollision::kViewNoFluid);
    EXPECT_FALSE(eCollision::IsFluidDrawEnabled());

    tViewObject crate("Crate");
    // The selection is null at this point, so a plain pointer comparison would wrongly say yes.
    EXPECT_FALSE(eCollision::IsObjectSelected(nullptr)) << "nothing selected is no selection of null";
    eCollision::SetSelectedObject(&crate);
    EXPECT_TRUE(eCollision::IsObjectSelected(&crate));
    EXPECT_FALSE(eCollision::IsObjectSelected(nullptr));
}
