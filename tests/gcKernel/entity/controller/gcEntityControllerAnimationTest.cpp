// A primary controller's animations: what PlayAnimation queues and answers, how the next
// update hands the queued config to the model, the attack record's begin, chain and
// cancel, and an attack hitting in the entity's own frame.

#include "ControllerTestSupport.h"
#include "CreatureTestSupport.h"
#include "HitTargetTestSupport.h"

#include "../../script/EventLogTestSupport.h"


#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfigSet.h"
#include "gcKernel/entity/controller/gcEntityAttack.h"
#include "gcKernel/entity/controller/gcEntityAttackHelper.h"
#include "gcKernel/entity/controller/gcEntityAttackSet.h"
#include "gcKernel/entity/controller/gcEntityAttackState.h"
#include "gcKernel/entity/controller/gcSimpleControllerTemplate.h"

#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/anim/eModelAnimationState.h"
#include "eRuntime/model/eDynamicModel.h"

#include <gtest/gtest.h>

namespace {

// A walker whose controller template holds one animation set of kSlots configs, made on
// demand, and an attack set of a punch and a kick (200 ticks each, not looping), so its
// controller keeps an attack record; animations of 20-tick frames.
class gcEntityControllerAnimationTest : public tControllerTest {
protected:
    // Config() fills the slots from 0 upward and does not check this bound itself, so one test may
    // make at most four configs.
    static constexpr int kSlots = 4;

    gcEntityControllerAnimationTest()
    {
        gcEntityControllerTemplate& controllerTemplate = *walkerTemplate->GetControllers()[0];
        set = gcEntityAnimationConfigSet::New(m_scope.Pool(), &controllerTemplate);
        set->SetSize(kSlots);
        controllerTemplate.GetAnimationSets().Add(set);
        // Both sets go into the template before the walker is spawned below, so its controller is
        // made from a template that already has attacks. The plain walker further down, whose
        // template has no attack set, gets no attack record.
        gcEntityAttackSet* const attacks = gcEntityAttackSet::New(m_scope.Pool(), &controllerTemplate);
        attacks->SetSize(2);
        controllerTemplate.GetAttackSets().Add(attacks);
        for (int i = 0; i < 2; ++i) {
            gcEntityAttack* const attack = gcEntityAttack::New(m_scope.Pool(), attacks);
            // At 200 ticks and not looping, each attack answers 200 - 80 = 120 when begun, which
            // the attack tests rely on.
            attack->GetAnimationConfig().SetAnimation(cHandleT<eAnimation>(Animation("Strike", 200, false)));
            attacks->SetObject(i, attack);
            (i == 0 ? punch : kick) = attack;
        }
        entity = Spawn(walkerTemplate, "Walker01");
        entity->SetPrimaryController(0, true);
        controller = entity->GetPrimaryController();
    }

    // The set's next config, playing a new animation of length ticks.
    gcEntityAnimationConfig& Config(const char* name, int length, bool looping)
    {
        // The slot index advances with each call, so configs land in the order the test makes
        // them. The caller gets a reference to the config in the set and may change its animation
        // or flags afterwards.
        gcEntityAnimationConfig* const config = gcEntityAnimationConfig::New(m_scope.Pool(), set);
        config->SetAnimation(cHandleT<eAnimation>(Animation(name, length, looping)));
        set->SetObject(numConfigs++, config);
        return *config;
    }
    // Null until the model has been given an animation, so a test has to run an update with
    // something queued before it reads through this pointer.
    const eModelAnimationState* ModelState() const { return entity->GetModel().GetAnimationState(); }
    // Dereferences without a check. That holds for the fixture's own walker, which has an attack
    // set, but not for a controller made without one.
    gcEntityAttackState& Record() const { return *controller->GetAttackState(); }

    // The default member values are in place before the constructor body runs, which is why the
    // body can already use this template.
    gcEntityTemplate* walkerTemplate = MakeWalkerTemplate("Walker");
    gcEntityAnimationConfigSet* set = nullptr;
    gcEntity* entity = nullptr;
    gcEntityController* controller = nullptr;
    const gcEntityAttack* punch = nullptr;
    const gcEntityAttack* kick = nullptr;
    int numConfigs = 0;
};

// The answer is the length, less the start, less the ease-out when the animation blends out, and
// not below 0: 300 - 100 - 80 = 120, while 100 - 20 - 80 reaches exactly 0. The loop gives the
// fixed negative -600 instead.
TEST_F(gcEntityControllerAnimationTest, PlayAnimationAnswersTheTimeUntilTheAnimationEnds)
{
    // The expected values below are worked out by hand with an ease-out of 80, so the test stops
    // here if that constant changes.
    ASSERT_EQ(int {eAnimation::easeOutTime}, 80);
    struct tCase {
        int length;
        bool looping;
        bool blendsOut;
        int start;
        int expected;
    };
    const tCase cases[] = {
        {300, true, true, 0, -600}, // a loop never ends
        {300, false, true, 0, 220}, // less the ease-out
        {300, false, true, 100, 120}, // less the start
        {300, false, false, 100, 200}, // no ease-out without blending out
        {100, false, true, 20, 0}, // ends before it starts
        {100, false, true, 19, 1}, // one tick is left
        {60, false, true, 0, 0}, // shorter than the ease-out
    };
    // One config serves the whole table, with its animation and flag replaced for each case; a
    // config per case would need seven slots where the set has four.
    gcEntityAnimationConfig& config = Config("Walk", 20, true);
    for (const tCase& c : cases) {
        config.SetAnimation(cHandleT<eAnimation>(Animation("Walk", c.length, c.looping)));
        // The flag disables blending, so the case's value is negated. For 300 ticks started at 100
        // it makes the difference between 200 and 120.
        config.SetFlag(gcEntityAnimationConfig::kDisableBlendingOut, !c.blendsOut);
        EXPECT_EQ(int {controller->PlayAnimation(&config, cTimeValue(c.start), false)}, c.expected)
            << c.length << (c.looping ? " looping" : "") << (c.blendsOut ? "" : " no blend-out") << " from " << c.start;
    }
}

TEST_F(gcEntityControllerAnimationTest, AConfigWithoutAnAnimationIsQueuedWithNoTimeLeft)
{
    gcEntityAnimationConfig& config = Config("Walk", 20, true);
    // An empty handle leaves a config that can be queued but has nothing for the model to play.
    config.SetAnimation(cHandleT<eAnimation>());
    EXPECT_EQ(int {controller->PlayAnimation(&config, cTimeValue(40), false)}, 0);
    EXPECT_EQ(controller->GetNextAnimation(), &config);
    // Playing null is how the queue is emptied: it answers 0 as well, but unlike the empty config
    // it leaves no next animation.
    EXPECT_EQ(int {controller->PlayAnimation(nullptr, cTimeValue(), false)}, 0);
    EXPECT_EQ(controller->GetNextAnimation(), nullptr);

    // Queued once more because the null call above cleared the queue.
    controller->PlayAnimation(&config, cTimeValue(40), false);
    tControllerAccess::HandleNextAnimation(*controller, cTimeValue(20));
    EXPECT_EQ(controller->GetCurrentAnimation(), &config) << "it becomes current";
    EXPECT_EQ(ModelState(), nullptr) << "but the model plays nothing";
    EXPECT_EQ(controller->GetAnimSequence(), 0);
}

// A repeat of the queued config changes the answer but not the stored start: 300 - 80 - 100 = 120
// is returned while the start stays 60. A different config replaces both the config and its start.
TEST_F(gcEntityControllerAnimationTest, QueuingTheQueuedConfigAgainKeepsItsFirstStart)
{
    gcEntityAnimationConfig& walk = Config("Walk", 300, false);
    gcEntityAnimationConfig& wave = Config("Wave", 300, false);
    controller->PlayAnimation(&walk, cTimeValue(60), false);
    EXPECT_EQ(int {controller->PlayAnimation(&walk, cTimeValue(100), false)}, 120) << "the answer takes the new start";
    EXPECT_EQ(int {controller->GetNextAnimationStart()}, 60);
    controller->PlayAnimation(&wave, cTimeValue(100), false);
    EXPECT_EQ(controller->GetNextAnimation(), &wave);
    EXPECT_EQ(int {controller->GetNextAnimationStart()}, 100);

    // The step of 20 ticks does not advance the animation being started, so the model stands at
    // 100 and not at 120.
    tControllerAccess::HandleNextAnimation(*controller, cTimeValue(20));
    ASSERT_NE(ModelState(), nullptr);
    EXPECT_EQ(ModelState()->GetAnimation(), wave.GetAnimation());
    EXPECT_EQ(int {ModelState()->GetTime()}, 100) << "the model starts it from its start";
}

TEST_F(gcEntityControllerAnimationTest, TheNextUpdateStartsTheQueuedAnimationAndCountsTheNonLoopingOnes)
{
    gcEntityAnimationConfig& walk = Config("Walk", 300, true);
    gcEntityAnimationConfig& jump = Config("Jump", 300, false);
    controller->PlayAnimation(&walk, cTimeValue(), false);
    tControllerAccess::HandleNextAnimation(*controller, cTimeValue(20));
    EXPECT_EQ(controller->GetCurrentAnimation(), &walk);
    EXPECT_EQ(controller->GetNextAnimation(), nullptr);
    EXPECT_EQ(controller->GetAnimSequence(), 0) << "a loop is not counted";

    // With the queue empty this update has nothing to start, so the sequence number must not move;
    // it counts starts and not updates.
    tControllerAccess::HandleNextAnimation(*controller, cTimeValue(20));
    EXPECT_EQ(controller->GetAnimSequence(), 0) << "nothing new was queued";

    controller->PlayAnimation(&jump, cTimeValue(), false);
    tControllerAccess::HandleNextAnimation(*controller, cTimeValue(20));
    EXPECT_EQ(controller->GetCurrentAnimation(), &jump);
    EXPECT_EQ(ModelState()->GetAnimation(), jump.GetAnimation());
    EXPECT_EQ(controller->GetAnimSequence(), 1);

    // The update before this one emptied the queue, so this is a new request and not a repeat of a
    // queued one. It restarts the jump although that config is already current.
    controller->PlayAnimation(&jump, cTimeValue(), false);
    tControllerAccess::HandleNextAnimation(*controller, cTimeValue(20));
    EXPECT_EQ(controller->GetAnimSequence(), 2) << "playing it again starts it again";
    EXPECT_EQ(int {ModelState()->GetTime()}, 0);
}

// A loop that follows a loop takes up its phase, unless the states before it were dropped.
TEST_F(gcEntityControllerAnimationTest, DisablingBlendingInDropsTheStatesBeforeTheNewAnimation)
{
    // The loops differ in length so that a phase can be told from a time: walk at 150 of 300 is
    // halfway, and halfway through wave's 600 is 300.
    gcEntityAnimationConfig& walk = Config("Walk", 300, true);
    gcEntityAnimationConfig& wave = Config("Wave", 600, true);
    for (const bool blendsIn : {true, false}) {
        // In the second round the flag drops walk's state before wave starts. With no loop left to
        // take a phase from, wave begins at its own start, 0.
        wave.SetFlag(gcEntityAnimationConfig::kDisableBlendingIn, !blendsIn);
        controller->PlayAnimation(&walk, cTimeValue(150), false);
        tControllerAccess::HandleNextAnimation(*controller, cTimeValue(20));
        controller->PlayAnimation(&wave, cTimeValue(), false);
        tControllerAccess::HandleNextAnimation(*controller, cTimeValue(20));
        ASSERT_EQ(ModelState()->GetAnimation(), wave.GetAnimation());
        EXPECT_EQ(int {ModelState()->GetTime()}, blendsIn ? 300 : 0) << (blendsIn ? "blending in" : "not blending in");
    }
}

TEST_F(gcEntityControllerAnimationTest, TheCurrentAnimationGoesWhenTheModelsAnimationNoLongerResolves)
{
    gcEntityAnimationConfig& walk = Config("Walk", 300, true);
    controller->PlayAnimation(&walk, cTimeValue(), false);
    tControllerAccess::HandleNextAnimation(*controller, cTimeValue(20));
    ASSERT_EQ(controller->GetCurrentAnimation(), &walk);

    // The pointer is taken while the handle still resolves; after the removal the handle could not
    // be used to find the animation again.
    eAnimation* const animation = walk.GetAnimation().Get();
    cManager::Remove(animation);
    // Nothing is queued here, so it is the update itself that notices the lost animation and
    // clears the current config.
    tControllerAccess::HandleNextAnimation(*controller, cTimeValue(20));
    EXPECT_EQ(controller->GetCurrentAnimation(), nullptr);
    // Registered again so that the test leaves the manager as it found it.
    cManager::Add(animation);
}

// A jump of 100 ticks started at 40 completes (at 100 less the ease-out, 20) when a step reaches
// back to 20.
TEST_F(gcEntityControllerAnimationTest, TheAnimationStepIsScaledByTheUpdateTimeScale)
{
    // The low-level machine is started by hand on the controller's own state info. Its default
    // handler turns the completion message into a log line, which is what the cases below read.
    gcStateMachine* const machine = Machine("Walker Low");
    machine->SetInitialStateRef(Ref(State(machine, "Idle")));
    OnDefault(machine, Sys(gcStateMessages::kAnimationCompleted), "AnimationCompleted");
    Start(controller->GetStateInfo(gcEntityControllerTemplate::kLowLevel), machine);
    gcEntityAnimationConfig& jump = Config("Jump", 100, false);
    const struct {
        float scale;
        bool completes;
    } cases[] = {{1.0f, true}, {0.5f, true}, {0.25f, false}};
    // The measured step of 40 ticks is scaled to 40, 20 and 10. Looking back from 40 it reaches 0,
    // 20 and 30, so the completion point at 20 is met in the first two cases, the second exactly
    // on the boundary, and missed in the third.
    for (const auto& c : cases) {
        controller->PlayAnimation(&jump, cTimeValue(40), false);
        tControllerAccess::HandleNextAnimation(*controller, cTimeValue(20));
        // Throws away whatever the starting update logged, so that the comparison below sees the
        // scaled step alone.
        TakeLog();
        entity->GetCommonControllerState()->m_fDesiredUpdateTimeScale = c.scale;
        tControllerAccess::HandleNextAnimation(*controller, cTimeValue(40));
        EXPECT_EQ(TakeLog(), c.completes ? std::vector<std::string> {"AnimationCompleted"} : std::vector<std::string> {})
            << c.scale;
        // The scale belongs to the entity, which the cases share; it is put back so that the next
        // case starts its jump at normal speed.
        entity->GetCommonControllerState()->m_fDesiredUpdateTimeScale = 1.0f;
    }
}

// ---- Attacks ----

TEST_F(gcEntityControllerAnimationTest, BeginAttackQueuesTheAttacksAnimationUnlessOneRunsAndItIsNotForced)
{
    // Record() dereferences this pointer, so the test must stop here if the controller has no
    // record.
    ASSERT_NE(controller->GetAttackState(), nullptr);
    const gcEntityAnimationConfig* const punchConfig = &punch->GetAnimationConfig();
    const gcEntityAnimationConfig* const kickConfig = &kick->GetAnimationConfig();
    EXPECT_EQ(int {controller->BeginAttack(punch, false)}, 120) << "its length less the ease-out";
    EXPECT_EQ(Record().m_pQueuedAttack, punch);
    EXPECT_EQ(controller->GetNextAnimation(), punchConfig);

    // BeginAttack only queues, so the test makes the punch the running attack by hand, moving it
    // from the queued field to the running one.
    Record().m_pAttack = punch; // as its animation starts
    Record().m_pQueuedAttack = nullptr;
    // A hit and a helper position are planted to show later what a forced begin clears and what it
    // keeps.
    Record().m_pHit[0] = entity;
    Record().m_helperPositions[0] = mVec3 {1.0f, 2.0f, 3.0f};
    // The null needs the cast because a braced list in a range-for must have a single element
    // type.
    for (const gcEntityAttack* const attack : {kick, punch, static_cast<const gcEntityAttack*>(nullptr)}) {
        EXPECT_EQ(int {controller->BeginAttack(attack, false)}, 1);
        EXPECT_EQ(Record().m_pAttack, punch) << "nothing changes while one runs";
        EXPECT_EQ(Record().m_pQueuedAttack, nullptr);
    }
    // Forcing does not help a null attack: it is turned down with the same answer of 1 before the
    // running punch is touched.
    EXPECT_EQ(int {controller->BeginAttack(nullptr, true)}, 1) << "no attack to play";
    EXPECT_EQ(Record().m_pAttack, punch);

    // Forcing a real attack empties the running slot and the hit list, then queues the kick. The
    // kick does not become the running attack until its animation starts.
    EXPECT_EQ(int {controller->BeginAttack(kick, true)}, 120);
    EXPECT_EQ(Record().m_pAttack, nullptr) << "forced: the running attack goes";
    EXPECT_EQ(Record().m_pHit[0], nullptr);
    EXPECT_EQ(Record().m_pQueuedAttack, kick);
    EXPECT_EQ(controller->GetNextAnimation(), kickConfig);
    EXPECT_EQ(Record().m_helperPositions[0].y, 2.0f) << "the helper positions stay";
}

TEST_F(gcEntityControllerAnimationTest, WithoutAnAttackRecordAttacksDoNothing)
{
    gcEntityTemplate* const plainTemplate = MakeWalkerTemplate("Plain");
    gcEntity* const plain = Spawn(plainTemplate, "Plain01");
    plain->SetPrimaryController(0, true);
    gcEntityController& other = *plain->GetPrimaryController();
    ASSERT_EQ(other.GetAttackState(), nullptr);
    // Even a forced begin is refused without a record: the answer is 1 and no animation is queued.
    EXPECT_EQ(int {other.BeginAttack(punch, true)}, 1);
    EXPECT_EQ(other.GetNextAnimation(), nullptr);
    // These calls, and the final update at the end, pass by returning: each has to cope with the
    // null record.
    other.ChainAttack(punch, 0);
    other.CancelAttack(0);
    EXPECT_FALSE(other.IsAttackActive());
    other.PostUpdateFinal();
}

// A cancelled branch takes no chained attack until the next attack begins.
TEST_F(gcEntityControllerAnimationTest, ACancelledBranchStaysEmptyUntilANewAttackBegins)
{
    EXPECT_FALSE(controller->IsAttackActive());
    // With nothing running there is no attack to chain from, so the branch number is not used and
    // the kick goes straight into the queue.
    controller->ChainAttack(kick, 1);
    EXPECT_EQ(Record().m_pQueuedAttack, kick) << "with no attack running a chained one is queued";
    EXPECT_EQ(Record().m_pChain[1], nullptr);

    Record().m_pAttack = punch;
    EXPECT_TRUE(controller->IsAttackActive());
    controller->ChainAttack(kick, 1);
    EXPECT_EQ(Record().m_pChain[1], kick);
    controller->CancelAttack(1);
    EXPECT_EQ(Record().m_pChain[1], nullptr);
    // Closed branches are kept as one bit each, so closing branch 1 gives 1 << 1 = 2 and leaves
    // branch 0 open.
    EXPECT_EQ(Record().m_nClosedChains, 2u);
    controller->ChainAttack(kick, 1);
    EXPECT_EQ(Record().m_pChain[1], nullptr) << "closed";
    controller->ChainAttack(kick, 0);
    EXPECT_EQ(Record().m_pChain[0], kick) << "the other branch is open";
    // The values just below and just above the valid range 0 to 1. Neither call may write to the
    // chain slots or set a further bit in the mask.
    for (const int branch : {-1, 2}) {
        controller->ChainAttack(punch, branch);
        controller->CancelAttack(branch);
    }
    EXPECT_EQ(Record().m_nClosedChains, 2u) << "a branch outside the two changes nothing";

    // Forced, because the punch is still running and an unforced begin would be refused, leaving
    // branch 1 closed.
    controller->BeginAttack(punch, true);
    EXPECT_EQ(Record().m_nClosedChains, 0u);
    // The begin above cleared the running attack and merely queued the punch. Without this line
    // the chained kick would go to the queue instead of to branch 1.
    Record().m_pAttack = punch;
    controller->ChainAttack(kick, 1);
    EXPECT_EQ(Record().m_pChain[1], kick);
}

TEST_F(gcEntityControllerAnimationTest, PlayingWithTheClearAttackArgumentEndsTheAttack)
{
    gcEntityAnimationConfig& walk = Config("Walk", 300, true);
    for (const bool resetAttack : {false, true}) {
        Record().m_pAttack = punch;
        Record().m_pChain[0] = kick;
        Record().m_nClosedChains = 2;
        // In the second round walk is already the queued config, so clearing the attack must not
        // depend on the queue changing.
        controller->PlayAnimation(&walk, cTimeValue(), resetAttack);
        EXPECT_EQ(Record().m_pAttack, resetAttack ? nullptr : punch);
        EXPECT_EQ(Record().m_pChain[0], resetAttack ? nullptr : kick);
        EXPECT_EQ(Record().m_nClosedChains, resetAttack ? 0u : 2u);
    }
}

// ---- An attack in the entity's frame ----

// A simple-controller striker whose attack walks it 6 units a second along +y, its one
// helper at the model's position, through a target 3 units ahead (met about 225 ticks in),
// frame by frame as the entity update runs: the hit test follows the entity's final update.
TEST(gcEntityControllerAttackFrame, AnAttackBegunThroughTheControllerHitsWhatItMeetsInTheEntitysFrameOnce)
{
    tCreatureScene scene;
    const mVec3 start(0.0f, 0.0f, 1.0f);
    // The target's radius of 0.5 and the helper's 0.25 make them touch 0.75 before the centre: 3 -
    // 0.75 = 2.25 units, which at 6 units a second takes 0.375 seconds, or 225 ticks.
    const tHitTarget target(0xA77E, scene.World(), mVec3(0.0f, 3.0f, 1.0f), 0.5f);
    gcSimpleControllerTemplate* controllerTemplate = nullptr;
    gcEntityTemplate* const strikerTemplate = scene.MakeCreatureTemplate("Striker", &controllerTemplate);
    gcEntityAttackSet* const attacks = gcEntityAttackSet::New(scene.Pool(), controllerTemplate);
    attacks->SetSize(1);
    controllerTemplate->GetAttackSets().Add(attacks);
    gcEntityAttack* const strike = gcEntityAttack::New(scene.Pool(), attacks);
    attacks->SetObject(0, strike);
    strike->GetAnimationConfig().SetAnimation(scene.RootMotion(mVec3(0.0f, 6.0f, 0.0f)));
    strike->SetSurfaceMask(1);
    gcEntityAttackHelper* const helper = gcEntityAttackHelper::New(scene.Pool(), strike);
    helper->SetRadius(0.25f);
    strike->GetHelpers().Add(helper);
    tEventLog::Into(strike->GetOnHit(), "hit");

    struct tCase {
        int stopCollide; // ticks
        bool hits;
    };
    // The first window is open for a whole second and includes the contact. The second closes at
    // 120 ticks, when the striker has covered about 1.2 units and is still short of the target.
    for (const tCase& c : {tCase {cTimeValue::TICKS_PER_SECOND, true}, tCase {120, false}}) {
        SCOPED_TRACE(testing::Message() << "collide window 0 to " << c.stopCollide);
        // Both rounds use the same attack, so its window is set anew before the round's striker is
        // placed.
        strike->SetCollideWindow(cTimeValue(0), cTimeValue(c.stopCollide));
        tEventLog::s_lines.clear();
        gcEntity* const striker = scene.PlaceCreature(strikerTemplate, "Striker01", start, false);
        const tLeavesWorld leaves(striker);
        gcEntityController* const controller = striker->GetPrimaryController();
        ASSERT_NE(controller, nullptr);
        controller->BeginAttack(strike, false);
        ASSERT_EQ(controller->GetNextAnimation(), &strike->GetAnimationConfig());
        scene.Steps(striker, 60);
        // Checked in both rounds, so that no hit in the second one means the window had closed and
        // not that the striker stopped short.
        EXPECT_GT(PositionOf(*striker).y, 4.0f) << "it walked through the target";
        // The two overlap for many frames, from about 2.25 to 3.75 along y, so a single line shows
        // that a target already hit is not hit again. The assertion also guards the index below.
        ASSERT_EQ(tEventLog::s_lines.size(), c.hits ? 1u : 0u);
        if (c.hits) {
            EXPECT_EQ(tEventLog::s_lines[0].initiator, striker);
            EXPECT_EQ(tEventLog::s_lines[0].participant, &target.owner);
        }
    }
    // The log is static and its lines point at entities of this test, so it is emptied before they
    // go.
    tEventLog::s_lines.clear();
}

} // namespace
