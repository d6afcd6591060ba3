// A primary controller's animations: what PlayAnimation queues and answers, how the next
// update hands the queued config to the model, and the attack record's begin, chain and
// cancel.

#include "ControllerTestSupport.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfigSet.h"

#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/anim/eModelAnimationState.h"
#include "eRuntime/model/eDynamicModel.h"

#include <gtest/gtest.h>

namespace {

// The controller's own animation step, which its class runs at the start of each Move.
struct tAnimationStep : gcEntityController {
    static void Run(gcEntityController& controller, cTimeValue step)
    {
        (controller.*&tAnimationStep::HandleNextAnimation)(step);
    }
};

// A walker whose controller template holds one animation set of kSlots configs, made on
// demand; animations of 20-tick frames.
class gcEntityControllerAnimationTest : public tControllerTest {
protected:
    static constexpr int kSlots = 4;

    gcEntityControllerAnimationTest()
    {
        gcEntityControllerTemplate& controllerTemplate = *walkerTemplate->GetControllers()[0];
        set = gcEntityAnimationConfigSet::New(m_scope.Pool(), &controllerTemplate);
        set->SetSize(kSlots);
        controllerTemplate.GetAnimationSets().Add(set);
        entity = Spawn(walkerTemplate, "Walker01");
        entity->SetPrimaryController(0, true);
        controller = entity->GetPrimaryController();
    }

    // A new animation of length ticks (a multiple of 20).
    eAnimation* Animation(const char* name, int length, bool looping)
    {
        eAnimation* const animation = MakeLive<eAnimation>(name);
        animation->SetFrameLength(cTimeValue(20));
        animation->SetNumFrames(length / 20 + 1);
        SetProperty(*animation, "Looping", looping);
        return animation;
    }
    // The set's next config, playing a new animation of length ticks.
    gcEntityAnimationConfig& Config(const char* name, int length, bool looping)
    {
        gcEntityAnimationConfig* const config = gcEntityAnimationConfig::New(m_scope.Pool(), set);
        config->SetAnimation(cHandleT<eAnimation>(Animation(name, length, looping)));
        set->SetObject(numConfigs++, config);
        return *config;
    }
    const eModelAnimationState* ModelState() const { return entity->GetModel().GetAnimationState(); }

    gcEntityTemplate* walkerTemplate = MakeWalkerTemplate("Walker");
    gcEntityAnimationConfigSet* set = nullptr;
    gcEntity* entity = nullptr;
    gcEntityController* controller = nullptr;
    int numConfigs = 0;
};

TEST_F(gcEntityControllerAnimationTest, PlayAnimationAnswersTheTimeUntilTheAnimationEnds)
{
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
    gcEntityAnimationConfig& config = Config("Walk", 20, true);
    for (const tCase& c : cases) {
        config.SetAnimation(cHandleT<eAnimation>(Animation("Walk", c.length, c.looping)));
        config.SetFlag(gcEntityAnimationConfig::kDisableBlendingOut, !c.blendsOut);
        EXPECT_EQ(int {controller->PlayAnimation(&config, cTimeValue(c.start), false)}, c.expected)
            << c.length << (c.looping ? " looping" : "") << (c.blendsOut ? "" : " no blend-out") << " from " << c.start;
    }
}

TEST_F(gcEntityControllerAnimationTest, AConfigWithoutAnAnimationIsQueuedWithNoTimeLeft)
{
    gcEntityAnimationConfig& config = Config("Walk", 20, true);
    config.SetAnimation(cHandleT<eAnimation>());
    EXPECT_EQ(int {controller->PlayAnimation(&config, cTimeValue(40), false)}, 0);
    EXPECT_EQ(controller->GetNextAnimation(), &config);
    EXPECT_EQ(int {controller->PlayAnimation(nullptr, cTimeValue(), false)}, 0);
    EXPECT_EQ(controller->GetNextAnimation(), nullptr);

    controller->PlayAnimation(&config, cTimeValue(40), false);
    tAnimationStep::Run(*controller, cTimeValue(20));
    EXPECT_EQ(controller->GetCurrentAnimation(), &config) << "it becomes current";
    EXPECT_EQ(ModelState(), nullptr) << "but the model plays nothing";
    EXPECT_EQ(controller->GetAnimSequence(), 0);
}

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

    tAnimationStep::Run(*controller, cTimeValue(20));
    ASSERT_NE(ModelState(), nullptr);
    EXPECT_EQ(ModelState()->GetAnimation(), wave.GetAnimation());
    EXPECT_EQ(int {ModelState()->GetTime()}, 100) << "the model starts it from its start";
}

TEST_F(gcEntityControllerAnimationTest, TheNextUpdateStartsTheQueuedAnimationAndCountsTheNonLoopingOnes)
{
    gcEntityAnimationConfig& walk = Config("Walk", 300, true);
    gcEntityAnimationConfig& jump = Config("Jump", 300, false);
    controller->PlayAnimation(&walk, cTimeValue(), false);
    tAnimationStep::Run(*controller, cTimeValue(20));
    EXPECT_EQ(controller->GetCurrentAnimation(), &walk);
    EXPECT_EQ(controller->GetNextAnimation(), nullptr);
    EXPECT_EQ(controller->GetAnimSequence(), 0) << "a loop is not counted";

    tAnimationStep::Run(*controller, cTimeValue(20));
    EXPECT_EQ(controller->GetAnimSequence(), 0) << "nothing new was queued";

    controller->PlayAnimation(&jump, cTimeValue(), false);
    tAnimationStep::Run(*controller, cTimeValue(20));
    EXPECT_EQ(controller->GetCurrentAnimation(), &jump);
    EXPECT_EQ(ModelState()->GetAnimation(), jump.GetAnimation());
    EXPECT_EQ(controller->GetAnimSequence(), 1);

    controller->PlayAnimation(&jump, cTimeValue(), false);
    tAnimationStep::Run(*controller, cTimeValue(20));
    EXPECT_EQ(controller->GetAnimSequence(), 2) << "playing it again starts it again";
    EXPECT_EQ(int {ModelState()->GetTime()}, 0);
}

// A loop that follows a loop takes up its phase, unless the states before it were dropped.
TEST_F(gcEntityControllerAnimationTest, DisablingBlendingInDropsTheStatesBeforeTheNewAnimation)
{
    gcEntityAnimationConfig& walk = Config("Walk", 300, true);
    gcEntityAnimationConfig& wave = Config("Wave", 600, true);
    for (const bool blendsIn : {true, false}) {
        wave.SetFlag(gcEntityAnimationConfig::kDisableBlendingIn, !blendsIn);
        controller->PlayAnimation(&walk, cTimeValue(150), false);
        tAnimationStep::Run(*controller, cTimeValue(20));
        controller->PlayAnimation(&wave, cTimeValue(), false);
        tAnimationStep::Run(*controller, cTimeValue(20));
        ASSERT_EQ(ModelState()->GetAnimation(), wave.GetAnimation());
        EXPECT_EQ(int {ModelState()->GetTime()}, blendsIn ? 300 : 0) << (blendsIn ? "blending in" : "not blending in");
    }
}

TEST_F(gcEntityControllerAnimationTest, TheCurrentAnimationGoesWhenTheModelsAnimationNoLongerResolves)
{
    gcEntityAnimationConfig& walk = Config("Walk", 300, true);
    controller->PlayAnimation(&walk, cTimeValue(), false);
    tAnimationStep::Run(*controller, cTimeValue(20));
    ASSERT_EQ(controller->GetCurrentAnimation(), &walk);

    eAnimation* const animation = walk.GetAnimation().Get();
    cManager::Remove(animation);
    tAnimationStep::Run(*controller, cTimeValue(20));
    EXPECT_EQ(controller->GetCurrentAnimation(), nullptr);
    cManager::Add(animation);
}

// A jump of 100 ticks started at 40 completes (at 100 less the ease-out, 20) when a step reaches
// back to 20.
TEST_F(gcEntityControllerAnimationTest, TheAnimationStepIsScaledByTheUpdateTimeScale)
{
    gcStateMachine* const machine = Machine("Walker Low");
    machine->SetInitialStateRef(Ref(State(machine, "Idle")));
    OnDefault(machine, Sys(gcStateMessages::kAnimationCompleted), "AnimationCompleted");
    Start(controller->GetStateInfo(gcEntityControllerTemplate::kLowLevel), machine);
    gcEntityAnimationConfig& jump = Config("Jump", 100, false);
    const struct {
        float scale;
        bool completes;
    } cases[] = {{1.0f, true}, {0.5f, true}, {0.25f, false}};
    for (const auto& c : cases) {
        controller->PlayAnimation(&jump, cTimeValue(40), false);
        tAnimationStep::Run(*controller, cTimeValue(20));
        TakeLog();
        entity->GetCommonControllerState()->m_fDesiredUpdateTimeScale = c.scale;
        tAnimationStep::Run(*controller, cTimeValue(40));
        EXPECT_EQ(TakeLog(), c.completes ? std::vector<std::string> {"AnimationCompleted"} : std::vector<std::string> {})
            << c.scale;
        entity->GetCommonControllerState()->m_fDesiredUpdateTimeScale = 1.0f;
    }
}

} // namespace
