// Physics Op: each operation on the physics world and the running map, what it does without
// either, its text, its editor records and its stored block.

#include "../kernel/GameTestSupport.h"
#include "../ScriptTestSupport.h"
#include "support/EnumTestSupport.h"

#include "gcKernel/action/gcDoPhysicsOp.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/physics/ePhysics.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PhysicsOp = gcDoPhysicsOp;

// Fixture with a game, which RunningMap needs to create its map, and one action that the tests set
// through Set. There is no physics world by default: a test that wants one declares a local
// ePhysics, which the action finds for as long as it lives.
class gcDoPhysicsOpTest : public GameTest {
protected:
    gcDoPhysicsOpTest() { NewGame(); }
    ~gcDoPhysicsOpTest() override { delete m_op; }

    // The action's Op with Value value.
    PhysicsOp& Set(PhysicsOp::gcOp op, float value)
    {
        m_op->SetOp(op);
        m_op->GetValue() = gcValNumber::Make(&m_pool, value);
        return *m_op;
    }
    gcMap& RunningMap()
    {
        gcMap* const map = gcGame::Get()->CreateMap(cGUIDT<gcMap>(cGUID(0x6A, 1)), gcConfig::kWithoutRegions);
        // Gravity is only given to a map that runs, so without the flag the gravity tests would
        // see no change.
        map->SetFlag(gcMap::kFlag_Running, true);
        return *map;
    }

    // Declared ahead of m_op, which is allocated from it.
    cDynamicMemPool m_pool {"PhysicsOpTest", 1u << 16, 0};
    PhysicsOp* const m_op = PhysicsOp::New(&m_pool, nullptr);
};

TEST_F(gcDoPhysicsOpTest, ANewActionSetsTicksFromAnEmptyValueAndListsTheFourOperations)
{
    EXPECT_EQ(m_op->GetOp(), PhysicsOp::kSetTicksPerFrame);
    EXPECT_EQ(m_op->GetValue().Get(), nullptr);
    // An empty value counts as 0 and is shown as a bare 0, unlike a set number, which is printed
    // with three decimals.
    EXPECT_EQ(m_op->GetValue().Evaluate(), 0.0f);
    EXPECT_EQ(TextOf(*m_op), "Physics.SetTicksPerFrame( 0 )");

    const cPropertyGroup* const group = PhysicsOp::Properties();
    EXPECT_STREQ(group->GetName(), "General");
    const cPropertyDesc* const op = group->FindProperty("Op");
    ASSERT_NE(op, nullptr);
    EXPECT_STREQ(op->GetDescription(), "Operation to perform.");
    const cEnum* const table = op->GetEnum();
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->GetName(), "Op");
    const std::vector<EnumEntry> entries = {{"SetTicksPerFrame", "<null>", 0}, {"SetSolverIterations", "<null>", 1},
        {"SetUnembedIterations", "<null>", 2}, {"SetGravity", "<null>", 3}};
    EXPECT_EQ(EntriesOf(table), entries);
    EXPECT_STREQ(group->FindProperty("Value")->GetDescription(), "Parameter value for the operation");
}

TEST_F(gcDoPhysicsOpTest, TheCountsTakeTheIntegerPartOfTheValue)
{
    ePhysics physics;
    struct Case {
        PhysicsOp::gcOp op;
        float value;
        int (ePhysics::*get)() const;
        int expected;
    };
    // The fractions are chosen so that rounding would show: 2.9 has to give 2 and 3.99 has to give
    // 3.
    const Case cases[] = {
        {PhysicsOp::kSetTicksPerFrame, 2.9f, &ePhysics::GetTicksPerFrame, 2},
        {PhysicsOp::kSetSolverIterations, 7.5f, &ePhysics::GetSolveIterations, 7},
        {PhysicsOp::kSetUnembedIterations, 3.99f, &ePhysics::GetUnembedIterations, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        EXPECT_EQ(Set(c.op, c.value).Evaluate(), 1.0f);
        EXPECT_EQ((physics.*c.get)(), c.expected);
    }
    // The text shows the value as entered, 3.990, and not the 3 that the physics world received.
    EXPECT_EQ(TextOf(*m_op), "Physics.SetUnembedIterations( 3.990 )");
}

TEST_F(gcDoPhysicsOpTest, GravityPointsTheMapDownAndGivesThePhysicsWorldItsMagnitude)
{
    ePhysics physics;
    gcMap& map = RunningMap();
    // One value goes to two places in different forms: the map takes it with its sign as the z of
    // a vector, -9.8, while the physics world takes 9.8.
    EXPECT_EQ(Set(PhysicsOp::kSetGravity, -9.8f).Evaluate(), 1.0f);
    EXPECT_EQ(*map.GetGravity(), mVec3(0.0f, 0.0f, -9.8f));
    EXPECT_EQ(physics.GetGravity(), 9.8f);

    map.SetFlag(gcMap::kFlag_Running, false);
    // The physics world takes the new 3 even though the stopped map stays at -9.8, so the two may
    // differ afterwards.
    Set(PhysicsOp::kSetGravity, 3.0f).Evaluate();
    EXPECT_EQ(map.GetGravity()->z, -9.8f) << "a map that does not run keeps its gravity";
    EXPECT_EQ(physics.GetGravity(), 3.0f);
}

// Without a physics world (before start-up, after shut-down) the map still takes its gravity.
TEST_F(gcDoPhysicsOpTest, WithoutAPhysicsWorldOnlyTheMapChanges)
{
    // The test means nothing if a physics world is left over from elsewhere, so it stops here in
    // that case.
    ASSERT_EQ(ePhysics::Get(), nullptr);
    gcMap& map = RunningMap();
    EXPECT_EQ(Set(PhysicsOp::kSetGravity, -2.0f).Evaluate(), 1.0f);
    EXPECT_EQ(map.GetGravity()->z, -2.0f);
    // With no world to take the count the operation is passed over, and the result is still 1.
    EXPECT_EQ(Set(PhysicsOp::kSetTicksPerFrame, 4.0f).Evaluate(), 1.0f);
}

TEST_F(gcDoPhysicsOpTest, AnOperationWithoutAnEntryChangesNothing)
{
    ePhysics physics;
    // A starting value other than the 9 set below, so that a count written by mistake would be
    // noticed.
    physics.SetTicksPerFrame(5);
    // The four operations are numbered 0 to 3, which makes 4 the first value without an entry.
    Set(static_cast<PhysicsOp::gcOp>(4), 9.0f);
    EXPECT_EQ(m_op->Evaluate(), 1.0f);
    EXPECT_EQ(physics.GetTicksPerFrame(), 5);
    // The literal is split because two question marks followed by an opening bracket form a
    // trigraph, which could turn into a square bracket. Trigraphs are replaced before adjacent
    // literals are joined, so the halves stay as written.
    EXPECT_EQ(TextOf(*m_op), "Physics.??" "?( 9.000 )");
}

TEST_F(gcDoPhysicsOpTest, StoresOpThenValueAndReadsOnlyVersionOne)
{
    const TemporaryDataFolder folder;
    Set(PhysicsOp::kSetSolverIterations, 6.0f);
    const Bytes written = WriteDataFile(folder.Path("op.dat"), [&](cFile& file) { m_op->Write(file); });
    const Bytes byHand = WriteDataFile(folder.Path("hand.dat"), [&](cFile& file) {
        cWriteBlock block(file, 1);
        m_op->gcAction::Write(file);
        // The operation is stored as a 32-bit integer ahead of the value; swapping the two, or
        // changing the width, would break the comparison of bytes below.
        block.Write(int32_t {PhysicsOp::kSetSolverIterations});
        m_op->GetValue().Write(block);
    });
    EXPECT_EQ(written, byHand);

    PhysicsOp* const read = PhysicsOp::New(&m_pool, nullptr);
    ASSERT_TRUE(StoreAndRead(folder.Path("back.dat"), *m_op, *read));
    EXPECT_EQ(TextOf(*read), "Physics.SetSolverIterations( 6.000 )");
    delete read;

    const LogCapture log;
    PhysicsOp* const older = PhysicsOp::New(&m_pool, nullptr);
    // Version 0 has to be refused, so the block needs no operation or value after the base class's
    // part.
    EXPECT_FALSE(WriteThenReadInOuterBlock(
        folder.Path("v0.dat"),
        [&](cFile& file) {
            const cWriteBlock block(file, 0);
            m_op->gcAction::Write(file);
        },
        [&](cFile& file) { return older->Read(file, &m_pool); }));
    delete older;
}

} // namespace
