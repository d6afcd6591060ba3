// The values that read and assign the script data: variables, constants and external
// variables through their handles, the running event's numbers, the state timer and the
// system variables.

#include "ScriptTestSupport.h"

#include "gcKernel/debug/gcProfiler.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/script/gcStateInfo.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/value/gcValConstant.h"
#include "gcKernel/value/gcValEventVar.h"
#include "gcKernel/value/gcValExternalVariable.h"
#include "gcKernel/value/gcValStateTimer.h"
#include "gcKernel/value/gcValSystem.h"
#include "gcKernel/value/gcValVariable.h"

#include "cFoundation/system/cSetPlatform.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace {

class gcDataValueTest : public ScriptTest {
protected:
    // Runs even after a failed ASSERT, so a network state set by one test cannot reach the next.
    ~gcDataValueTest() override { g_NetState = 0; }

    // Makes one named number and adds it to the group, creating the group on the first call
    // through the reference. The caller owns the group and must delete it, which also ends the
    // objects in it. The returned pointer is valid only until then.
    template <class Group, class T>
    T* AddTo(Group*& group, float value)
    {
        if (group == nullptr) {
            group = Group::New(&m_pool, nullptr);
        }
        T* const object = T::New(&m_pool, nullptr);
        object->SetName("Number");
        object->SetValue(value);
        // The counter goes up with each object, so ids are distinct within a test even across
        // groups: 1, 2, 3.
        group->AddObject(object, cGUID(++m_guids, 0x7E57), false, false);
        return object;
    }

    // Starts again at zero in each test, because gtest makes a new fixture for each.
    int m_guids = 0;
};

// The three values differ, so reading the wrong object would show. All are exact as floats, which
// is why plain equality is enough.
TEST_F(gcDataValueTest, ADataNumberValueReadsItsObjectAndNamesIt)
{
    gcVariableGroup* variables = nullptr;
    gcConstantGroup* constants = nullptr;
    gcExternalVariableGroup* externals = nullptr;
    gcValVariable variable(nullptr);
    gcValConstant constant(nullptr);
    gcValExternalVariable external(nullptr);
    variable.SetData(AddTo<gcVariableGroup, gcVariable>(variables, 1.5f));
    constant.SetData(AddTo<gcConstantGroup, gcConstant>(constants, -2.0f));
    external.SetData(AddTo<gcExternalVariableGroup, gcExternalVariable>(externals, 8.0f));
    EXPECT_EQ(variable.Evaluate(), 1.5f);
    EXPECT_EQ(constant.Evaluate(), -2.0f);
    EXPECT_EQ(external.Evaluate(), 8.0f);
    EXPECT_EQ(TextOf(variable), "Number");

    // Once the objects are gone: 0, nothing assigned, "<none>".
    delete variables;
    delete constants;
    delete externals;
    // The values outlive their objects here. Their handles must notice that the objects are gone
    // and not reach into freed memory.
    for (gcValue* value : std::initializer_list<gcValue*> {&variable, &constant, &external}) {
        EXPECT_EQ(value->Evaluate(), 0.0f);
        EXPECT_EQ(TextOf(*value), "<none>");
    }
    // Assigning through a handle whose object is gone must do nothing. Reading afterwards still
    // gives 0, not the 3 just offered.
    variable.Set(3.0f);
    external.Set(3.0f);
    EXPECT_EQ(variable.Evaluate(), 0.0f);
}

TEST_F(gcDataValueTest, ANetworkClientKeepsItsVariablesButAssignsItsExternalVariables)
{
    gcVariableGroup* variables = nullptr;
    gcExternalVariableGroup* externals = nullptr;
    gcVariable* const health = AddTo<gcVariableGroup, gcVariable>(variables, 1.0f);
    gcExternalVariable* const score = AddTo<gcExternalVariableGroup, gcExternalVariable>(externals, 1.0f);
    gcValVariable variable(nullptr);
    gcValExternalVariable external(nullptr);
    variable.SetData(health);
    external.SetData(score);

    // Being networked is not enough to block the assignment, since the second row still stores 5.
    // The client flag in the third row makes the variable keep its 1, while the external variable
    // takes 5 in each row.
    const struct {
        uint32_t netState;
        float variableAfter;
    } cases[] = {{0, 5.0f}, {kNetState_Networked, 5.0f}, {kNetState_Networked | kNetState_Client, 1.0f}};
    for (const auto& c : cases) {
        // Written directly to the objects, so the 1 expected of a client is this starting value,
        // which the refused Set left untouched.
        health->SetValue(1.0f);
        score->SetValue(1.0f);
        g_NetState = c.netState;
        variable.Set(5.0f);
        external.Set(5.0f);
        EXPECT_EQ(health->GetValue(), c.variableAfter) << c.netState;
        EXPECT_EQ(variable.Evaluate(), c.variableAfter) << c.netState;
        EXPECT_EQ(score->GetValue(), 5.0f) << c.netState;
    }
    delete variables;
    delete externals;
}

TEST_F(gcDataValueTest, AnEventVariableReadsAndAssignsTheRunningEventsNumbers)
{
    // While this object lives, the fixture's parameters and data belong to the running event, and
    // that is where the values look for their numbers.
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    const struct {
        gcValEventVar::gcVar var;
        int32_t index;
        float* target;
        const char* text;
    } cases[] = {
        {gcValEventVar::kEventParameter, 0, &m_data.params[0], "[Param1]"},
        {gcValEventVar::kEventParameter, 3, &m_data.params[3], "[Param4]"},
        {gcValEventVar::kEventTemporary, 4, &m_data.temps[4], "[Temp5]"},
        {gcValEventVar::kEventParameter, 9, &m_data.params[3], "[Param4]"}, // clamped
        {gcValEventVar::kEventTemporary, -2, &m_data.temps[0], "[Temp1]"},
    };
    for (const auto& c : cases) {
        gcValEventVar value(nullptr);
        value.Select(c.var, c.index);
        *c.target = 0.0f;
        // Checked in both directions: first the value writes and the array is read, then the array
        // is written and the value reads it.
        value.Set(6.5f);
        EXPECT_EQ(*c.target, 6.5f) << c.text;
        *c.target = -1.25f;
        EXPECT_EQ(value.Evaluate(), -1.25f) << c.text;
        EXPECT_EQ(TextOf(value), c.text);
    }

    gcValEventVar handled(nullptr);
    // The handled flag is a single number, so the index 7 has no effect on its text.
    handled.Select(gcValEventVar::kEventHandled, 7);
    EXPECT_EQ(TextOf(handled), "[EventHandled]");
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    // Anything that does not equal zero sets the flag. So 0.5 gives 1 and is not cut to 0, and NaN
    // gives 1 because it compares unequal to zero.
    for (const auto& [set, flag] : {std::pair {0.5f, 1}, std::pair {0.0f, 0}, std::pair {kNaN, 1}}) {
        handled.Set(set);
        EXPECT_EQ(m_params.eventHandled, flag) << set;
        EXPECT_EQ(handled.Evaluate(), float(flag)) << set;
    }

    gcValEventVar other(nullptr);
    // A kind outside the enum must be harmless: it assigns nothing, reads as 0 and lists as empty
    // text.
    other.Select(static_cast<gcValEventVar::gcVar>(5), 0);
    other.Set(1.0f);
    EXPECT_EQ(other.Evaluate(), 0.0f);
    EXPECT_EQ(TextOf(other), "");
}

TEST_F(gcDataValueTest, AnEventVariableOutsideARunningEventGivesZeroAndAssignsNothing)
{
    // The test means nothing if a frame is still running, so this is checked first.
    ASSERT_EQ(gcEvent::GetCurStackItem(), nullptr);
    for (const gcValEventVar::gcVar var :
         {gcValEventVar::kEventParameter, gcValEventVar::kEventTemporary, gcValEventVar::kEventHandled}) {
        gcValEventVar value(nullptr);
        value.Select(var, 1);
        value.Set(3.0f);
        EXPECT_EQ(value.Evaluate(), 0.0f) << var;
    }
}

TEST_F(gcDataValueTest, AStoredEventVariableIndexIsKeptInTheRangeOfItsKind)
{
    const TemporaryDataFolder folder;
    const struct {
        gcValEventVar::gcVar var;
        const char* text;
    } cases[] = {
        {gcValEventVar::kEventTemporary, "[Temp5]"},
        {gcValEventVar::kEventParameter, "[Param4]"},
    };
    for (const auto& c : cases) {
        // The stored index is 7: the value's own fields are its last two words.
        gcValEventVar stored(nullptr);
        stored.Select(c.var, 0);
        const std::string path = folder.Path("eventvar.dat");
        // Writes the value with index 0 and takes the file's bytes, so that an index out of range
        // can be put in by hand and only Read has to deal with it.
        Bytes bytes = WriteDataFile(path, [&](cFile& file) { stored.Write(file); });
        const size_t indexAt = bytes.size() - 8 - 4;
        // The index was written as 0, so another byte here would mean that the offset no longer
        // points at it.
        ASSERT_EQ(bytes[indexAt], 0);
        bytes[indexAt] = 7;
        WriteFileBytes(path, bytes);
        gcValEventVar read(nullptr);
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        ASSERT_TRUE(read.Read(file, &m_pool));
        // The 7 is limited by kind when read: to 4 for temporaries, shown as 5, and to 3 for
        // parameters, shown as 4.
        EXPECT_EQ(TextOf(read), c.text);
    }
}

TEST_F(gcDataValueTest, TheStateTimerIsTheDispatchedStatesAndAZeroTimerIsOneTick)
{
    gcValStateTimer timer(nullptr);
    // No state is being dispatched yet, so the assignment is dropped and the timer reads 0.
    timer.Set(3.0f);
    EXPECT_EQ(timer.Evaluate(), 0.0f);

    gcStateInfo info;
    gcStateInfo::s_pCurStateInfo = &info;
    timer.Set(2.5f);
    // The timer is kept in ticks, 600 to the second: 2.5 * 600 = 1500.
    EXPECT_EQ(static_cast<int>(info.GetNextTimer()), 1500);
    EXPECT_EQ(timer.Evaluate(), 2.5f);
    timer.Set(0.0f);
    // A timer of zero is stored as the shortest one, a single tick.
    EXPECT_EQ(static_cast<int>(info.GetNextTimer()), 1);
    // The static pointer refers to a local object and must be cleared before that object goes out
    // of scope.
    gcStateInfo::s_pCurStateInfo = nullptr;
    EXPECT_EQ(TextOf(timer), "[StateTimer]");
}

TEST_F(gcDataValueTest, TheCurrentPlatformIsReportedAsZeroSevenOrEight)
{
    // Platform 7 reports itself, 1, 6 and 8 are reported together as 8, and the others listed give
    // 0.
    const struct {
        int platform;
        float reported;
    } cases[] = {{0, 0.0f}, {5, 0.0f}, {9, 0.0f}, {10, 0.0f}, {11, 0.0f}, {7, 7.0f}, {1, 8.0f}, {6, 8.0f}, {8, 8.0f}};
    const gcValSystem value(nullptr, gcValSystem::RoCurPlatform);
    for (const auto& c : cases) {
        const cSetPlatform platform(c.platform);
        EXPECT_EQ(value.Evaluate(), c.reported) << c.platform;
    }
}

// Spins on the profiler's clock: phase i of each frame takes (i + 1) units, the first frame
// three times as long, so that every phase's current, average and maximum differ.
void RunProfiledFrames()
{
    const auto spin = [](int microseconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
        // Keeps the processor busy and does not sleep, because a sleep can last far longer than
        // the few microseconds wanted.
        while (std::chrono::steady_clock::now() < until) {
        }
    };
    for (int frame = 0; frame < gcProfiler::kHistory; ++frame) {
        for (int phase = 0; phase < gcProfiler::kNumScopes; ++phase) {
            // The full frame has no scope of its own here. Its time comes from the NewFrame call
            // that closes each pass.
            if (phase == gcProfiler::FullFrame) {
                continue;
            }
            g_Profiler.BeginScope(static_cast<gcProfiler::gcScope>(phase));
            // In the first frame phase 0 spins for 30 microseconds and phase 2 for 90. In later
            // frames they spin for 10 and 30.
            spin((phase + 1) * (frame == 0 ? 30 : 10));
            g_Profiler.EndScope(static_cast<gcProfiler::gcScope>(phase));
        }
        g_Profiler.NewFrame();
    }
}

TEST_F(gcDataValueTest, ProfilerVariablesGiveEachPhasesTimesInMilliseconds)
{
    RunProfiledFrames();
    // The order must match the enum of system variables, which the loop walks by adding one:
    // current, average and maximum for each phase in turn.
    const gcProfiler::gcScope phases[] = {gcProfiler::Entities, gcProfiler::Fire, gcProfiler::Flame,
        gcProfiler::FullFrame, gcProfiler::FrameUpdate, gcProfiler::GpuWait, gcProfiler::Physics, gcProfiler::Draw,
        gcProfiler::FireParticles};
    int var = gcValSystem::RoProfileEntitiesCur;
    for (const gcProfiler::gcScope phase : phases) {
        const float expected[] = {g_Profiler.GetCurrent(phase), g_Profiler.GetAverage(phase), g_Profiler.GetMax(phase)};
        for (const float seconds : expected) {
            // A time of zero would let the comparison below pass for a variable that is not
            // connected to anything.
            ASSERT_GT(seconds, 0.0f) << var;
            const gcValSystem value(nullptr, static_cast<gcValSystem::EVar>(var));
            EXPECT_FLOAT_EQ(value.Evaluate(), seconds * 1000.0f) << TextOf(value);
            ++var;
        }
    }
    // Nine phases with three variables each make 27 steps, which must end exactly at the first
    // variable after the profiler's.
    EXPECT_EQ(var, gcValSystem::RoSoundStreamedCount);
    const gcValSystem fps(nullptr, gcValSystem::RoFps);
    // The profiler keeps seconds, so the frame rate is the reciprocal of the current full frame:
    // 0.02 seconds would give 50.
    EXPECT_FLOAT_EQ(fps.Evaluate(), 1.0f / g_Profiler.GetCurrent(gcProfiler::FullFrame));
}

TEST_F(gcDataValueTest, DifficultyVariablesAreOnlyAssignedAndAnIntegerDifficultyIsSaturated)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    // Fractions are cut toward zero, so -2.7 gives -2. NaN gives 0, and values too large for an
    // integer stop at its limits. A plain cast of those would be undefined in C++.
    const struct {
        float set;
        int difficulty;
    } cases[] = {{0.0f, 0}, {1.9f, 1}, {-2.7f, -2}, {kNaN, 0}, {1e20f, std::numeric_limits<int32_t>::max()},
        {-INFINITY, std::numeric_limits<int32_t>::min()}};
    gcValSystem difficulty(nullptr, gcValSystem::Difficulty);
    for (const auto& c : cases) {
        difficulty.Set(c.set);
        EXPECT_EQ(gcTimer::sm_nDifficulty, c.difficulty) << c.set;
        EXPECT_EQ(difficulty.Evaluate(), 0.0f);
    }
    gcValSystem easy(nullptr, gcValSystem::DifficultyTimerScaleEasy);
    gcValSystem normal(nullptr, gcValSystem::DifficultyTimerScaleNormal);
    easy.Set(0.5f);
    normal.Set(0.75f);
    EXPECT_EQ(gcTimer::sm_fDifficultyScaleEasy, 0.5f);
    EXPECT_EQ(gcTimer::sm_fDifficultyScaleNormal, 0.75f);
    // Both scales were set to positive numbers, so the sum is zero only if neither can be read
    // back.
    EXPECT_EQ(easy.Evaluate() + normal.Evaluate(), 0.0f);
    gcValSystem platform(nullptr, gcValSystem::RoCurPlatform);
    platform.Set(3.0f); // takes nothing
    // These are statics that outlive the test, so they are set to ordinary values before the next
    // one runs.
    gcTimer::SetDifficulty(2);
    gcTimer::SetDifficultyScaleEasy(1.0f);
    gcTimer::SetDifficultyScaleNormal(1.0f);
}

TEST_F(gcDataValueTest, ASystemVariableListsAsItsNameAndAnUnknownOneGivesZero)
{
    EXPECT_EQ(TextOf(gcValSystem(nullptr, gcValSystem::RoSoundNonstreamedCount)), "System[RoSoundNonstreamedCount]");
    EXPECT_EQ(TextOf(gcValSystem(nullptr, gcValSystem::RoProfileDrawMax)), "System[RoProfileDrawMax]");
    // The value 99 names no system variable, so it has a placeholder text and evaluates to 0.
    const gcValSystem unknown(nullptr, static_cast<gcValSystem::EVar>(99));
    EXPECT_EQ(TextOf(unknown), "System[?\?\?]");
    EXPECT_EQ(unknown.Evaluate(), 0.0f);
    EXPECT_EQ(gcValSystem(nullptr, gcValSystem::RoSoundStreamedCount).Evaluate(), 0.0f); // no sounds play
}

} // namespace
