// The attack record: the hit test of the current attack (its window on the update step,
// each target hit once, the four remembered targets, scripts that end the attack, soft
// surfaces and the surface touch), the helpers' positions, the chain pick, and the record's
// moves in the entity's animation-state update.

#include "../../script/EventLogTestSupport.h"
#include "../../script/StateMachineTestSupport.h"
#include "../EntityTestSupport.h"

#include "HitTargetTestSupport.h"

#include "collision/query/QueryTestRooms.h"
#include "model/DynamicModelSample.h"
#include "support/ConfigTestSupport.h"

#include "gcKernel/entity/controller/gcEntityAttack.h"
#include "gcKernel/entity/controller/gcEntityAttackState.h"
#include "gcKernel/entity/controller/gcSurface.h"

#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/anim/eModelAnimationState.h"
#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/world/eWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tLog = std::vector<std::string>;
using M = gcStateMessages;

// Exercises how an attack record finds the targets its helper spheres sweep through, where those
// helpers are, which attack follows, and how an entity's animation update moves the record along.
// The fixture stands an attacker at x 0 between targets at x 2 and x -2. The hit tests add helpers
// with a remembered position, begin the attack, query the record directly and compare the lines in
// the static event log. Logged callbacks can end the attack through a shared flag. Log, record and
// attack are reused across table rows, so the rows reset what they depend on.
mOCS PlacedAt(float x, float y, float z)
{
    return mOCS(mVec3(x, y, z), mBasis::Identity());
}

class gcEntityAttackStateTest : public StateMachineTest {
protected:
    static constexpr float kHelperRadius = 0.25f;

    gcEntityAttackStateTest()
    {
        attacker->GetModel().SetLocalToWorld(PlacedAt(0.0f, 15.0f, 0.0f));
        attacker->AddToWorld(&world);
        attack->SetCollideWindow(cTimeValue(0), cTimeValue(600));
        attack->SetSurfaceMask(1);
        // The callback runs while QueryHits is still working through its helpers, so clearing
        // m_pAttack here ends the attack in the middle of the query. An event without a location
        // is recorded as all -1, which matches no expected contact.
        tEventLog::Into(attack->GetOnHit(), "hit", [this] {
            const gcEventParams& params = *gcEvent::GetCurParams();
            contacts.push_back(params.location != nullptr ? params.location->origin : mVec3(-1.0f, -1.0f, -1.0f));
            if (endOnHit) {
                state.m_pAttack = nullptr;
            }
        });
        tEventLog::s_lines.clear();
    }
    ~gcEntityAttackStateTest() override
    {
        delete attack;
        tEventLog::s_lines.clear();
    }

    // A helper of the attack following the model's own position, last seen at from.
    void AddHelper(const mVec3& from)
    {
        gcEntityAttackHelper* const helper = gcEntityAttackHelper::New(&m_pool, nullptr);
        helper->SetRadius(kHelperRadius);
        // The size before Add is the index the new helper will get, so its remembered position
        // lands in the matching slot. Past kMaxHelpers there is no slot, yet the helper still
        // joins the list, which lets a test build a list that is too long.
        if (attack->GetHelpers().GetSize() < gcEntityAttackState::kMaxHelpers) {
            state.m_helperPositions[attack->GetHelpers().GetSize()] = from;
        }
        attack->GetHelpers().Add(helper);
    }
    // Starts the attack afresh. ClearAttack drops the remembered hits, and the attack is set after
    // it so the clear cannot undo that. The helper positions survive, which is why AddHelper may
    // come before Begin.
    void Begin()
    {
        state.ClearAttack();
        state.m_pAttack = attack;
    }
    // The participants of the lines logged, in order.
    static std::vector<const cBase*> Hit()
    {
        std::vector<const cBase*> out;
        for (const tEventLog::tLine& line : tEventLog::s_lines) {
            out.push_back(line.participant);
        }
        return out;
    }

    // Members are built in this order and destroyed in reverse, so the world exists before the
    // rooms and targets that take its address and outlives them, and scope exists before it makes
    // the attacker.
    eWorld world;
    QueryTestRooms rooms {&world, 3};
    tHitTarget right {0xA77A, &world, mVec3(2.0f, 15.0f, 0.0f), 0.5f};
    tHitTarget left {0xA77B, &world, mVec3(-2.0f, 15.0f, 0.0f), 0.5f};
    tEntityScope scope;
    gcEntity* attacker = scope.MakeEntity(scope.MakeTemplate("Fighter"), "Fighter01");
    gcEntityAttack* attack = gcEntityAttack::New(&m_pool, nullptr);
    gcEntityAttackState state;
    std::vector<mVec3> contacts;
    bool endOnHit = false;
};

TEST_F(gcEntityAttackStateTest, TheWindowRoundsToTheUpdateStepAndHoldsItsEndOnly)
{
    // The table is worked out for a step of 20, so a different step stops the test here. For
    // example, 130 / 20 is 6.5, which goes up to 7 steps, or 140.
    ASSERT_EQ(int {eConfigBase::GetUpdateTime()}, 20);
    AddHelper(mVec3(4.0f, 15.0f, 0.0f));
    const struct {
        int start;
        int stop;
        int playTime;
        bool hits;
    } cases[] = {
        {66, 120, 60, false}, // 66 rounds down to 60, which is outside
        {66, 120, 61, true},
        {66, 120, 120, true}, // 120 stays and is inside
        {66, 120, 121, false},
        {70, 129, 70, false}, // 70 rounds up to 80
        {70, 129, 80, false},
        {70, 129, 81, true},
        {70, 129, 121, false}, // 129 rounds down to 120
        {70, 130, 140, true}, // a half step rounds up
        {0, 0, 0, false},
    };
    for (const auto& c : cases) {
        attack->SetCollideWindow(cTimeValue(c.start), cTimeValue(c.stop));
        // Without a new start, the target remembered from one row would be passed over in the next
        // and its hit would go missing. The sweep stays the same for each row, because QueryHits
        // leaves the remembered helper positions alone.
        Begin();
        tEventLog::s_lines.clear();
        contacts.clear();
        state.QueryHits(*attacker, cTimeValue(c.playTime));
        EXPECT_EQ(Hit(), c.hits ? std::vector<const cBase*> {&right.owner} : std::vector<const cBase*> {})
            << c.start << " " << c.stop << " at " << c.playTime;
        // The sweep comes from x 4, so it meets the near side of the target: centre 2.0 plus
        // radius 0.5 gives 2.5. The check for an empty list keeps a missed hit a plain failure
        // instead of an invalid index.
        if (c.hits && !contacts.empty()) {
            // The event's location is the contact on the touched surface, not the sphere's centre.
            EXPECT_TRUE(contacts[0].ApproxEqual(mVec3(2.5f, 15.0f, 0.0f), 1e-3f))
                << contacts[0].x << " " << contacts[0].y << " " << contacts[0].z;
            EXPECT_EQ(tEventLog::s_lines[0].initiator, attacker);
        }
    }
}

TEST_F(gcEntityAttackStateTest, ATargetIsHitOncePerAttackWhateverTouchesIt)
{
    AddHelper(mVec3(4.0f, 15.0f, 0.0f));
    AddHelper(mVec3(4.5f, 15.0f, 0.0f));
    Begin();
    state.QueryHits(*attacker, cTimeValue(30));
    state.QueryHits(*attacker, cTimeValue(40)); // the same sweeps in a later frame
    EXPECT_EQ(Hit(), std::vector<const cBase*> {&right.owner});
    EXPECT_EQ(state.m_pHit[0], &right.owner);
    // One target fills one slot, although two helpers touched it in two queries.
    EXPECT_EQ(state.m_pHit[1], nullptr);

    Begin(); // a new attack forgets what the last one hit
    state.QueryHits(*attacker, cTimeValue(30));
    EXPECT_EQ(Hit(), (std::vector<const cBase*> {&right.owner, &right.owner}));
}

TEST_F(gcEntityAttackStateTest, FourTargetsAreRememberedAndAFifthForgetsTheOldest)
{
    AddHelper(mVec3(4.0f, 15.0f, 0.0f));
    cObject others[4] = {cObject(nullptr), cObject(nullptr), cObject(nullptr), cObject(nullptr)};
    Begin();
    for (int i = 0; i < 4; ++i) {
        state.m_pHit[i] = &others[i];
    }
    state.QueryHits(*attacker, cTimeValue(30));
    EXPECT_EQ(Hit(), std::vector<const cBase*> {&right.owner});
    EXPECT_EQ(state.m_pHit[0], &right.owner); // in the first one's place
    EXPECT_EQ(state.m_pHit[1], &others[1]);
    EXPECT_EQ(state.m_pHit[3], &others[3]);

    // Remembered in any slot, the target is not hit again.
    tEventLog::s_lines.clear();
    // Slot 0 gets its old entry back, which leaves the last slot as the one place that names the
    // right target. A search that stopped before it would log another hit.
    state.m_pHit[0] = &others[0];
    state.m_pHit[3] = &right.owner;
    state.QueryHits(*attacker, cTimeValue(30));
    EXPECT_EQ(Hit(), std::vector<const cBase*> {});
}

TEST_F(gcEntityAttackStateTest, AScriptThatEndsTheAttackStopsTheRemainingHelpers)
{
    AddHelper(mVec3(4.0f, 15.0f, 0.0f)); // sweeps through the right target
    AddHelper(mVec3(-4.0f, 15.0f, 0.0f)); // then the left one
    // Each sweep ends at x 0 and so reaches only its own target. The first pass shows that both
    // are hit when nothing interferes; without it, a missing second hit would not prove that the
    // script stopped anything.
    for (const bool ends : {false, true}) {
        endOnHit = ends;
        tEventLog::s_lines.clear();
        Begin();
        state.QueryHits(*attacker, cTimeValue(30));
        EXPECT_EQ(Hit(), ends ? std::vector<const cBase*> {&right.owner}
                              : (std::vector<const cBase*> {&right.owner, &left.owner}))
            << ends;
        EXPECT_EQ(state.m_pAttack, ends ? nullptr : attack);
    }
}

TEST_F(gcEntityAttackStateTest, SoftSurfacesAndTheSurfaceTouchFollowTheAttacksSwitches)
{
    AddHelper(mVec3(4.0f, 15.0f, 0.0f));
    tEventLog::Into(right.surface->GetOnTouchedAttack(), "touched", [this] {
        if (endOnHit) {
            state.m_pAttack = nullptr;
        }
    });
    const struct {
        bool soft;
        bool hitSoft;
        bool touch;
        bool surfaceEnds;
        const char* tags;
    } cases[] = {
        {false, false, false, false, "hit"},
        {true, false, false, false, ""},
        {true, true, false, false, "hit"},
        {false, false, true, false, "touched hit"},
        {false, false, true, true, "touched"}, // the surface's script ended the attack
    };
    for (const auto& c : cases) {
        right.surface->SetSurfaceFlag(gcSurface::kSoftContact, c.soft);
        attack->SetHitSoftSurfaces(c.hitSoft);
        attack->SetGenerateSurfaceTouch(c.touch);
        // Both hooks read this flag. In the last row the touch event comes first and clears
        // m_pAttack, so the hit event is not sent.
        endOnHit = c.surfaceEnds;
        tEventLog::s_lines.clear();
        Begin();
        state.QueryHits(*attacker, cTimeValue(30));
        EXPECT_EQ(tEventLog::Tags(), c.tags) << c.soft << c.hitSoft << c.touch << c.surfaceEnds;
        for (const tEventLog::tLine& line : tEventLog::s_lines) {
            EXPECT_EQ(line.participant, &right.owner);
        }
    }
}

TEST_F(gcEntityAttackStateTest, HelperPositionsFollowTheirNodesAndKeepSlotsOfNullHelpers)
{
    AddHelper(mVec3(0.0f, 0.0f, 0.0f)); // no node: the model's position
    gcEntityAttackHelper* const missing = gcEntityAttackHelper::New(&m_pool, nullptr);
    missing->SetNode(cName("Tail"));
    missing->SetSearchAttached(true); // no child holds it either
    attack->GetHelpers().Add(missing);
    attack->GetHelpers().Add(nullptr);
    // Three entries are already in the list, so these take indices 3 to 9 and make ten in all;
    // index 7 is the last one with a slot in out.
    for (int i = 0; i < 7; ++i) {
        AddHelper(mVec3(0.0f, 0.0f, 0.0f)); // the ninth and later take no part
    }
    attacker->GetModel().SetLocalToWorld(PlacedAt(1.0f, 12.0f, -2.0f));
    Begin();
    mVec3 out[gcEntityAttackState::kMaxHelpers];
    // A position that no helper here can have marks the slots that are left unwritten.
    for (mVec3& slot : out) {
        slot = mVec3(9.0f, 9.0f, 9.0f);
    }
    state.GetHelperPositions(*attacker, out);
    EXPECT_TRUE(out[0].ApproxEqual(mVec3(1.0f, 12.0f, -2.0f), 1e-5f));
    // With no such node on the model or on a child, the helper falls back to the model's position
    // instead of dropping out.
    EXPECT_TRUE(out[1].ApproxEqual(mVec3(1.0f, 12.0f, -2.0f), 1e-5f));
    EXPECT_TRUE(out[2].ApproxEqual(mVec3(9.0f, 9.0f, 9.0f), 0.0f)); // the null helper's slot
    EXPECT_TRUE(out[7].ApproxEqual(mVec3(1.0f, 12.0f, -2.0f), 1e-5f));
    EXPECT_EQ(attack->GetHelpers().GetSize(), 10);
}

TEST_F(gcEntityAttackStateTest, AHelperNodeTheModelLacksIsSoughtOnActiveAttachedChildren)
{
    DynamicModelScene body(0xA77C); // a model with the nodes "Root", "Spine" and "Head"
    body.Build();
    gcEntityTemplate* const armed = scope.MakeTemplate("Arm");
    armed->SetModelTemplate(cHandleT<eDynamicModelTemplate>(body.modelTemplate));
    gcEntity* const arm = scope.MakeEntity(armed, "Arm01");
    arm->GetModel().SetLocalToWorld(PlacedAt(3.0f, 14.0f, 1.0f));
    arm->GetModel().Update(30);
    const int head = arm->GetModel().GetSubObjectIndex(cName("Head"), 0);
    ASSERT_GE(head, 0);
    const mVec3 armHead = arm->GetModel().GetSubObjectToWorld(head)->origin;
    const mVec3 own = attacker->GetModel().GetLocalToWorld().origin;
    // The cases tell the child's node from the fallback by position alone, so the two points must
    // lie further apart than the 1e-4 tolerance used below.
    ASSERT_FALSE(armHead.ApproxEqual(own, 1e-3f));
    arm->AttachToParent(attacker, cName(), false);
    ASSERT_EQ(arm->GetParent(), attacker);

    gcEntityAttackHelper* const helper = gcEntityAttackHelper::New(&m_pool, nullptr);
    helper->SetNode(cName("Head"));
    attack->GetHelpers().Add(helper);
    Begin();
    const struct {
        bool search;
        bool childActive;
        bool onChild;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : cases) {
        helper->SetSearchAttached(c.search);
        tEntityTestAccess::SetFlag(*arm, gcEntity::kActive, c.childActive);
        mVec3 out[gcEntityAttackState::kMaxHelpers];
        state.GetHelperPositions(*attacker, out);
        EXPECT_TRUE(out[0].ApproxEqual(c.onChild ? armHead : own, 1e-4f)) << c.search << c.childActive;
    }
    tEntityTestAccess::SetFlag(*arm, gcEntity::kActive, false);
    arm->Detach(false, true);
}

TEST_F(gcEntityAttackStateTest, TheChainPickTakesTheFirstOpenBranchAndClearsTheAttack)
{
    gcEntityAttack* const jab = gcEntityAttack::New(&m_pool, nullptr);
    gcEntityAttack* const kick = gcEntityAttack::New(&m_pool, nullptr);
    // closed is a bit mask with one bit per branch: 1 closes branch 0, and 3 closes both. A null
    // branch is passed over even when its bit is open, as in the row that picks kick with nothing
    // closed.
    const struct {
        const gcEntityAttack* chain0;
        const gcEntityAttack* chain1;
        uint32_t closed;
        const gcEntityAttack* picked;
    } cases[] = {
        {jab, kick, 0, jab},
        {jab, kick, 1, kick}, // branch 0 cancelled during the attack
        {jab, kick, 3, nullptr},
        {nullptr, kick, 0, kick},
        {jab, nullptr, 1, nullptr},
        {nullptr, nullptr, 0, nullptr},
    };
    cObject target(nullptr);
    for (const auto& c : cases) {
        Begin();
        state.m_pChain[0] = c.chain0;
        state.m_pChain[1] = c.chain1;
        state.m_nClosedChains = c.closed;
        state.m_pHit[0] = &target;
        state.m_helperPositions[0] = mVec3(1.0f, 2.0f, 3.0f);
        const gcEntityAnimationConfig* const next = state.HandleNextAttack(*attacker);
        // The result is the address of the picked attack's own config, not a copy, so it
        // identifies the attack. The attack itself waits in m_pQueuedAttack until its animation
        // starts.
        EXPECT_EQ(next, c.picked != nullptr ? &c.picked->GetAnimationConfig() : nullptr) << c.closed;
        EXPECT_EQ(state.m_pQueuedAttack, c.picked);
        EXPECT_EQ(state.m_pAttack, nullptr);
        EXPECT_EQ(state.m_pChain[0], nullptr);
        EXPECT_EQ(state.m_pChain[1], nullptr);
        EXPECT_EQ(state.m_nClosedChains, 0u);
        EXPECT_EQ(state.m_pHit[0], nullptr);
        EXPECT_TRUE(state.m_helperPositions[0].ApproxEqual(mVec3(1.0f, 2.0f, 3.0f), 0.0f)); // never cleared
    }
    delete kick;
    delete jab;
}

TEST_F(gcEntityAttackStateTest, TheAnimationStateUpdateStartsQueuedAttacksAndChainsCompletedOnes)
{
    gcStateMachine* const machine = Machine("Body");
    machine->SetInitialStateRef(Ref(State(machine, "Idle")));
    OnDefault(machine, Sys(M::kAnimationCompleted), "AnimationCompleted");
    OnDefault(machine, Sys(M::kAttackCompleted), "AttackCompleted");
    gcStateInfo info;
    Start(info, machine);
    eAnimation* const swing = MakeLive<eAnimation>("Swing");
    SetProperty(*swing, "Looping", false);
    swing->SetFrameLength(cTimeValue(20));
    swing->SetNumFrames(6); // 100 ticks, ending 20 ticks in with the blend-out
    gcEntityAttack* const jab = gcEntityAttack::New(&m_pool, nullptr);
    gcEntityAttack* const kick = gcEntityAttack::New(&m_pool, nullptr);
    for (gcEntityAttack* a : {jab, kick}) {
        // Both attacks play the same clip, so what tells them apart below is the address of their
        // configs.
        a->GetAnimationConfig().SetAnimation(cHandleT<eAnimation>(swing));
    }
    eModelAnimationState playing;
    // Time 30 is past the point at 20 where the clip counts as ended, so an update given this
    // state sees a completed animation.
    playing.SetTime(cTimeValue(30));
    TakeLog();

    // The queued attack becomes current as its animation starts.
    state.ClearAttack();
    state.m_pQueuedAttack = jab;
    const gcEntityAnimationConfig* current = nullptr;
    const gcEntityAnimationConfig* next = &jab->GetAnimationConfig();
    // No playing state is passed, so nothing can complete and the update goes straight to starting
    // next.
    EXPECT_FALSE(attacker->UpdateAnimationState(cTimeValue(20), current, next, nullptr, &state, &info, 1));
    EXPECT_EQ(current, &jab->GetAnimationConfig());
    EXPECT_EQ(state.m_pAttack, jab);
    EXPECT_EQ(state.m_pQueuedAttack, nullptr);

    // Completed with branch 1 open: the kick's animation follows and its attack is current.
    state.m_pChain[1] = kick;
    EXPECT_FALSE(attacker->UpdateAnimationState(cTimeValue(20), current, next, &playing, &state, &info, 1));
    // An attack that chains into another does not count as completed, hence no "AttackCompleted"
    // here.
    EXPECT_EQ(TakeLog(), tLog {"AnimationCompleted"});
    EXPECT_EQ(current, &kick->GetAnimationConfig());
    EXPECT_EQ(state.m_pAttack, kick);

    // Completed with no chained attack: "AttackCompleted", and the record is idle.
    EXPECT_TRUE(attacker->UpdateAnimationState(cTimeValue(20), current, next, &playing, &state, &info, 1));
    // The update returned true this time because nothing follows the finished animation; the two
    // calls above each started one and returned false.
    EXPECT_EQ(TakeLog(), (tLog {"AnimationCompleted", "AttackCompleted"}));
    EXPECT_EQ(state.m_pAttack, nullptr);
    EXPECT_EQ(next, nullptr);

    // A plain animation completing without a current attack sends no "AttackCompleted".
    EXPECT_TRUE(attacker->UpdateAnimationState(cTimeValue(20), current, next, &playing, &state, &info, 1));
    EXPECT_EQ(TakeLog(), tLog {"AnimationCompleted"});
    delete kick;
    delete jab;
}

} // namespace
