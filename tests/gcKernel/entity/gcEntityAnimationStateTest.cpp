// The controllers' animation helpers of the entity: completion of a non-looping animation at
// its end less the blend-out, switching to the next configuration with its events, and the
// events of each update and of set play times, a looping window wrapped past the end.

#include "EntityTestSupport.h"
#include "script/StateMachineTestSupport.h"
#include "support/ConfigTestSupport.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"

#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/anim/eModelAnimationState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tLog = std::vector<std::string>;
using M = gcStateMessages;

// Walk and wave share one animation, and their events write tags to the log that TakeLog empties.
// The state machine adds a tag of its own when the completion message reaches it, so the log shows
// both what ran and in which order.
class gcEntityAnimationStateTest : public StateMachineTest {
protected:
    gcEntityAnimationStateTest()
    {
        machine->SetInitialStateRef(Ref(idle));
        OnDefault(machine, Sys(M::kAnimationCompleted), "AnimationCompleted");
        Start(info, machine);
        for (gcEntityAnimationConfig* config : {&walk, &wave}) {
            config->SetAnimation(cHandleT<eAnimation>(animation));
        }
        walk.SetEvents(gcAnimationEvents::New(&m_pool, &walk));
        wave.SetEvents(gcAnimationEvents::New(&m_pool, &wave));
        Log(walk.GetEvents()->GetOnCompleted(), "walk completed");
        Log(walk.GetEvents()->GetOnStopped(), "walk stopped");
        Log(walk.GetEvents()->GetOnUpdated(), "walk updated");
        Log(wave.GetEvents()->GetOnStarted(), "wave started");
        // Six frames 20 ticks apart have five gaps between them, which gives the length of 5 * 20
        // = 100 ticks that the tests below count with.
        animation->SetFrameLength(cTimeValue(20));
        animation->SetNumFrames(6); // 100 ticks
        // Starting the machine may log, so each test begins with an empty log.
        TakeLog();
    }

    void Log(gcEvent& event, const char* tag)
    {
        tStep* const step = tStep::New(&m_pool, nullptr);
        step->tag = tag;
        event.GetExpressions().AddExpression(step);
    }
    void SetLooping(bool looping) { SetProperty(*animation, "Looping", looping); }
    // The two helpers read the time differently: UpdateAnimationState takes it as the end of the
    // step, so 30 with a step of 20 covers 10 to 30, while ApplyAnimationUpdateEvents takes it as
    // the start, so 80 with a step of 40 covers 80 to 120.
    static eModelAnimationState At(int time, bool ended = false)
    {
        eModelAnimationState state;
        state.SetTime(cTimeValue(time));
        state.SetEnded(ended);
        return state;
    }

    // Initialisers run in declaration order, so the scope comes before the entity and the machine
    // before its state.
    tEntityScope scope;
    gcEntity* entity = scope.MakeEntity(scope.MakeTemplate("Walker"), "Walker01");
    eAnimation* animation = MakeLive<eAnimation>("Walk");
    gcStateMachine* machine = Machine("Body");
    gcState* idle = State(machine, "Idle");
    gcStateInfo info;
    gcEntityAnimationConfig walk {nullptr};
    gcEntityAnimationConfig wave {nullptr};
};

TEST_F(gcEntityAnimationStateTest, ALoopingAnimationStaysWhileItIsAlsoTheNextOne)
{
    SetLooping(true);
    const gcEntityAnimationConfig* current = &walk;
    const gcEntityAnimationConfig* next = &walk;
    const eModelAnimationState state = At(90);
    // True means the current configuration stays. Neither pointer changes and no event runs, even
    // near the end of the loop.
    EXPECT_TRUE(entity->UpdateAnimationState(cTimeValue(20), current, next, &state, nullptr, &info, 1));
    EXPECT_EQ(TakeLog(), tLog {});
    EXPECT_EQ(next, &walk);
}

TEST_F(gcEntityAnimationStateTest, ANonLoopingAnimationCompletesWhenItsStepCrossesTheEndLessTheBlendOut)
{
    SetLooping(false);
    // Pins the constant the table is worked out from: 100 - 80 = 20.
    ASSERT_EQ(int {eAnimation::easeOutTime}, 80); // so the end is at 20 ticks, or 100 without blend-out
    struct tCase {
        int time;
        int step;
        uint32_t flags;
        bool ended;
        bool completes;
    };
    // A step completes the animation when it starts before the end and reaches it. At 45 with a
    // step of 20 it starts from 25, already past 20. With blending out disabled the end is 100, so
    // 30 falls short, while 80 to 100 just reaches it.
    const tCase cases[] = {
        {30, 20, 0, false, true}, // 10 to 30 crosses 20
        {20, 20, 0, false, true}, // reaching the end counts
        {19, 20, 0, false, false}, // short of it
        {45, 20, 0, false, false}, // crossed in an earlier step
        {30, 20, 0, true, false}, // the model marked it ended
        {30, 20, gcEntityAnimationConfig::kDisableBlendingOut, false, false},
        {100, 20, gcEntityAnimationConfig::kDisableBlendingOut, false, true},
        {30, 0, 0, false, false}, // no step, no completion
    };
    for (const tCase& test : cases) {
        // The configuration is shared by all cases, so the flags of the previous one are cleared
        // before those of this one are set.
        walk.SetFlag(~0, false);
        walk.SetFlag(static_cast<int>(test.flags), true);
        const gcEntityAnimationConfig* current = &walk;
        const gcEntityAnimationConfig* next = nullptr;
        const eModelAnimationState state = At(test.time, test.ended);
        // With no next configuration the call still returns true on completion, and the current
        // one stays in place.
        EXPECT_TRUE(entity->UpdateAnimationState(cTimeValue(test.step), current, next, &state, nullptr, &info, 1));
        EXPECT_EQ(TakeLog(), test.completes ? (tLog {"walk completed", "AnimationCompleted"}) : tLog {})
            << test.time << " " << test.step << " " << test.flags << " " << test.ended;
    }
}

TEST_F(gcEntityAnimationStateTest, TheNextConfigurationReplacesTheCurrentOneWithItsEvents)
{
    SetLooping(true);
    const gcEntityAnimationConfig* current = &walk;
    const gcEntityAnimationConfig* next = &wave;
    const eModelAnimationState state = At(10);
    // False reports a switch. Both pointers are passed by reference: current takes over next, and
    // next is emptied so that the switch happens once.
    EXPECT_FALSE(entity->UpdateAnimationState(cTimeValue(20), current, next, &state, nullptr, &info, 1));
    EXPECT_EQ(current, &wave);
    EXPECT_EQ(next, nullptr);
    EXPECT_EQ(TakeLog(), (tLog {"walk stopped", "wave started"}));

    const gcEntityAnimationConfig* none = nullptr;
    next = &walk;
    // A first configuration has no model state yet, so the null state must be accepted.
    EXPECT_FALSE(entity->UpdateAnimationState(cTimeValue(20), none, next, nullptr, nullptr, &info, 1));
    EXPECT_EQ(none, &walk) << "a first configuration starts without one to stop";
}

TEST_F(gcEntityAnimationStateTest, TimedEventsRunInTheirStepsWindowAndPastTheEndOfALoop)
{
    const int times[3] = {0, 50, 90};
    const char* const tags[3] = {"0", "50", "90"};
    walk.GetTimedEvents().SetSize(4); // the last one stays null and never runs
    for (int i = 0; i < 3; ++i) {
        gcAnimationEvent* const event = gcAnimationEvent::New(&m_pool, &walk);
        event->SetTime(cTimeValue(times[i]));
        Log(event->GetEvent(), tags[i]);
        walk.GetTimedEvents().Set(i, event);
    }
    struct tCase {
        bool looping;
        int time;
        int step;
        tLog runs;
    };
    // The start of the window counts and its end does not, so an event on the border of two steps
    // runs once: at 50 it is left out of 30 to 50 and runs in 50 to 70. In the wrapped case 0 is
    // logged before 90 although 90 is reached first.
    const tCase cases[] = {
        {true, 80, 40, {"walk updated", "0", "90"}}, // 80 to 120 wraps to 0 to 20
        {false, 80, 40, {"walk updated", "90"}},
        {true, 50, 20, {"walk updated", "50"}}, // from its time, not to it
        {true, 30, 20, {"walk updated"}},
    };
    for (const tCase& test : cases) {
        SetLooping(test.looping);
        const eModelAnimationState state = At(test.time);
        entity->ApplyAnimationUpdateEvents(&walk, &state, cTimeValue(test.step));
        EXPECT_EQ(TakeLog(), test.runs) << test.looping << " " << test.time;
    }
    // The updated event does not depend on a model state, but without one there is no window to
    // test the timed events against.
    entity->ApplyAnimationUpdateEvents(&walk, nullptr, cTimeValue(20));
    EXPECT_EQ(TakeLog(), tLog {"walk updated"}) << "no state, no timed events";
}

} // namespace
