// The fire spreader: the odds and player rules of an attempt, the line it lays and lights
// node after node, the pool and spacing bounds, water and volumes, the owner's moves and
// deactivation, copies that share nothing and the messages its owner hears.

#include "FireTestSupport.h"
#include "entity/EntityTestSupport.h"
#include "script/EventLogTestSupport.h"
#include "script/StateMachineTestSupport.h"

#include "gcKernel/fire/gcFireContFireSpreader.h"
#include "gcKernel/fire/gcFireContFireSpreaderTemplate.h"
#include "gcKernel/fire/gcFireContMgr.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFireVolume.h"
#include "gcKernel/fire/gcFlameFireSpreaderTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcMessageHandler.h"
#include "gcKernel/script/gcStateMessages.h"

#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/geom/eGeom.h"
#include "eRuntime/geom/eStaticModelTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Spreader = gcFireContFireSpreader;
using SpreaderNode = gcFireContFireSpreader::gcFireNodeFireSpreader;

// Slack for positions and temperatures that come out of several float operations. Holds widens the
// box by the same amount.
constexpr float kSpreadTolerance = 1e-4f;
// Away from the origin, so that a node position left in the owner's space would differ from the
// expected world position by 10 in x.
const mVec3 kOwnerPos(10.0f, 0.0f, 0.0f);

// A spreader entity at (10, 0, 0) facing +y with the player 5 m ahead. Its template lays, at
// any heat, a straight line of 2 m with a node every 0.5 m (five nodes), tries every
// 0.01 s, lights the next node after 1 s and burns each 2.5 s; its flame gives heat 2 and
// radius 0.25, its material ignites at 10 and tops at 100; one spawn effect.
class gcFireContFireSpreaderTest : public StateMachineTest {
protected:
    gcFireContFireSpreaderTest()
    {
        // Comes before any spreader is made, because containers are counted and looked up through
        // the managers it holds.
        g_FireMgr.Create();
        const cPropertyGroup& material = *m_material->GetProperties();
        material.FindProperty("Ignition Temp")->SetValue(*m_material, 10.0f);
        material.FindProperty("Max Temp")->SetValue(*m_material, 100.0f);
        SetFlame(2.0f);
        gcFlameTemplate::Properties()->FindProperty("Radius")->SetValue(*m_flame, 0.25f);
        m_template->SetFlammableMaterial(cHandleT<gcFlammableMaterial>(m_material));
        m_template->SetFlameTemplate(cHandleT<gcFlameFireSpreaderTemplate>(m_flame));
        m_template->GetEffectsParticles().SetSize(1, cHandleT<eGeomTemplate>(m_effect));
        // With "Max Odds" at its default of 1 this gives odds of 1 at both ends, and "Min Heat" is
        // 0 by default, so an attempt succeeds even without heat. Tests that do not deal with odds
        // need not care about chance.
        Set("Min Odds", 1.0f);
        Set("Min Length", 2.0f);
        // Equal ends take the random choice out of the length. At the default spacing of 0.5 the
        // nodes stand at 0, 0.5, 1, 1.5 and 2 m, which makes five.
        Set("Max Length", 2.0f);
        Set("Node Variance", 0.0f);
        // Shorter than the burn duration of 2.5 s, so a new node lights before the one behind it
        // dies and the line keeps a flame until its end.
        Set("Spread Delay", 1.0f);
        Set("Burn Duration", 2.5f);
        // Matches the step that Attempt passes to Update; a longer frequency could leave the timer
        // running after that step.
        Set("Spread Frequency", 0.01f);
        // Must exist before the first PlacedEntity call, which makes its entity from it.
        m_entityTemplate = m_scope.MakeTemplate("Spreader", 0);
        m_owner = PlacedEntity("Owner", kOwnerPos);
        m_player = PlacedEntity("Player", mVec3(10.0f, 5.0f, 0.0f));
        gcPlayer::Get(0)->SetEntity(cHandle(m_player));
        // The log is static and the tests compare all its tags at once, so lines left from before
        // must go.
        tEventLog::s_lines.clear();
    }
    ~gcFireContFireSpreaderTest() override
    {
        // The player object is reached through a static call and is not owned by the fixture, so
        // it must not keep a handle to an entity of this test.
        gcPlayer::Get(0)->SetEntity(cHandle());
        // Runs in the destructor body, before any member is destroyed, so the containers go while
        // m_scope with its pool and entities is still there.
        for (gcFireCont* const container : m_made) {
            delete container;
        }
    }

    // Changes the one template that the test's spreaders share. The tests set their values before
    // they make the spreader that is to use them.
    void Set(const char* property, float value)
    {
        m_template->GetProperties()->FindProperty(property)->SetValue(*m_template, value);
    }
    void SetFlame(float heat) { gcFlameTemplate::Properties()->FindProperty("Heat")->SetValue(*m_flame, heat); }

    gcEntity* PlacedEntity(const char* name, const mVec3& position)
    {
        gcEntity* const entity = m_scope.MakeEntity(m_entityTemplate, name);
        // Placed before it is activated. The identity basis makes +y the forward direction, which
        // the expected lines rely on.
        entity->SetLocalToWorld(mOCS(position, mBasis::Identity()));
        entity->Activate(true);
        return entity;
    }

    // A spreader of the template owned by owner (the fixture's owner by default).
    Spreader* Make(gcEntity* owner = nullptr)
    {
        gcFireCont* made = nullptr;
        // A null owner selects the fixture's. Tests that make several spreaders mostly pass a new
        // entity, which also keeps their messages away from the handlers that Listen adds to
        // m_owner.
        gcFireContTemplate::CreateAndResetInstance(m_scope.Pool(), owner != nullptr ? owner : m_owner, m_template,
                                                   &made);
        // An expect, because the asserting form returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_NE(made, nullptr);
        // Hands the container to the fixture destructor. A test must not delete a spreader from
        // Make itself, or it would be deleted twice.
        m_made.push_back(made);
        return static_cast<Spreader*>(made);
    }

    // An attempt whose timer runs out, after heat reached the owner.
    static void Attempt(Spreader* spreader, float heat = 0.0f)
    {
        // The heat has to arrive before the update, since the attempt inside the update is what
        // weighs it and resets it. The point is the spreader's own position, so it lies within the
        // detection radius.
        spreader->ApplyHeat(heat, spreader->GetPos(), 0.0f, true);
        // A fresh timer is below 0.01 and one restarted by an attempt is 0.01, so this step runs
        // it out in both cases. After a try while a line exists the timer holds kRetryDelay
        // instead, and this step need not be enough.
        spreader->Update(0.01f, 0.01f);
    }

    // The owner's own handler of message logs tag.
    void Listen(gcStateMessages::gcSystemMessage message, const char* tag)
    {
        gcMessageHandler* const handler = gcMessageHandler::New(m_scope.Pool(), nullptr);
        handler->SetMessage(gcStateMessages::GetSystemMessage(message));
        handler->SetAction(gcMessageHandler::kEvent);
        tEventLog::Into(*handler->GetEvent(), tag);
        // Added to m_owner alone: spreaders on other entities leave no tags in the log.
        m_owner->GetMessageHandlers().Add(handler);
    }

    static std::vector<SpreaderNode*> Nodes(const Spreader& spreader)
    {
        // A snapshot of pointers in line order, without ownership. Once an update or water takes a
        // node out of the line, the old vector no longer matches it, so the tests call this again.
        std::vector<SpreaderNode*> nodes;
        for (auto entry = spreader.GetPathNodes().GetHead(); entry != nullptr; entry = entry->GetNext()) {
            nodes.push_back(entry->GetValue());
        }
        return nodes;
    }
    // Counts from the nodes' own flags, which makes it an independent check on GetFlameCount and
    // the heat total.
    static int BurningCount(const Spreader& spreader)
    {
        int count = 0;
        for (const SpreaderNode* node : Nodes(spreader)) {
            count += node->m_bBurning ? 1 : 0;
        }
        return count;
    }
    // Every node before the first unlit one burns.
    static bool LitInOrder(const Spreader& spreader)
    {
        bool unlitSeen = false;
        for (const SpreaderNode* node : Nodes(spreader)) {
            // Lit, lit, unlit passes; lit, unlit, lit fails at the third node. An empty line
            // counts as in order.
            if (node->m_bBurning && unlitSeen) {
                return false;
            }
            unlitSeen = unlitSeen || !node->m_bBurning;
        }
        return true;
    }
    static bool Holds(const mBox& box, const mVec3& point, float reach)
    {
        // Tests a cube of half width reach around the point, axis by axis. For the owner at x 10
        // with reach 2, the box must cover x from 8 to 12.
        for (int axis = 0; axis < 3; ++axis) {
            if (point[axis] - reach < box.min[axis] - kSpreadTolerance ||
                point[axis] + reach > box.max[axis] + kSpreadTolerance) {
                return false;
            }
        }
        return true;
    }

    // Declared first, so it is built before the other members of this class and destroyed after
    // them.
    tEntityScope m_scope;
    gcFlammableMaterial* m_material = MakeLive<gcFlammableMaterial>("Oil");
    gcFlameFireSpreaderTemplate* m_flame = MakeLive<gcFlameFireSpreaderTemplate>("Line");
    eStaticModelTemplate* m_effect = MakeLive<eStaticModelTemplate>("Puff");
    gcFireContFireSpreaderTemplate* m_template = MakeLive<gcFireContFireSpreaderTemplate>("Spreader");
    gcEntityTemplate* m_entityTemplate = nullptr;
    gcEntity* m_owner = nullptr;
    gcEntity* m_player = nullptr;
    std::vector<gcFireCont*> m_made;
};

TEST_F(gcFireContFireSpreaderTest, ASpreaderLaysItsLineLightsItNodeAfterNodeAndGoesIdleWhenItBurnsOut)
{
    Listen(gcStateMessages::kFcOnIgnite, "ignite");
    Listen(gcStateMessages::kFcOnExtinguish, "extinguish");
    Spreader* const spreader = Make();
    EXPECT_EQ(spreader->GetTypeEnum(), gcFireCont::kFireSpreader);
    EXPECT_EQ(spreader->GetFireContMgr(), g_FireMgr.GetManager(gcFireCont::kFireSpreader));
    EXPECT_FLOAT_EQ(spreader->GetDetectionRadius(), 2.0f);
    // The timer starts somewhere from 0 up to, but not including, the frequency. That is what lets
    // one step of 0.01 in Attempt be sure to trigger the first try.
    EXPECT_GE(spreader->GetAttemptTimer(), 0.0f);
    EXPECT_LT(spreader->GetAttemptTimer(), 0.01f);
    // The slot for the template's effect is there from the start, but it stays null until a line
    // is laid.
    ASSERT_EQ(spreader->GetEffectCount(), 1);
    EXPECT_EQ(spreader->GetEffect(0), nullptr);

    Attempt(spreader);
    const std::vector<SpreaderNode*> nodes = Nodes(*spreader);
    ASSERT_EQ(nodes.size(), 5u);
    for (size_t i = 0; i < nodes.size(); ++i) {
        // From the owner at y 0 the line runs straight ahead in steps of 0.5, and the last node
        // stands at y 2.
        const mVec3 expected(10.0f, 0.5f * float(i), 0.0f);
        EXPECT_TRUE(nodes[i]->GetPos().ApproxEqual(expected, kSpreadTolerance)) << i;
        EXPECT_EQ(nodes[i]->m_bBurning, i == 0) << i;
        EXPECT_FLOAT_EQ(nodes[i]->m_fRadius, 0.25f);
        EXPECT_EQ(nodes[i]->m_nSweepAndPruneIdx, spreader->GetSweepAndPruneIdx());
        EXPECT_TRUE(Holds(spreader->GetAABBox(), nodes[i]->GetPos(), 0.25f)) << i;
    }
    EXPECT_TRUE(Holds(spreader->GetAABBox(), kOwnerPos, 2.0f)) << "the detection sphere";
    // 10 + 2 * 0.01 = 10.02: the node is lit and heated within the same update.
    EXPECT_NEAR(nodes[0]->m_fTemp, 10.0f + 2.0f * 0.01f, kSpreadTolerance) << "lit at the ignition temperature, then heated";
    EXPECT_EQ(spreader->GetFlameCount(), 1);
    EXPECT_FLOAT_EQ(spreader->GetHeatTotal(), 2.0f);
    ASSERT_NE(spreader->GetEffect(0), nullptr);
    EXPECT_TRUE(spreader->GetEffect(0)->GetLocalToWorld().origin.ApproxEqual(kOwnerPos, kSpreadTolerance));
    EXPECT_EQ(spreader->GetQueriedHeat(), 0.0f);
    // Messages to the owner are queued, so the log holds nothing of them until the queue is
    // processed.
    gcEntity::ProcessQueuedMessages();
    EXPECT_EQ(tEventLog::Tags(), "ignite");

    int litBefore = 1;
    int steps = 0;
    // The limit guards against a line that does not burn out. The last of five nodes lights about
    // 4 s after the first and burns 2.5 s, roughly 6.5 s or 26 steps, far below 100.
    for (; spreader->GetNodeCount() > 0 && steps < 100; ++steps) {
        spreader->Update(0.25f, 0.25f);
        EXPECT_TRUE(LitInOrder(*spreader)) << "step " << steps;
        EXPECT_EQ(spreader->GetFlameCount(), BurningCount(*spreader)) << "step " << steps;
        EXPECT_NEAR(spreader->GetHeatTotal(), 2.0f * float(BurningCount(*spreader)), kSpreadTolerance);
        // This is the fourth update, and 4 * 0.25 s is the spread delay of 1 s.
        if (steps == 3) {
            EXPECT_EQ(BurningCount(*spreader), 2) << "the second node lights once the first burned 1 s";
        }
        litBefore = std::max(litBefore, BurningCount(*spreader));
    }
    EXPECT_LT(steps, 100);
    // The pool is static and shared by all spreaders, so a full pool shows that every node of the
    // burnt line was given back.
    EXPECT_EQ(Spreader::GetFreeNodeCount(), Spreader::kNodePoolSize);
    EXPECT_EQ(spreader->GetFlameCount(), 0);
    gcEntity::ProcessQueuedMessages();
    EXPECT_EQ(tEventLog::Tags(), "ignite extinguish") << "the burning overlapped: one flame was always left";
    // One more update refits the box to the idle spreader. The step is small, so that no new
    // attempt comes due before the box is checked.
    spreader->Update(0.01f, 0.01f);
    EXPECT_TRUE(Holds(spreader->GetAABBox(), kOwnerPos, 2.0f));
    // The point is where the last node stood. With its radius it reaches y 2.25, beyond the 2 m of
    // the detection sphere, so a box still sized for the line would be caught.
    EXPECT_FALSE(Holds(spreader->GetAABBox(), mVec3(10.0f, 2.0f, 0.0f), 0.25f)) << "the box shrank back";

    // Tries made while the line existed set the timer to kRetryDelay, so waiting that long is
    // enough for the next one.
    spreader->Update(Spreader::kRetryDelay, Spreader::kRetryDelay);
    EXPECT_EQ(spreader->GetNodeCount(), 5) << "idle again, the next attempt lays a new line";
}

TEST_F(gcFireContFireSpreaderTest, TheOddsGrowWithTheHeatAndEqualHeatsGiveTheMaxOdds)
{
    // Chance is kept out by using cases whose odds come to 0 or at least 1. With heats 0 to 2 and
    // odds 0 to 2, a heat of 1 lies halfway and gives odds 1, so the line is certain.
    const struct {
        float minHeat, maxHeat, minOdds, maxOdds, heat;
        bool laid;
    } cases[] = {
        {2.0f, 4.0f, 1.0f, 1.0f, 1.5f, false}, // below "Min Heat"
        {2.0f, 4.0f, 1.0f, 1.0f, 2.0f, true},
        {0.0f, 1.0f, 0.0f, 0.0f, 0.5f, false}, // odds 0
        {0.0f, 2.0f, 0.0f, 2.0f, 1.0f, true}, // odds 1
        {1.0f, 1.0f, 0.0f, 1.0f, 1.0f, true}, // equal heats: exactly there, "Max Odds"
        {1.0f, 1.0f, 0.0f, 1.0f, 5.0f, true}, // above with rising odds, "Max Odds"
        {1.0f, 1.0f, 2.0f, 1.0f, 1.0f, true},
        {1.0f, 1.0f, 2.0f, 1.0f, 5.0f, false}, // above with falling odds: none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "heats " << c.minHeat << " to " << c.maxHeat << ", odds " << c.minOdds
                                        << " to " << c.maxOdds << ", heat " << c.heat);
        Set("Min Heat", c.minHeat);
        Set("Max Heat", c.maxHeat);
        Set("Min Odds", c.minOdds);
        Set("Max Odds", c.maxOdds);
        // A new owner and spreader per case, so neither heat nor timer carries over from the one
        // before.
        Spreader* const spreader = Make(PlacedEntity("Owner", kOwnerPos));
        Attempt(spreader, c.heat);
        EXPECT_EQ(spreader->GetNodeCount() > 0, c.laid);
        // The gathered heat is used up by the try itself, whether or not a line came out of it.
        EXPECT_EQ(spreader->GetQueriedHeat(), 0.0f);
        // Earlier spreaders live until the fixture is destroyed, and without this their nodes
        // would stay out of the shared pool during the later cases.
        spreader->FreeAllNodes();
    }
}

TEST_F(gcFireContFireSpreaderTest, ThePlayerMustBeThereAndWithinTheShutoffDistance)
{
    const struct {
        const char* name;
        bool player;
        mVec3 at;
        bool laid;
        // Tells how far the update got. Without a player it stops before the heat is weighed, so
        // the 3 stays; a player too far away fails the try itself, and the heat is spent.
        float heatLeft;
    } cases[] = {
        {"no player entity: the update stops", false, mVec3(0.0f), false, 3.0f},
        {"beyond the distance", true, mVec3(25.01f, 0.0f, 0.0f), false, 0.0f},
        {"exactly at the distance", true, mVec3(25.0f, 0.0f, 0.0f), true, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gcPlayer::Get(0)->SetEntity(c.player ? cHandle(m_player) : cHandle());
        // The shut-off distance is the default of 15 and the owner stands at x 10, so x 25 is
        // exactly at the limit and still allowed, while 25.01 is beyond it.
        m_player->SetLocalToWorld(mOCS(c.at, mBasis::Identity()));
        Spreader* const spreader = Make(PlacedEntity("Owner", kOwnerPos));
        Attempt(spreader, 3.0f);
        EXPECT_EQ(spreader->GetNodeCount() > 0, c.laid);
        EXPECT_FLOAT_EQ(spreader->GetQueriedHeat(), c.heatLeft);
        // Holds in all three cases, so the timer is restarted even when the update stops for want
        // of a player.
        EXPECT_FLOAT_EQ(spreader->GetAttemptTimer(), 0.01f) << "the timer restarts at the frequency";
        spreader->FreeAllNodes();
    }
}

TEST_F(gcFireContFireSpreaderTest, TheLineHeadsForThePlayerInTheOwnersPlaneAndTurnsByTheHeadingVariance)
{
    const struct {
        const char* name;
        mVec3 player;
        // The player's direction is flattened into the owner's plane and then brought to full
        // length. The offset (5, 0, 3) loses its height and still gives steps of 0.5 in x; (0, 0,
        // 5) has nothing left, so all five nodes lie on the owner.
        mVec3 step; // from one node to the next
    } cases[] = {
        {"behind", mVec3(10.0f, -5.0f, 0.0f), mVec3(0.0f, -0.5f, 0.0f)},
        {"to the side and above", mVec3(15.0f, 0.0f, 3.0f), mVec3(0.5f, 0.0f, 0.0f)},
        {"straight above: no heading", mVec3(10.0f, 0.0f, 5.0f), mVec3(0.0f)},
    };
    // Set takes a float, so the bool property is set directly.
    m_template->GetProperties()->FindProperty("Target Player")->SetValue(*m_template, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_player->SetLocalToWorld(mOCS(c.player, mBasis::Identity()));
        Spreader* const spreader = Make(PlacedEntity("Owner", kOwnerPos));
        Attempt(spreader);
        const std::vector<SpreaderNode*> nodes = Nodes(*spreader);
        // Five nodes are expected even without a heading: the count comes from length and spacing,
        // not from the direction.
        ASSERT_EQ(nodes.size(), 5u);
        for (size_t i = 0; i < nodes.size(); ++i) {
            mVec3 expected;
            expected.AddScaled(kOwnerPos, c.step, float(i));
            EXPECT_TRUE(nodes[i]->GetPos().ApproxEqual(expected, kSpreadTolerance)) << i;
        }
        spreader->FreeAllNodes();
    }

    // Targeting has to be off for the last part: the player now stands straight above the owner,
    // which would leave no heading to vary.
    m_template->GetProperties()->FindProperty("Target Player")->SetValue(*m_template, false);
    // Heading and drift are random here, so the exact positions cannot be foretold. The checks
    // keep to what holds for any draw: five nodes, all at the owner's height.
    Set("Heading Variance", 180.0f);
    Set("Node Variance", 1.0f);
    Spreader* const spreader = Make(PlacedEntity("Owner", kOwnerPos));
    Attempt(spreader);
    const std::vector<SpreaderNode*> nodes = Nodes(*spreader);
    ASSERT_EQ(nodes.size(), 5u);
    for (const SpreaderNode* node : nodes) {
        EXPECT_NEAR(node->GetPos().z, 0.0f, kSpreadTolerance) << "turned and drifted about the owner's up axis only";
    }
}

TEST_F(gcFireContFireSpreaderTest, CloseSpacingEndsAndAnEmptyPoolCutsTheLineShort)
{
    const struct {
        const char* name;
        // 0.95 at a spacing of 0.1 places nodes at 0, 0.1 and so on up to 0.9, ten in all. The end
        // lies midway between two nodes, so rounding in the running sum cannot change the count.
        float length;
        float spacing;
        int nodes;
    } cases[] = {
        {"spacing 0 is taken as 0.1", 0.95f, 0.0f, 10},
        {"a negative spacing too", 0.95f, -1.0f, 10},
        {"a negative length lays nothing", -1.0f, 0.5f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set("Min Length", c.length);
        Set("Max Length", c.length);
        Set("Min Node Distance", c.spacing);
        Set("Max Node Distance", c.spacing);
        Spreader* const spreader = Make(PlacedEntity("Owner", kOwnerPos));
        Attempt(spreader);
        EXPECT_EQ(spreader->GetNodeCount(), c.nodes);
        EXPECT_EQ(spreader->GetFlameCount(), c.nodes > 0 ? 1 : 0);
        // The spawn effect depends on a node having been laid, not on the try having passed its
        // odds.
        EXPECT_EQ(spreader->GetEffect(0) != nullptr, c.nodes > 0);
        spreader->FreeAllNodes();
    }

    // 1000 m at 1 m would take 1001 nodes, more than the whole pool, so the first line is cut off
    // where the pool runs dry.
    Set("Min Length", 1000.0f);
    Set("Max Length", 1000.0f);
    Set("Min Node Distance", 1.0f);
    Set("Max Node Distance", 1.0f);
    Spreader* const first = Make(PlacedEntity("Owner", kOwnerPos));
    Spreader* const second = Make(PlacedEntity("Owner", kOwnerPos));
    {
        const LogCapture log;
        Attempt(first);
        // The 256 in the text is a literal, while the next check uses kNodePoolSize; a change of
        // the pool size has to be made here too.
        EXPECT_TRUE(log.Contains("all [256] path nodes are in use"));
    }
    EXPECT_EQ(first->GetNodeCount(), Spreader::kNodePoolSize);
    EXPECT_EQ(Spreader::GetFreeNodeCount(), 0);
    {
        const LogCapture log;
        Attempt(second);
    }
    // Its odds and player checks pass as they did for the first spreader, so the empty pool is
    // what stops the line.
    EXPECT_EQ(second->GetNodeCount(), 0);
    EXPECT_EQ(second->GetFlameCount(), 0);
    EXPECT_EQ(second->GetEffect(0), nullptr) << "no line, no spawn effect";
    // Gives back all 256 nodes; the pool outlives this test and the following ones count on it.
    first->FreeAllNodes();
    EXPECT_EQ(Spreader::GetFreeNodeCount(), Spreader::kNodePoolSize);
}

TEST_F(gcFireContFireSpreaderTest, TheTimersRuleWhichNodesLightAndWhenTheLineGoes)
{
    Listen(gcStateMessages::kFcOnIgnite, "ignite");
    Listen(gcStateMessages::kFcOnExtinguish, "extinguish");

    // "Spread Delay" equal to "Burn Duration": the first node goes before the second lights.
    Set("Burn Duration", 1.0f);
    Spreader* const even = Make();
    Attempt(even);
    // In this one update the first node burns out and the second lights. The flame count passes
    // through 0 in between, which is why the owner hears an extinguish and a second ignite.
    even->Update(1.0f, 1.0f);
    EXPECT_EQ(even->GetNodeCount(), 4);
    // Index 0 is now the former second node, since the burnt one has left the line.
    EXPECT_TRUE(Nodes(*even)[0]->m_bBurning);
    gcEntity::ProcessQueuedMessages();
    EXPECT_EQ(tEventLog::Tags(), "ignite extinguish ignite");
    even->FreeAllNodes();

    // "Spread Delay" 0: only the first node ever burns; once it is out the rest goes.
    Set("Spread Delay", 0.0f);
    Set("Burn Duration", 2.5f);
    Spreader* const single = Make(PlacedEntity("Owner", kOwnerPos));
    Attempt(single);
    single->Update(1.0f, 1.0f);
    EXPECT_EQ(BurningCount(*single), 1);
    // 3 s in total, past the burn duration of 2.5 s. The burnt node is removed in this update, but
    // the four unlit ones are cleared at the start of a later one.
    single->Update(2.0f, 2.0f);
    EXPECT_EQ(single->GetNodeCount(), 4) << "burnt out, the unlit rest waits for the next update";
    single->Update(0.01f, 0.01f);
    EXPECT_EQ(single->GetNodeCount(), 0);

    // "Burn Duration" 0: the nodes burn on and no new line is laid.
    Set("Spread Delay", 1.0f);
    Set("Burn Duration", 0.0f);
    Spreader* const lasting = Make(PlacedEntity("Owner", kOwnerPos));
    Attempt(lasting);
    // One node lights per second, so the last of the five burns after about four steps; the
    // remaining steps show that none goes out.
    for (int i = 0; i < 10; ++i) {
        lasting->Update(1.0f, 1.0f);
    }
    lasting->Update(100.0f, 100.0f);
    EXPECT_EQ(lasting->GetNodeCount(), 5);
    EXPECT_EQ(BurningCount(*lasting), 5);
    // The flame's heat of 2 a second over 110 s would bring the node to about 230, so the value is
    // held at the material's 100.
    EXPECT_FLOAT_EQ(Nodes(*lasting)[0]->m_fTemp, 100.0f) << "heated up to the material's maximum";
    EXPECT_FLOAT_EQ(lasting->GetAttemptTimer(), Spreader::kRetryDelay) << "a line exists: the next try comes soon";
    lasting->FreeAllNodes();

    // Two spread timers running out in one update light one node, not two.
    Set("Burn Duration", 5.0f);
    // With 5 s to burn, no node goes out during this part and changes in the count come from
    // lighting alone.
    Spreader* const pair = Make(PlacedEntity("Owner", kOwnerPos));
    Attempt(pair);
    pair->Update(1.0f, 1.0f);
    ASSERT_EQ(BurningCount(*pair), 2);
    // Both timers are set by hand so that a step of 0.6 runs out the two together, which the
    // normal order of lighting does not bring about. Two nodes become three, not four.
    Nodes(*pair)[0]->m_fSpreadTimer = 0.5f;
    Nodes(*pair)[1]->m_fSpreadTimer = 0.5f;
    pair->Update(0.6f, 0.6f);
    EXPECT_EQ(BurningCount(*pair), 3);
}

TEST_F(gcFireContFireSpreaderTest, WaterTakesCooledNodesOutOfTheLineAndTheRestOnceNoneBurns)
{
    // The counter belongs to the manager and may already hold earlier fires, so the test compares
    // against this starting value.
    const int extinguished = g_FireMgr.GetExtinguishedCount();
    Spreader* const spreader = Make();
    Attempt(spreader);
    // Brings the second node to light. The first has then burned about 1.01 s at heat 2 and is
    // near 12, which is why a little water is not enough below.
    spreader->Update(1.0f, 1.0f);
    std::vector<SpreaderNode*> nodes = Nodes(*spreader);
    ASSERT_EQ(BurningCount(*spreader), 2);

    spreader->ApplyWater(0.5f, nodes[0]->GetPos(), 0.1f);
    EXPECT_EQ(spreader->GetNodeCount(), 5) << "still above its ignition temperature";
    // The next node is 0.5 m away, more than the water's 0.1 plus the flame radius 0.25, so one
    // node alone is cooled.
    spreader->ApplyWater(5.0f, nodes[0]->GetPos(), 0.1f);
    EXPECT_EQ(spreader->GetNodeCount(), 4) << "cooled: out of the line, not just out";
    EXPECT_EQ(spreader->GetFlameCount(), 1);
    EXPECT_EQ(Nodes(*spreader)[0], nodes[1]);
    spreader->ApplyWater(5.0f, mVec3(10.0f, 3.0f, 0.0f), 0.1f);
    EXPECT_EQ(spreader->GetNodeCount(), 4) << "beyond every node";
    // The pointer from the first snapshot is still good, because this node has just been shown to
    // head the line.
    spreader->ApplyWater(5.0f, nodes[1]->GetPos(), 0.1f);
    EXPECT_EQ(spreader->GetNodeCount(), 0) << "none burns: the unlit nodes go too";
    EXPECT_EQ(spreader->GetFlameCount(), 0);
    // Two and not five: the two burning nodes count as put out, and the three unlit ones that went
    // with the line do not.
    EXPECT_EQ(g_FireMgr.GetExtinguishedCount(), extinguished + 2);

    SetFlame(0.0f); // no heat total to keep the line
    Spreader* const cold = Make(PlacedEntity("Owner", kOwnerPos));
    Attempt(cold);
    ASSERT_EQ(cold->GetNodeCount(), 5);
    // The water falls on the last, unlit node, 2 m from the burning one, and yet the whole line
    // goes, because a flame without heat leaves a heat total of 0.
    cold->ApplyWater(0.1f, Nodes(*cold)[4]->GetPos(), 0.1f);
    EXPECT_EQ(cold->GetNodeCount(), 0);
}

TEST_F(gcFireContFireSpreaderTest, AVolumeNeverLightsASpreaderAndAnExtinguishingOneTakesTheLinesInside)
{
    Spreader* const inside = Make();
    // 8 m above the owner and so well outside the volume, but about 9.4 m from the player, which
    // is within the shut-off distance and lets its attempt succeed.
    Spreader* const outside = Make(PlacedEntity("Far", mVec3(10.0f, 0.0f, 8.0f)));
    Attempt(inside);
    Attempt(outside);
    gcFireVolume* const volume = gcFireVolume::New(m_scope.Pool(), nullptr);
    volume->SetVolumeType(gcFireVolumeShape::kSphere);
    volume->SetRadius(1.0f);
    volume->GetVolume().SetLocalToWorld(mOCS(kOwnerPos, mBasis::Identity()));
    // Emptied first, so that any node found after Ignite could have come from that call alone.
    inside->FreeAllNodes();
    g_FireMgr.Ignite(gcFireCont::kFireSpreader, volume, 1, 0, 0, 0);
    EXPECT_EQ(inside->GetNodeCount(), 0);
    Attempt(inside);
    // The sphere reaches 1 m, while the last nodes stand at 1.5 and 2 m. They go all the same: the
    // burning first node is inside, and once it is out the unlit rest is dropped with it.
    g_FireMgr.Extinguish(gcFireCont::kFireSpreader, volume);
    EXPECT_EQ(inside->GetNodeCount(), 0);
    EXPECT_EQ(inside->GetFlameCount(), 0);
    EXPECT_EQ(outside->GetNodeCount(), 5);
    delete volume;
}

TEST_F(gcFireContFireSpreaderTest, TheLineMovesRigidlyWithItsOwnerAndItsBoxHoldsItWhereItNowStands)
{
    Spreader* const spreader = Make();
    Attempt(spreader);
    // A quarter turn about z: the owner's forward axis now points along -x. A node at offset (0,
    // 0.5 * i, 0) moves to (-0.5 * i, 0, 3), and the last one ends at (-2, 0, 3).
    const mBasis turned(mVec3(0.0f, 1.0f, 0.0f), mVec3(-1.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, 1.0f));
    const mOCS moved(mVec3(0.0f, 0.0f, 3.0f), turned);
    m_owner->SetLocalToWorld(moved);
    // Called without Update, so no time passes and the nodes differ from before in position and
    // basis alone.
    spreader->UpdatePos();
    const std::vector<SpreaderNode*> nodes = Nodes(*spreader);
    ASSERT_EQ(nodes.size(), 5u);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const mVec3 expected(-0.5f * float(i), 0.0f, 3.0f);
        EXPECT_TRUE(nodes[i]->GetPos().ApproxEqual(expected, kSpreadTolerance)) << i;
        EXPECT_TRUE(nodes[i]->m_localToWorld.basis.ApproxEqual(turned, kSpreadTolerance)) << i;
        EXPECT_TRUE(Holds(spreader->GetAABBox(), expected, 0.25f)) << i;
    }
    ASSERT_NE(spreader->GetEffect(0), nullptr);
    EXPECT_TRUE(spreader->GetEffect(0)->GetLocalToWorld().ApproxEqual(moved, kSpreadTolerance));
}

TEST_F(gcFireContFireSpreaderTest, ADeactivatedOwnerLosesTheLineAtOnceAndTheEffectsAtTheNextUpdate)
{
    // Here the container comes from the entity's own template and not from Make. The entity has to
    // hold it, since the test is about what its deactivation does to it, and it is not added to
    // m_made.
    m_entityTemplate->SetFireContTemplate(cHandle(m_template));
    m_owner->Reset(m_scope.Pool(), true);
    m_owner->Activate(true);
    ASSERT_NE(m_owner->GetFireCont(), nullptr);
    Spreader* const spreader = static_cast<Spreader*>(m_owner->GetFireCont());
    Attempt(spreader);
    ASSERT_EQ(spreader->GetNodeCount(), 5);
    m_owner->Activate(false);
    EXPECT_EQ(spreader->GetNodeCount(), 0);
    EXPECT_EQ(spreader->GetFlameCount(), 0);
    // Nodes and flames go inside the Activate call, but the effect is kept until the spreader's
    // next update, even though its owner is inactive.
    EXPECT_NE(spreader->GetEffect(0), nullptr);
    spreader->Update(0.01f, 0.01f);
    EXPECT_EQ(spreader->GetEffect(0), nullptr);
}

// A copy takes no node and no effect of its source: both delete theirs alone.
TEST_F(gcFireContFireSpreaderTest, ACopySharesNoNodeNorEffectWithItsSource)
{
    gcFireContMgr& manager = *g_FireMgr.GetManager(gcFireCont::kFireSpreader);
    Spreader* const source = Make();
    Attempt(source);
    const int containers = manager.GetContainerCount();
    // About 11.2 m from the player, near enough for the copy's own attempt further down.
    gcEntity* const other = PlacedEntity("Other", mVec3(0.0f, 0.0f, 0.0f));
    Spreader* const copy = static_cast<Spreader*>(source->Copy(m_scope.Pool(), other));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(manager.GetContainerCount(), containers + 1);
    // A copied index would let both containers claim the same entry, so the copy must have one of
    // its own.
    EXPECT_NE(copy->GetSweepAndPruneIdx(), source->GetSweepAndPruneIdx());
    EXPECT_EQ(copy->GetNodeCount(), 0);
    EXPECT_EQ(copy->GetFlameCount(), 0);
    EXPECT_EQ(copy->GetTemplate(), m_template);
    // The number of slots is taken over from the source, the geometry in them is not.
    ASSERT_EQ(copy->GetEffectCount(), 1);
    EXPECT_EQ(copy->GetEffect(0), nullptr);
    Attempt(copy);
    EXPECT_EQ(copy->GetNodeCount(), 5);
    EXPECT_NE(copy->GetEffect(0), source->GetEffect(0));
    // The copy was not made through Make, so the test deletes it itself and can then check that
    // the source is untouched.
    delete copy;
    EXPECT_EQ(manager.GetContainerCount(), containers);
    EXPECT_EQ(source->GetNodeCount(), 5);
    // The copy's five nodes are back and the source's five are still out. A node shared by both
    // would upset this sum.
    EXPECT_EQ(Spreader::GetFreeNodeCount(), Spreader::kNodePoolSize - 5);
}

TEST_F(gcFireContFireSpreaderTest, TheEntityTemplateMakesTheSpreaderAndItsBlockRoundTrips)
{
    m_entityTemplate->SetFireContTemplate(cHandle(m_template));
    gcEntity* const crate = PlacedEntity("Crate", kOwnerPos);
    crate->Reset(m_scope.Pool(), true);
    crate->Activate(true);
    ASSERT_NE(crate->GetFireCont(), nullptr);
    // Confirms the type before the static_cast, which checks nothing at run time.
    ASSERT_TRUE(crate->GetFireCont()->IsA(Spreader::Type()));
    Spreader& spreader = static_cast<Spreader&>(*crate->GetFireCont());
    Attempt(&spreader);
    EXPECT_EQ(spreader.GetNodeCount(), 5);

    Spreader* const read = Make();
    EXPECT_TRUE(RoundTrip(spreader, *read));
    // With the template handle cleared, the reset leaves the entity without a container. The five
    // nodes of the crate's line return to the pool.
    m_entityTemplate->SetFireContTemplate(cHandle());
    crate->Reset(m_scope.Pool(), true);
    EXPECT_EQ(crate->GetFireCont(), nullptr);
    // A full pool also shows that the spreader that was read into holds no nodes of its own.
    EXPECT_EQ(Spreader::GetFreeNodeCount(), Spreader::kNodePoolSize);
}

TEST_F(gcFireContFireSpreaderTest, ATemplateWithoutMaterialOrFlameLaysNoLine)
{
    // Each pass leaves out one of the two references and sets the other, so that either one
    // missing is shown to be enough. Heat and player distance would both allow a line.
    for (const bool material : {false, true}) {
        m_template->SetFlammableMaterial(cHandleT<gcFlammableMaterial>(material ? m_material : nullptr));
        m_template->SetFlameTemplate(cHandleT<gcFlameFireSpreaderTemplate>(material ? nullptr : m_flame));
        Spreader* const spreader = Make(PlacedEntity("Owner", kOwnerPos));
        Attempt(spreader, 5.0f);
        EXPECT_EQ(spreader->GetNodeCount(), 0) << material;
        EXPECT_EQ(spreader->GetEffect(0), nullptr) << material;
    }
}

} // namespace
