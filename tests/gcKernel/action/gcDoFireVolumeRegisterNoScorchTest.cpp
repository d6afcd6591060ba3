// FireVolume Register No Scorch: each run with a volume takes an entry of the scorch
// manager's no-scorch list, a run without one none; its listing, record and stored block.

#include "FireActionTestSupport.h"

#include "gcKernel/action/gcDoFireVolumeRegisterNoScorch.h"
#include "gcKernel/fire/gcStaticScorchMgr.h"

#include <gtest/gtest.h>

namespace {

using FireVolumeRegisterNoScorch = gcDoFireVolumeRegisterNoScorch;

// Counts entries in the scorch manager's no-scorch list to see what a run of the action did, as
// Evaluate answers 1 with or without a volume. The list belongs to the global g_FireMgr and grows
// over several runs until OnMapEnded empties it. The stored form is checked against a block that
// holds the volume alone.
class gcDoFireVolumeRegisterNoScorchTest : public tFireActionTest {
protected:
    ~gcDoFireVolumeRegisterNoScorchTest() override { delete m_action; }

    static int Registered() { return g_FireMgr.GetScorchMgr()->GetNoScorchCount(); }

    FireVolumeRegisterNoScorch* m_action = FireVolumeRegisterNoScorch::New(&m_pool, nullptr);
};

TEST_F(gcDoFireVolumeRegisterNoScorchTest, EachRunWithAVolumeTakesAnEntryUntilTheMapEnds)
{
    ASSERT_NE(g_FireMgr.GetScorchMgr(), nullptr);
    // The manager is global, so the counts below mean something only if the list starts empty.
    ASSERT_EQ(Registered(), 0);
    {
        // The inner block ends this frame before the next one, with the volume, is made.
        const auto frame = RunWith(nullptr);
        EXPECT_EQ(m_action->Evaluate(), 1.0f);
        EXPECT_EQ(Registered(), 0) << "no volume";
    }
    const auto frame = RunWith(m_volume);
    EXPECT_EQ(m_action->Evaluate(), 1.0f);
    EXPECT_EQ(m_action->Evaluate(), 1.0f);
    // Entries are not checked for duplicates, so each run takes one more.
    EXPECT_EQ(Registered(), 2) << "the same volume twice";
    g_FireMgr.OnMapEnded();
    EXPECT_EQ(Registered(), 0);
}

TEST_F(gcDoFireVolumeRegisterNoScorchTest, ListsItsVolumeAndStoresItAloneInVersionOne)
{
    EXPECT_EQ(TextOf(*m_action), "<Initiator>.RegisterNoScorch()");
    EXPECT_STREQ(FireVolumeRegisterNoScorch::Properties()->GetFirst()->GetName(), "Fire Volume");

    // Another choice than the default initiator, so the comparison after reading shows that the
    // helper came from the block.
    m_action->GetFireVolume().SetHelper(gcDesiredFireVolumeHelper(gcDesiredObjectHelper::kParticipant1));
    const auto byHand = [&](cWriteBlock& block) { m_action->GetFireVolume().Write(block.GetFile()); };
    const Bytes expected = HandWritten(*m_action, 1, byHand);
    EXPECT_EQ(WriteDataFile(m_folder.Path("written.dat"), [&](cFile& file) { m_action->Write(file); }), expected);
    FireVolumeRegisterNoScorch* const read = FireVolumeRegisterNoScorch::New(&m_pool, nullptr);
    EXPECT_TRUE(ReadHandWritten(*read));
    EXPECT_EQ(read->GetFireVolume().GetHelper(), m_action->GetFireVolume().GetHelper());
    // Version 2 with the same body, to show that a block of a later version is refused.
    HandWritten(*m_action, 2, byHand);
    const LogCapture log;
    EXPECT_FALSE(ReadHandWritten(*read));
    delete read;
}

} // namespace
