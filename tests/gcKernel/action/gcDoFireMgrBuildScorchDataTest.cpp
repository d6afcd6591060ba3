// FireMgr Build Scorch Data: it answers whether the scorch data was written, lists as a call
// without operands, shows no records of its own and stores only the action block.

#include "FireActionTestSupport.h"

#include "gcKernel/action/gcDoFireMgrBuildScorchData.h"

#include <gtest/gtest.h>

namespace {

using FireMgrBuildScorchData = gcDoFireMgrBuildScorchData;

// Checks an action that has no operands and hands its work to g_FireMgr. Its result is compared
// with the manager's own answer, and its stored form with a block written by hand whose body is
// empty.
class gcDoFireMgrBuildScorchDataTest : public tFireActionTest {
protected:
    ~gcDoFireMgrBuildScorchDataTest() override { delete m_action; }

    FireMgrBuildScorchData* m_action = FireMgrBuildScorchData::New(&m_pool, nullptr);
};

TEST_F(gcDoFireMgrBuildScorchDataTest, AnswersZeroWhenNoMapRunsSoNothingIsWritten)
{
    const auto frame = RunWith(nullptr);
    // Asked directly first, to show that the 0 below passes on the manager's refusal.
    EXPECT_FALSE(g_FireMgr.BuildScorchData());
    EXPECT_EQ(m_action->Evaluate(), 0.0f);
}

TEST_F(gcDoFireMgrBuildScorchDataTest, ListsAsACallAndStoresTheActionBlockAloneInVersionOne)
{
    EXPECT_EQ(TextOf(*m_action), "FireMgr.BuildScorchData()");
    const cPropertyGroup* const general = m_action->GetProperties();
    ASSERT_NE(general, nullptr);
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetFirst(), nullptr) << "no records of its own";
    EXPECT_EQ(general->GetParent(), gcAction::Properties());

    // The comment mark belongs to the action block, so finding it set after the read shows that
    // this block was stored and read back.
    m_action->CommentOut(true);
    const auto byHand = [](cWriteBlock&) {};
    const Bytes expected = HandWritten(*m_action, 1, byHand);
    EXPECT_EQ(WriteDataFile(m_folder.Path("written.dat"), [&](cFile& file) { m_action->Write(file); }), expected);
    FireMgrBuildScorchData* const read = FireMgrBuildScorchData::New(&m_pool, nullptr);
    EXPECT_TRUE(ReadHandWritten(*read));
    EXPECT_TRUE(read->IsCommented());
    // Replaces the block that ReadHandWritten reads next; the version alone is different.
    HandWritten(*m_action, 2, byHand);
    const LogCapture log;
    EXPECT_FALSE(ReadHandWritten(*read));
    delete read;
}

} // namespace
