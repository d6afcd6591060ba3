#include "eRuntime/geom/eDynamicGeom.h"

#include "cFoundation/object/cManager.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/world/eWorld.h"
#include "mAlgebra/mFrustum.h"
#include "geom/GeomTestSupport.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

constexpr unsigned int kPlaced = eGeom::kGeomPlaced;
constexpr unsigned int kNeedsUpdate = eGeom::kGeomNeedsUpdate;

// A quarter turn about z: x goes to y.
const mBasis kQuarterTurn(mVec3(0, 1, 0), mVec3(-1, 0, 0), mVec3(0, 0, 1));

mOCS GeomFrameAt(float x, float y, float z, const mBasis& basis = mBasis::Identity())
{
    return mOCS(mVec3(x, y, z), basis);
}

// The tolerance takes up float rounding from multiplying and inverting bases; frames that were
// merely stored are compared exactly with EXPECT_EQ.
void ExpectFrameNear(const mOCS& actual, const mOCS& expected)
{
    EXPECT_TRUE(actual.ApproxEqual(expected, 1e-5f))
        << "origin " << actual.origin.x << ", " << actual.origin.y << ", " << actual.origin.z;
}

class eDynamicGeomTest : public ::testing::Test {
protected:
    eDynamicGeomTest()
    {
        geomTemplate.SetGUID(cGUID(0x626, 1));
        EXPECT_TRUE(cManager::Add(&geomTemplate));
        withTemplate = cHandleT<eGeomTemplate>(&geomTemplate);
        // A subtree cull passes over geometries without a template, so the three shared ones get
        // theirs here.
        for (tTestDynamicGeom* g : {&root, &child, &grandchild}) {
            g->SetTemplate(withTemplate, false);
        }
    }

    // Runs after the test body's locals are destroyed but before the fixture's members are, so a
    // member still queued for an update fails here.
    void TearDown() override { EXPECT_EQ(eGeom::GetFirstUpdate(), nullptr) << "the ring is left empty"; }

    // Culls the tree below top for the kind tTestDynamicGeom; what is culled records itself.
    static void CullTree(const tTestDynamicGeom& top)
    {
        const eCamera camera;
        const mFrustum frustum {};
        top.CullAttached(tTestDynamicGeom::Type(), 1, camera, frustum, nullptr, 0, 0, nullptr, 1.0f);
    }


    // Declared before the geometries and so destroyed after them; a test may end with root and
    // child still added to it.
    eWorld world;
    tTestDynamicGeomTemplate geomTemplate; // in the object table, so that handles reach it
    cHandleT<eGeomTemplate> withTemplate;
    tTestDynamicGeom root;
    tTestDynamicGeom child;
    tTestDynamicGeom grandchild;
};

} // namespace

TEST_F(eDynamicGeomTest, StartsAsARootWithFrameChanged)
{
    EXPECT_EQ(root.GetLocalToParent(), GeomFrameAt(0, 0, 0));
    EXPECT_EQ(root.GetAttachedSubIndex(), -1);
    // The whole word is compared, so a further dynamic flag set at construction would fail here
    // too.
    EXPECT_EQ(root.GetDynamicGeomFlags(), 0x10u);
    EXPECT_EQ(root.GetOwnOpacity(), 1.0f);
    EXPECT_EQ(root.GetSpawnOpacity(), 1.0f);
    EXPECT_EQ(root.GetLightColor(), eColor(0xFFFFFFFFu));
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_EQ(root.GetRoot(), &root);
}

TEST_F(eDynamicGeomTest, AttachingAlignsTheChildsFlagsWithTheParents)
{
    struct Case {
        const char* name;
        unsigned int parentOn;
        bool ownPlacement;
        unsigned int childOnBefore;
        unsigned int expected;
    };
    // Each row expects 0x24 whatever the parent was given. The first adds the parent's 0x1B,
    // making 0x3F. In the third the parent's 0x01 does not come over, because the child has its
    // own placement; in the fourth the child's 0x01 stays although the parent has none. In the
    // last the child's 0x08 is cleared.
    const Case cases[] = {
        {"placement, collision, sky and binning follow", 0x01 | 0x02 | 0x08 | 0x10, false, 0, 0x20 | 0x1F},
        {"scale axes the parent lacks go", 0, false, 0, 0x20 | 0x04},
        {"own placement keeps its own bit", 0x01, true, 0, 0x20 | 0x04},
        {"own placement keeps a set bit", 0, true, 0x01, 0x20 | 0x04 | 0x01},
        {"the child's own sky goes when the parent has none", 0, false, 0x08, 0x20 | 0x04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tTestDynamicGeom parent;
        tTestDynamicGeom hung;
        parent.SetScale(1.0f, eGeom::kGeomScaleX);
        parent.SetGeomFlagsOnOff(c.parentOn, 0);
        // Set before AddChild, since attaching is what reads it to decide whether placement
        // follows the parent.
        hung.SetDynamicGeomFlagsOnOff(c.ownPlacement ? eDynamicGeom::kDynGeomOwnPlacement : 0, 0);
        hung.SetGeomFlagsOnOff(c.childOnBefore, 0);
        ASSERT_TRUE(parent.AddChild(&hung, 3));
        EXPECT_EQ(hung.GetGeomFlags(), c.expected);
        EXPECT_EQ(hung.GetParent(), &parent);
        EXPECT_EQ(hung.GetAttachedSubIndex(), 3);
    }
}

TEST_F(eDynamicGeomTest, AttachingToTheSameParentAgainChangesNothing)
{
    ASSERT_TRUE(root.AddChild(&child, 1));
    child.GetLocalToWorld();
    child.SetScale(1.0f, 0);
    // root has no sky flag, so aligning the child a second time would clear this one and give the
    // repeat away.
    child.SetGeomFlagsOnOff(eGeom::kGeomSky, 0);
    const unsigned int flags = child.GetGeomFlags();

    // The call still reports success, but the new index 5 is not taken over.
    EXPECT_TRUE(root.AddChild(&child, 5));
    EXPECT_EQ(child.GetGeomFlags(), flags);
    EXPECT_EQ(child.GetAttachedSubIndex(), 1);
}

// A loop in the tree would send flag changes, frame updates and culls round it for ever.
TEST_F(eDynamicGeomTest, AGeometryCannotHangBelowItself)
{
    ASSERT_TRUE(root.AddChild(&child, -1));
    ASSERT_TRUE(child.AddChild(&grandchild, -1));
    LogCapture log;

    // Three lengths of loop: through two levels, through one, and a geometry attached to itself.
    EXPECT_FALSE(grandchild.AddChild(&root, -1));
    EXPECT_FALSE(child.AddChild(&root, -1));
    EXPECT_FALSE(root.AddChild(&root, -1));
    EXPECT_TRUE(log.Contains("eDynamicGeom"));

    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_EQ(child.GetParent(), &root);
    EXPECT_EQ(grandchild.GetParent(), &child);
    root.SetGeomFlagsOnOff(eGeom::kGeomSky, 0);
    EXPECT_NE(grandchild.GetGeomFlags() & eGeom::kGeomSky, 0u) << "the tree still works";
}

TEST_F(eDynamicGeomTest, MovingAChildToAnotherParentDetachesItFirst)
{
    tTestDynamicGeom other;
    ASSERT_TRUE(root.AddChild(&child, -1));
    ASSERT_TRUE(root.AddChild(&grandchild, -1));
    ASSERT_TRUE(other.AddChild(&child, -1));
    EXPECT_EQ(child.GetParent(), &other);

    // other records into the same list, so a walk from root that still followed child's old links
    // into the new tree would show.
    std::vector<const tTestDynamicGeom*> culled;
    for (tTestDynamicGeom* g : {&root, &child, &grandchild, &other}) {
        g->culled = &culled;
    }
    CullTree(root);
    EXPECT_EQ(culled, (std::vector<const tTestDynamicGeom*> {&root, &grandchild}));
}

TEST_F(eDynamicGeomTest, TheWorldFrameFollowsTheParentsSubObject)
{
    root.SetLocalToWorld(GeomFrameAt(10, 0, 0, kQuarterTurn));
    ASSERT_TRUE(root.AddChild(&child, -1));
    child.SetLocalToParent(GeomFrameAt(1, 0, 0));
    // The parent's turn takes the child's (1, 0, 0) to (0, 1, 0), and adding the origin (10, 0, 0)
    // gives (10, 1, 0). The child's own basis is the identity, so it shows the parent's turn.
    ExpectFrameNear(child.GetLocalToWorld(), GeomFrameAt(10, 1, 0, kQuarterTurn));

    // Position only: the parent's turn is dropped.
    child.SetDynamicGeomFlagsOnOff(eDynamicGeom::kDynGeomPositionOnly, 0);
    child.SetLocalToParent(GeomFrameAt(1, 0, 0));
    root.SetLocalToWorld(GeomFrameAt(20, 0, 0, kQuarterTurn));
    // The offset is now added unturned: 20 + 1 along x, with the child's own identity basis.
    ExpectFrameNear(child.GetLocalToWorld(), GeomFrameAt(21, 0, 0));
}

TEST_F(eDynamicGeomTest, SettingAChildsWorldFrameKeepsItRelativeToTheParent)
{
    root.SetLocalToWorld(GeomFrameAt(10, 0, 0, kQuarterTurn));
    ASSERT_TRUE(root.AddChild(&child, -1));
    child.SetLocalToWorld(GeomFrameAt(10, 2, 0));
    // The child stands (0, 2, 0) from the parent in the world. Undoing the quarter turn takes y
    // back to x, hence (2, 0, 0), and the basis is the inverse turn, so that both together give
    // the identity.
    ExpectFrameNear(
        child.GetLocalToParent(), GeomFrameAt(2, 0, 0, mBasis(mVec3(0, -1, 0), mVec3(1, 0, 0), mVec3(0, 0, 1))));
    ExpectFrameNear(child.GetLocalToWorld(), GeomFrameAt(10, 2, 0));

    root.SetLocalToWorld(GeomFrameAt(0, 0, 0, kQuarterTurn));
    ExpectFrameNear(child.GetLocalToWorld(), GeomFrameAt(0, 2, 0)); // moves with the parent

    // A position-only child reads back the world frame it was given under a turned parent.
    child.SetDynamicGeomFlagsOnOff(eDynamicGeom::kDynGeomPositionOnly, 0);
    // root stands at the origin, so without its turn the local and world frames agree. Were the
    // turn undone as before, the local origin would be (4, -3, 0).
    child.SetLocalToWorld(GeomFrameAt(3, 4, 0));
    ExpectFrameNear(child.GetLocalToWorld(), GeomFrameAt(3, 4, 0));
    ExpectFrameNear(child.GetLocalToParent(), GeomFrameAt(3, 4, 0));
}

TEST_F(eDynamicGeomTest, DetachingUnderAScaledParentKeepsThePlaceWithAnOrthonormalBasis)
{
    const mBasis scaledTurn(mVec3(0, 2, 0), mVec3(-2, 0, 0), mVec3(0, 0, 2));
    root.SetLocalToWorld(GeomFrameAt(5, 5, 0, scaledTurn));
    ASSERT_TRUE(root.AddChild(&child, -1));
    child.SetLocalToParent(GeomFrameAt(1, 0, 0));
    // The doubled turn takes (1, 0, 0) to (0, 2, 0), so the child stands at (5, 7, 0).
    const mVec3 before = child.GetLocalToWorld().origin;

    child.Detach();
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_EQ(child.GetAttachedSubIndex(), -1);
    EXPECT_EQ(root.GetParent(), nullptr);
    // The basis vectors had length 2 from the parent; detaching brings them to length 1, which
    // leaves the plain quarter turn at the same origin.
    ExpectFrameNear(child.GetLocalToWorld(), mOCS(before, kQuarterTurn));
    child.Detach(); // without a parent, nothing
    ExpectFrameNear(child.GetLocalToWorld(), mOCS(before, kQuarterTurn));
}

TEST_F(eDynamicGeomTest, FlagChangesComeDownTheTreeExceptOwnPlacement)
{
    tTestDynamicGeom underOwn;
    ASSERT_TRUE(root.AddChild(&child, -1));
    ASSERT_TRUE(root.AddChild(&grandchild, -1));
    grandchild.SetDynamicGeomFlagsOnOff(eDynamicGeom::kDynGeomOwnPlacement, 0);
    ASSERT_TRUE(grandchild.AddChild(&underOwn, -1));
    root.SetGeomFlagsOnOff(kPlaced | eGeom::kGeomCollidable, 0);
    // Placement set on root stopped at grandchild, so it is set here by hand and goes on to
    // underOwn.
    grandchild.SetGeomFlagsOnOff(kPlaced, 0);

    // grandchild loses collision, which it still takes from root, but keeps placement. underOwn
    // has no placement of its own and matches grandchild, not root.
    root.SetGeomFlagsOnOff(0, kPlaced | eGeom::kGeomCollidable);
    EXPECT_EQ(child.GetGeomFlags() & (kPlaced | eGeom::kGeomCollidable), 0u);
    EXPECT_EQ(grandchild.GetGeomFlags() & (kPlaced | eGeom::kGeomCollidable), kPlaced);
    EXPECT_EQ(underOwn.GetGeomFlags() & (kPlaced | eGeom::kGeomCollidable), kPlaced) << "follows its own parent";
}

TEST_F(eDynamicGeomTest, MarkingSetsFrameChangedDownTheTree)
{
    ASSERT_TRUE(root.AddChild(&child, -1));
    ASSERT_TRUE(child.AddChild(&grandchild, -1));
    // The flag is cleared by hand on all three, so finding it again below can only be the work of
    // SetLocalToWorld on root.
    for (tTestDynamicGeom* g : {&root, &child, &grandchild}) {
        g->GetLocalToWorld();
        g->SetDynamicGeomFlagsOnOff(0, eDynamicGeom::kDynGeomFrameChanged);
    }
    root.SetLocalToWorld(GeomFrameAt(1, 0, 0));
    for (tTestDynamicGeom* g : {&root, &child, &grandchild}) {
        EXPECT_NE(g->GetDynamicGeomFlags() & eDynamicGeom::kDynGeomFrameChanged, 0u);
        EXPECT_NE(g->GetGeomFlags() & kNeedsUpdate, 0u);
    }
}

TEST_F(eDynamicGeomTest, InvalidatingChildrenMarksOneLevelOnly)
{
    ASSERT_TRUE(root.AddChild(&child, -1));
    ASSERT_TRUE(child.AddChild(&grandchild, -1));
    // Brings the whole tree up to date, so that the marks checked below come from MarkChildren
    // alone.
    root.UpdateLocalToWorldRecurse();
    for (tTestDynamicGeom* g : {&root, &child, &grandchild}) {
        EXPECT_EQ(g->GetGeomFlags() & kNeedsUpdate, 0u);
        g->SetDynamicGeomFlagsOnOff(0, eDynamicGeom::kDynGeomFrameChanged);
    }
    // Unlike SetLocalToWorld, this leaves both root itself and the grandchild unmarked.
    root.MarkChildren();
    EXPECT_NE(child.GetGeomFlags() & kNeedsUpdate, 0u);
    EXPECT_NE(child.GetDynamicGeomFlags() & eDynamicGeom::kDynGeomFrameChanged, 0u);
    EXPECT_EQ(grandchild.GetGeomFlags() & kNeedsUpdate, 0u);
    EXPECT_EQ(root.GetGeomFlags() & kNeedsUpdate, 0u);
}

TEST_F(eDynamicGeomTest, MarkedChildrenInAWorldAreFlushedWithTheRing)
{
    ASSERT_TRUE(root.AddChild(&child, -1));
    for (tTestDynamicGeom* g : {&root, &child}) {
        g->SetRadius(1.0f);
        g->AddToWorld(&world);
    }
    root.SetGeomFlagsOnOff(kPlaced, 0);
    EXPECT_FALSE(child.IsInNeedsUpdateList()) << "placed when the flag came down";
    // Drops what was noted while placing, and by earlier tests, so that the list below holds just
    // this flush.
    PlacementUpdates().clear();

    root.MarkChildren();
    EXPECT_TRUE(child.IsInNeedsUpdateList());
    // The child is noted because it is placed, marked and in a world; root was not marked and
    // stays out.
    eGeom::CleanNeedsUpdateList();
    EXPECT_EQ(PlacementUpdates(), (std::vector<const eGeom*> {&child}));
    // The change comes down to child as well, so neither is still placed when the fixture is
    // destroyed.
    root.SetGeomFlagsOnOff(0, kPlaced);
}

TEST_F(eDynamicGeomTest, CullingASubtreeTakesOneKindWithATemplate)
{
    tOtherDynamicGeom other;
    tTestDynamicGeom alone;
    tTestDynamicGeom noTemplate;
    ASSERT_TRUE(root.AddChild(&other, -1));
    ASSERT_TRUE(root.AddChild(&alone, -1));
    ASSERT_TRUE(root.AddChild(&noTemplate, -1));
    ASSERT_TRUE(other.AddChild(&child, -1));
    ASSERT_TRUE(root.AddChild(&grandchild, -1));
    alone.SetDynamicGeomFlagsOnOff(eDynamicGeom::kDynGeomCullAlone, 0);
    // With templates given, other is left out for its kind alone and alone for its cull-alone
    // flag; noTemplate has neither reason and lacks only the template.
    other.SetTemplate(withTemplate, false);
    alone.SetTemplate(withTemplate, false);

    std::vector<const tTestDynamicGeom*> culled;
    // The cast gives the braced list a single element type, without which the loop would not
    // compile.
    for (tTestDynamicGeom* g : {&root, static_cast<tTestDynamicGeom*>(&other), &alone, &noTemplate, &child, &grandchild}) {
        g->culled = &culled;
    }
    // other is passed over but the walk still goes below it, so child is reached, and before
    // grandchild because other was attached first.
    CullTree(root);
    EXPECT_EQ(culled, (std::vector<const tTestDynamicGeom*> {&root, &child, &grandchild})) << "ring order";
}

TEST_F(eDynamicGeomTest, OpacityFadesWithTheTemplatesDistance)
{
    eCamera camera;
    camera.SetCameraToWorld(GeomFrameAt(0, 0, 0), true);
    ASSERT_EQ(camera.GetFOVDistanceTo(mVec3(0, 3, 0)), 3.0f);
    tTestDynamicGeom bare;
    // Zero comes out even with full own opacity and a scale of 1.
    EXPECT_EQ(bare.GetOpacity(camera, 1.0f), 0.0f) << "a root without template";

    root.SetTemplate(cHandleT<eGeomTemplate>(&geomTemplate), false);
    root.SetRadius(2.0f);
    root.SetLocalToWorld(GeomFrameAt(0, 1003, 0));
    root.SetOpacity(0.5f);
    root.SetSpawnOpacity(0.5f);
    // The two factors of 0.5 are own and spawn opacity, 2 is the scale passed in, and 0.75 is what
    // the distance leaves; together 0.375.
    EXPECT_FLOAT_EQ(root.GetOpacity(camera, 2.0f), 0.5f * 2.0f * 0.75f * 0.5f);

    ASSERT_TRUE(root.AddChild(&child, -1));
    child.SetOpacity(0.5f);
    child.SetSpawnOpacity(0.0f);
    // The child's opacity 0.5 times the scale 1 is handed to root as its scale. The child's spawn
    // opacity of 0 does not count, or the result would be 0.
    EXPECT_FLOAT_EQ(child.GetOpacity(camera, 1.0f), root.GetOpacity(camera, 0.5f)) << "the parent's fade decides";
}

// A copy that took the tree links would, when destroyed, unlink the source from its parent's
// ring and detach the source's children.
TEST_F(eDynamicGeomTest, ACopyStartsDetachedWithNoChildren)
{
    ASSERT_TRUE(root.AddChild(&child, 4));
    ASSERT_TRUE(child.AddChild(&grandchild, -1));
    child.SetLocalToParent(GeomFrameAt(1, 2, 3));
    child.SetOpacity(0.25f);
    {
        // The inner block destroys the copy before the final checks, which is when wrongly taken
        // links would do their damage.
        tTestDynamicGeom copy;
        copy = child;
        EXPECT_EQ(copy.GetParent(), nullptr);
        EXPECT_EQ(copy.GetAttachedSubIndex(), -1);
        EXPECT_EQ(copy.GetLocalToParent(), GeomFrameAt(1, 2, 3));
        EXPECT_EQ(copy.GetOwnOpacity(), 0.25f);
        // Flags come down to children, so a copy that shared child's would pass sky on to
        // grandchild.
        copy.SetGeomFlagsOnOff(eGeom::kGeomSky, 0);
        EXPECT_EQ(grandchild.GetGeomFlags() & eGeom::kGeomSky, 0u) << "no children of its own";
    }
    EXPECT_EQ(child.GetParent(), &root);
    EXPECT_EQ(grandchild.GetParent(), &child);
    std::vector<const tTestDynamicGeom*> culled;
    for (tTestDynamicGeom* g : {&root, &child, &grandchild}) {
        g->culled = &culled;
    }
    CullTree(root);
    EXPECT_EQ(culled, (std::vector<const tTestDynamicGeom*> {&root, &child, &grandchild}));
}

TEST_F(eDynamicGeomTest, DestructionDetachesBothWays)
{
    root.SetLocalToWorld(GeomFrameAt(10, 0, 0, kQuarterTurn));
    // Held in an optional so that the test can destroy it at a chosen moment, between two levels
    // that live on.
    std::optional<tTestDynamicGeom> middle;
    middle.emplace();
    ASSERT_TRUE(root.AddChild(&child, -1));
    ASSERT_TRUE(root.AddChild(&*middle, -1));
    ASSERT_TRUE(middle->AddChild(&grandchild, -1));
    middle->SetLocalToParent(GeomFrameAt(1, 0, 0));
    grandchild.SetLocalToParent(GeomFrameAt(1, 0, 0));
    // Two steps of 1 along the turned x put it at (10, 2, 0). The frame is copied, since it must
    // outlast the change made by destroying middle.
    const mOCS before = grandchild.GetLocalToWorld();

    middle.reset();
    EXPECT_EQ(grandchild.GetParent(), nullptr);
    ExpectFrameNear(grandchild.GetLocalToWorld(), before);
    std::vector<const tTestDynamicGeom*> culled;
    for (tTestDynamicGeom* g : {&root, &child, &grandchild}) {
        g->culled = &culled;
    }
    // root's ring has closed over the gap, so child is still found; grandchild is now a root of
    // its own and is not reached.
    CullTree(root);
    EXPECT_EQ(culled, (std::vector<const tTestDynamicGeom*> {&root, &child}));
}
