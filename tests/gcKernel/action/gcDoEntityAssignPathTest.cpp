// Entity Assign Path: what it hands the entity's controller (the stretch, each transition
// flag, its event) against the controller's own call, the cancelling that needs no path, the
// entities and paths it refuses, the editor's rule that empties the start, its listing and
// the one block version it reads.

#include "../entity/controller/ControllerTestSupport.h"
#include "../value/EntityValueTestSupport.h"
#include "ScriptClassOfVersion.h"

#include "gcKernel/action/gcDoEntityAssignPath.h"

#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gcCommon = gcEntityControllerCommonState;
using tAssign = gcDoEntityAssignPath;

// Two walkers, one moved by the action (the initiator), one by the controller's own call;
// a straight path ten metres along +Y from (4, 5).
class gcDoEntityAssignPathTest : public tControllerTest {
protected:
    // The base class supplies the pool and the path helpers, and the member initialisers further
    // down have already made the walkers and the action when this body runs. Only the path is
    // still null here, so it is built and named first and handed to the action last.
    gcDoEntityAssignPathTest()
    {
        StoredPath stored;
        stored.points = {PathPoint(4.0f, 5.0f, 0.0f), PathPoint(4.0f, 10.0f, 1.0f), PathPoint(4.0f, 15.0f, 2.0f)};
        stored.Measure();
        m_path = MakePath(stored);
        m_path->SetName("Walk Path");
        m_action->GetOnCompleted().GetExpressions().AddExpression(tConstant::Make(&m_pool, 1.0f));
        // The action holds no entity pointer of its own. It asks for the initiator of the running
        // script, so an evaluation finds a walker only while a frame such as the one in Run
        // exists.
        m_action->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
        m_action->GetPath().SetHelper(gcDesiredPathHelper(cHandleT<ePath>(m_path)));
    }
    // A derived destructor body runs before the base class is torn down, so the action goes while
    // the pool it came from still exists.
    ~gcDoEntityAssignPathTest() override { delete m_action; }

    // The frame makes m_walker the initiator and lasts until the return, after the action has been
    // evaluated. Tests that call Evaluate directly skip it on purpose, to see the action without a
    // script or with another initiator.
    float Run() const
    {
        const tInitiatorFrame frame(m_walker);
        return m_action->Evaluate();
    }
    // The pointer is dereferenced unchecked, so pass only an entity that has a primary controller;
    // both walkers do, the crate used later does not.
    static gcEntityController& Controller(const gcEntity& entity) { return *entity.GetPrimaryController(); }

    gcEntityTemplate* m_template = MakeWalkerTemplate("Walker");
    // Both walkers start from the same frame, (6, 9, 0), two metres beside the path. Their origins
    // can be compared after a call only because the starting points match.
    gcEntity* m_walker = Spawn(m_template, "Walker01", FrameAt(mVec3(6.0f, 9.0f, 0.0f)));
    gcEntity* m_twin = Spawn(m_template, "Twin01", FrameAt(mVec3(6.0f, 9.0f, 0.0f)));
    ePath* m_path = nullptr;
    tAssign* m_action = tAssign::New(&m_pool, nullptr);
};

TEST_F(gcDoEntityAssignPathTest, TheControllerGetsTheStretchTheTransitionsAndTheEvent)
{
    struct tCase {
        const char* what;
        uint32_t flags;
        // False leaves that expression null in the action. The numbers below must then be the ends
        // the action falls back on: 0 for a missing start, 1 for a missing destination.
        bool hasStart, hasDestination;
        float start, destination; // what the controller is handed
    };
    const tCase cases[] = {
        {"defaults", tAssign::kDefaultFlags, false, false, 0.0f, 1.0f},
        {"a stretch", 0, true, true, 0.25f, 0.75f},
        {"snapped", tAssign::kSnap, true, false, 0.5f, 1.0f},
        {"no complete, offset", tAssign::kNoComplete | tAssign::kOffsetHeight, false, true, 0.0f, 0.75f},
        {"by nav mesh", tAssign::kUseNavMeshToStartPoint, true, true, 0.25f, 0.75f},
    };
    // The walkers are not reset between cases. Both go through the same sequence of calls, so
    // whatever one case leaves behind is the same on both sides of the next comparison.
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        // ~0 has every bit set, so this clears the defaults and the flags of the previous case.
        // Without it kSnap from the third case would still be on in the fourth, while the twin's
        // call would pass false for it.
        m_action->SetFlag(~0, false);
        m_action->GetStartOnPath() = c.hasStart ? tConstant::Make(&m_pool, c.start) : nullptr;
        m_action->SetFlag(static_cast<int>(c.flags), true);
        m_action->GetDestinationOnPath() = c.hasDestination ? tConstant::Make(&m_pool, c.destination) : nullptr;
        EXPECT_EQ(Run(), 1.0f);
        // The twin gets the expected call by hand, each flag bit turned into its own bool. The
        // order is closest, snap, offset height, nav mesh, no complete; swapping two would test
        // one flag against another. Both calls pass the address of the same event.
        Controller(*m_twin).FollowPath(m_path, c.start, c.destination, (c.flags & tAssign::kStartClosestOnPath) != 0,
            (c.flags & tAssign::kSnap) != 0, (c.flags & tAssign::kOffsetHeight) != 0,
            (c.flags & tAssign::kUseNavMeshToStartPoint) != 0, (c.flags & tAssign::kNoComplete) != 0, &m_action->GetOnCompleted());
        const gcCommon& moved = Common(*m_walker);
        const gcCommon& direct = Common(*m_twin);
        EXPECT_EQ(moved.m_nFlags, direct.m_nFlags);
        // Equal flag words would also result if neither call did anything, so the walk itself is
        // checked too.
        EXPECT_TRUE(moved.m_nFlags & gcCommon::kFollowingPath);
        EXPECT_EQ(moved.m_pathController.path.Get(), m_path);
        // Exact comparison of floats works here because both sides come from the same controller
        // code with the same inputs, such as 0.25 and 0.75 for the stretch.
        EXPECT_EQ(moved.m_pathController.curT, direct.m_pathController.curT);
        EXPECT_EQ(moved.m_pathController.endT, direct.m_pathController.endT);
        // The controller is expected to point at the event inside the action, not at a copy, so
        // the event's address must stay valid while the controller refers to it.
        EXPECT_EQ(moved.m_pOnPathCompleted, &m_action->GetOnCompleted());
        EXPECT_EQ(m_walker->GetLocalToWorld().origin, m_twin->GetLocalToWorld().origin);
    }
}

TEST_F(gcDoEntityAssignPathTest, CancellingNeedsNoPathAndTheRefusedChangeNothing)
{
    // A walk is started first so that the refusals below have something they could wrongly
    // disturb.
    EXPECT_EQ(Run(), 1.0f);
    // An empty handle stands for no path. Assigning then answers 0 and the walk already under way
    // keeps m_path. The path stays empty for the rest of the test, so the later cancel succeeds
    // without one.
    m_action->GetPath().SetHelper(gcDesiredPathHelper(cHandleT<ePath>()));
    EXPECT_EQ(Run(), 0.0f) << "no path";
    EXPECT_EQ(Common(*m_walker).m_pathController.path.Get(), m_path);

    m_action->SetFlag(tAssign::kCancelCurrentPath, true);
    EXPECT_EQ(m_action->Evaluate(), 0.0f) << "no script runs";
    {
        const tInitiatorFrame crate(m_scope.MakeEntity(m_scope.MakeTemplate("Crate", 0), "Crate01"));
        EXPECT_EQ(m_action->Evaluate(), 0.0f) << "no controller";
    }
    {
        // The walker belongs to client 3 while the net scope is set up for client 1, so the cancel
        // is refused and the walk goes on. Giving the walker id 1 is the only change before the
        // same call succeeds.
        m_walker->SetNetClientId(3, nwConnectionHandle());
        const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
        EXPECT_EQ(Run(), 0.0f) << "controlled elsewhere";
        EXPECT_TRUE(Common(*m_walker).m_nFlags & gcCommon::kFollowingPath);
        m_walker->SetNetClientId(1, nwConnectionHandle());
        EXPECT_EQ(Run(), 1.0f);
    }
    EXPECT_FALSE(Common(*m_walker).m_nFlags & gcCommon::kFollowingPath);
    EXPECT_EQ(Common(*m_walker).m_pathController.path.Get(), nullptr);
}

TEST_F(gcDoEntityAssignPathTest, TheEditorHidesWhatTheFlagsLeaveUnusedAndStartingClosestEmptiesTheStart)
{
    const tAssign& fresh = *Own(tAssign::New(&m_pool, nullptr));
    // 6 is 4 + 2, so two flags are on in a new action. One of them is kStartClosestOnPath: the
    // start is hidden below until that flag is cleared.
    EXPECT_EQ(fresh.GetFlags(), 6u);
    const cPropertyGroup& settings = *tAssign::Properties();
    // The action's properties are split over two groups, and the one Properties returns is the
    // child. Lookups below therefore name the group they expect the property in.
    const cPropertyGroup& general = *settings.GetParent();
    const auto namesOf = [](const cPropertyGroup& group) {
        std::vector<std::string> names;
        for (const cPropertyDesc* record = group.GetFirst(); record != nullptr; record = record->GetNext()) {
            names.emplace_back(record->GetName());
        }
        return names;
    };
    EXPECT_EQ(namesOf(general), (std::vector<std::string> {"Entity", "Path", "OnCompleted"}));
    EXPECT_EQ(namesOf(settings), (std::vector<std::string> {"Start on Path", "Destination on Path", "Flags"}));
    // The result of FindProperty is used unchecked, so the name must be one of those listed for
    // that group above.
    const auto offered = [&](const cPropertyGroup& group, const char* name) {
        return group.FindProperty(name)->IsApplicable(*m_action);
    };
    EXPECT_FALSE(offered(settings, "Start on Path"));

    m_action->SetFlag(tAssign::kStartClosestOnPath, false);
    m_action->GetStartOnPath() = tConstant::Make(&m_pool, 0.5f);
    EXPECT_TRUE(offered(settings, "Start on Path"));
    const cPropertyDesc& flags = *settings.FindProperty("Flags");
    // Setting the flag through its property takes two steps: SetValue with the flag as mask, then
    // NotifyChanged. The start of 0.5 is expected to be gone once both have run.
    ASSERT_TRUE(flags.SetValue(*m_action, true, int {tAssign::kStartClosestOnPath}));
    flags.NotifyChanged(*m_action);
    EXPECT_EQ(m_action->GetStartOnPath().Get(), nullptr);

    m_action->SetFlag(tAssign::kStartClosestOnPath, false);
    m_action->GetStartOnPath() = tConstant::Make(&m_pool, 0.5f);
    // Here the flag is set directly on the action, with no NotifyChanged, and the start is emptied
    // all the same.
    m_action->SetFlag(tAssign::kCancelCurrentPath, true);
    EXPECT_EQ(m_action->GetStartOnPath().Get(), nullptr);
    for (const char* name : {"Path", "OnCompleted"}) {
        EXPECT_FALSE(offered(general, name)) << name;
    }
    EXPECT_FALSE(offered(settings, "Destination on Path"));
    EXPECT_TRUE(offered(general, "Entity"));
}

TEST_F(gcDoEntityAssignPathTest, TheListingAssignsOrCancelsAndOnlyVersionTwoIsRead)
{
    EXPECT_EQ(ValueText(*m_action), "<Initiator>.AssignPath( Walk Path )");
    m_action->SetFlag(tAssign::kCancelCurrentPath, true);
    EXPECT_EQ(ValueText(*m_action), "<Initiator>.CancelActivePath");

    // The versions on either side of 2 are both refused, so Read must test for exactly that number
    // and not for a lower or upper bound.
    for (const unsigned int version : {1u, 3u}) {
        SCOPED_TRACE(version);
        tScriptClassOfVersion<tAssign> stored(nullptr, version);
        tAssign& read = *Own(tAssign::New(&m_pool, nullptr));
        read.SetFlag(tAssign::kSnap, true);
        const LogCapture log;
        EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("path.dat"), [&](cFile& file) { stored.Write(file); },
            [&](cFile& file) { return read.Read(file, &m_pool); }));
    }
}

} // namespace
