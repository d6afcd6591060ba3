// FireMgr Variable: what each kind of variable reads after a set (switches, the time scale
// held to 0 or more, the debug values, the tuning constants, the editor flag that never
// reads back), the numbers without an entry and the read-only ones that take nothing; its
// listing, record and stored block.

#include "ScriptTestSupport.h"
#include "value/NumberTestSupport.h"
#include "ui/UITestSupport.h"

#include "gcKernel/fire/gcFlame.h"
#include "gcKernel/fire/gcStaticScorch.h"
#include "gcKernel/value/gcValFireMgrVariable.h"

#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <vector>

namespace {

using FireMgrVariable = gcValFireMgrVariable;
using EVar = gcFireMgr::EVar;

// Drives the fire manager's variables through the value and checks what each reads after a set.
// The manager and the tuning constants are global, so the fixture creates the manager, remembers
// the constants and puts things back when it ends. ReadAfterSet covers single variables, while
// AllVariables takes a snapshot that shows whether a refused set changed some other one. The last
// tests check the listing, the property record and the stored bytes, with Var turning plain
// numbers into variables throughout.
EVar Var(int number)
{
    return static_cast<EVar>(number);
}

// Every number a variable may hold, read through the manager.
std::vector<float> AllVariables()
{
    std::vector<float> all;
    // Starts below the table and ends above it, so the numbers without an entry are part of the
    // snapshot too.
    for (int number = -1; number <= 72; ++number) {
        all.push_back(g_FireMgr.GetVariable(Var(number)));
    }
    return all;
}

// Holds what the tests share and undoes their changes to global state, so that the order of the
// tests does not matter.
class gcValFireMgrVariableTest : public ScriptTest {
protected:
    gcValFireMgrVariableTest() { g_FireMgr.Create(); }
    ~gcValFireMgrVariableTest() override
    {
        // The time scale and the editor flag go back to fixed values, while the tuning constants
        // below return to what they were before the test.
        g_FireMgr.SetVariable(gcFireMgr::kTimeScale, 1.0f);
        g_FireMgr.SetVariable(gcFireMgr::kIsInEditor, 1.0f);
        gcStaticScorch::sm_fScorchIntensityMax = m_scorchIntensityMax;
        gcStaticScorch::sm_fScorchRate = m_scorchRate;
        gcFlame::SetFadeRate(m_fadeRate);
        // Lists the switches that the tests turn on; a test that turns on another must add it
        // here.
        for (const EVar var : {gcFireMgr::kDebugDrawHeatEnabled, gcFireMgr::kDebugDrawNodesEnabled,
                 gcFireMgr::kDebugDrawScorchedObjsEnabled, Var(gcFireMgr::kDebugDrawFcDynObjEnabled + 4)}) {
            g_FireMgr.SetVariable(var, 0.0f);
        }
        for (int i = 0; i < gcFireMgr::kNumDebugVars; ++i) {
            g_FireMgr.SetDebugVar(i, 0.0f);
        }
    }

    // What the value of var reads after setting it to x.
    float ReadAfterSet(EVar var, float x)
    {
        // The value itself holds only which variable is meant; the number set goes to the manager
        // or the constants.
        FireMgrVariable value(nullptr, var);
        value.Set(x);
        return value.Evaluate();
    }

    tGameScope m_game;
    // These three are read while the fixture is constructed, before a test body can change them;
    // the destructor relies on that.
    const float m_scorchIntensityMax = gcStaticScorch::sm_fScorchIntensityMax;
    const float m_scorchRate = gcStaticScorch::sm_fScorchRate;
    const float m_fadeRate = gcFlame::GetFadeRate();
};

TEST_F(gcValFireMgrVariableTest, EachVariableReadsWhatItsSetLeft)
{
    struct tCase {
        const char* what;
        EVar var;
        float set;
        float reads;
    };
    // A switch is on for whatever differs from 0: NaN compares unequal and reads as 1, while -0
    // equals 0 and reads as 0. The NaN row comes before the -0 row, so the switch is on when -0
    // turns it off. The time scale instead takes both -2 and NaN to 0.
    const tCase cases[] = {
        {"the time scale", gcFireMgr::kTimeScale, 0.5f, 0.5f},
        {"a negative time scale", gcFireMgr::kTimeScale, -2.0f, 0.0f},
        {"a NaN time scale", gcFireMgr::kTimeScale, kNaN, 0.0f},
        {"a switch on", gcFireMgr::kDebugDrawHeatEnabled, 2.0f, 1.0f},
        {"a switch set to NaN", gcFireMgr::kDebugDrawNodesEnabled, kNaN, 1.0f},
        {"a switch set to -0", gcFireMgr::kDebugDrawNodesEnabled, -0.0f, 0.0f},
        {"the scorched objects' switch", gcFireMgr::kDebugDrawScorchedObjsEnabled, 1.0f, 1.0f},
        {"a kind's switch", Var(gcFireMgr::kDebugDrawFcDynObjEnabled + 4), 1.0f, 1.0f},
        {"a stored debug value", Var(gcFireMgr::kDebugVar0 + 6), 5.0f, 5.0f},
        {"the scorch ceiling", gcFireMgr::kSurfaceScorchIntensityMax, 0.25f, 0.25f},
        {"the scorch rate", gcFireMgr::kSurfaceScorchRate, 0.5f, 0.5f},
        {"the flame fade rate", gcFireMgr::kFlameFadeRate, 0.125f, 0.125f},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadAfterSet(c.var, c.set), c.reads);
    }
    // Beyond the reading, the set must have reached the constants themselves.
    EXPECT_EQ(gcStaticScorch::sm_fScorchIntensityMax, 0.25f);
    EXPECT_EQ(gcFlame::GetFadeRate(), 0.125f);
}

TEST_F(gcValFireMgrVariableTest, TheSoundsDebugValuesAndTheEditorFlagKeepTheirOwnReading)
{
    // Taken before the set: this debug variable goes on showing a flag, so the 5 must not come
    // back.
    const float paused = g_FireMgr.GetDebugVar(2);
    EXPECT_EQ(ReadAfterSet(Var(gcFireMgr::kDebugVar0 + 2), 5.0f), paused) << "the gameplay-sounds-paused flag";
    EXPECT_TRUE(paused == 0.0f || paused == 1.0f);

    EXPECT_EQ(ReadAfterSet(gcFireMgr::kIsInEditor, 0.0f), 0.0f);
    // As the variable reads 0 either way, only the manager's own getter can tell whether the set
    // worked.
    EXPECT_FALSE(g_FireMgr.IsInEditor());
    EXPECT_EQ(ReadAfterSet(gcFireMgr::kIsInEditor, 1.0f), 0.0f) << "never read back";
    EXPECT_TRUE(g_FireMgr.IsInEditor());
    EXPECT_EQ(FireMgrVariable(nullptr, gcFireMgr::kRoProfileTime).Evaluate(), 0.0f);
}

TEST_F(gcValFireMgrVariableTest, NumbersWithoutAnEntryAndReadOnlyVariablesTakeNothing)
{
    const std::vector<float> before = AllVariables();
    // Mixes numbers without an entry, read-only counts and, with + 6, one of the counts kept by
    // kind.
    for (const int number : std::initializer_list<int> {58, 59, 71, -1, gcFireMgr::kRoFcCount,
             gcFireMgr::kRoExtinguishedCount, gcFireMgr::kRoFcDynamicObjCount + 6}) {
        SCOPED_TRACE(number);
        FireMgrVariable value(nullptr, Var(number));
        value.Set(7.0f);
        // Only the numbers without an entry must read 0. A read-only count may hold any number, as
        // long as the set leaves it alone.
        if (number == 58 || number == 59 || number > 70 || number < 0) {
            EXPECT_EQ(value.Evaluate(), 0.0f);
        }
        EXPECT_EQ(AllVariables(), before);
    }
}

TEST_F(gcValFireMgrVariableTest, ListsTheVariablesNameAndShowsOneRecordOfTheManagersTable)
{
    EXPECT_EQ(TextOf(FireMgrVariable(nullptr, gcFireMgr::kTimeScale)), "FireMgr[TimeScale]");
    EXPECT_EQ(TextOf(FireMgrVariable(nullptr, Var(gcFireMgr::kDebugVar0 + 7))), "FireMgr[DebugVar7]");
    EXPECT_EQ(TextOf(FireMgrVariable(nullptr, Var(58))), "FireMgr[???]");
    // A value built without a variable starts at this one, which the refused read in the storage
    // test relies on.
    EXPECT_EQ(FireMgrVariable(nullptr).GetVar(), gcFireMgr::kDebugDrawHeatEnabled) << "the default";

    const cPropertyGroup& records = *FireMgrVariable::Properties();
    EXPECT_STREQ(records.GetName(), "General");
    // The group hangs below that of gcLValue, so it adds its one record to the inherited ones.
    EXPECT_EQ(records.GetParent(), gcLValue::Properties());
    const cPropertyDesc* const variable = records.GetFirst();
    ASSERT_NE(variable, nullptr);
    EXPECT_STREQ(variable->GetName(), "Variable");
    EXPECT_STREQ(variable->GetEnum()->GetName(), "Fire Manager Variable");
    // With no record after the first, Variable is the only one in this group.
    EXPECT_EQ(variable->GetNext(), nullptr);
}

TEST_F(gcValFireMgrVariableTest, StoresTheVariableAsOneWordAndReadsOnlyVersionOne)
{
    const TemporaryDataFolder folder;
    const FireMgrVariable written(nullptr, gcFireMgr::kRoScorchObjCount);
    // Writes the expected layout by hand: a versioned block with the base part first and the
    // variable as an int after it.
    const auto byHand = [&](unsigned int version) {
        return WriteDataFile(folder.Path("hand.dat"), [&](cFile& file) {
            cWriteBlock block(file, version);
            // The qualified name calls the base version directly; a plain Write would store the
            // whole value.
            written.gcLValue::Write(file);
            block.Write(static_cast<int>(gcFireMgr::kRoScorchObjCount));
        });
    };
    // Also leaves the version 1 file in hand.dat, which the read below opens.
    EXPECT_EQ(WriteDataFile(folder.Path("written.dat"), [&](cFile& file) { written.Write(file); }), byHand(1));
    FireMgrVariable read(nullptr);
    cFile file;
    ASSERT_TRUE(file.Open(folder.Path("hand.dat").c_str()));
    EXPECT_TRUE(read.Read(file, &m_pool));
    EXPECT_EQ(read.GetVar(), gcFireMgr::kRoScorchObjCount);
    // Closed before byHand(2) writes the same path again and the same cFile opens it.
    file.Close(false);

    byHand(2);
    const LogCapture log;
    FireMgrVariable newer(nullptr);
    ASSERT_TRUE(file.Open(folder.Path("hand.dat").c_str()));
    EXPECT_FALSE(newer.Read(file, &m_pool));
    // The file holds kRoScorchObjCount, yet the variable is still the default: a refused read
    // changes nothing here.
    EXPECT_EQ(newer.GetVar(), gcFireMgr::kDebugDrawHeatEnabled);
}

} // namespace
