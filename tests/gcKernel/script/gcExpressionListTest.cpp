/*
 * Evaluates, searches, walks, copies and reads expression lists without an event around them.
 * Probes log their tags in tProbe::s_runs when they run, and each has a list of its own in
 * m_Branch, which gives the tests a tree to work on. Lists are run through the fixture's Run,
 * which supplies the frame they depend on; the flags and the result live in m_data, so what one
 * run leaves there is seen by the next unless it is reset.
 */
#include "ScriptTestSupport.h"

#include "gcKernel/script/gcEventNotify.h"

#include <utility>

namespace {

// Nothing registers this object by hand: while it is alive it is told of the expressions that
// lists come to, in order, whether or not they then run.
class tExpressionLog : public gcEventNotify {
public:
    void OnExpression(gcEvent*, gcExpression* expression) override { told.push_back(expression); }

    std::vector<gcExpression*> told;
};

class gcExpressionListTest : public ScriptTest {
protected:
    // A list of probes with the given tags.
    void Fill(gcExpressionList& list, std::initializer_list<std::pair<int, tProbe::tDoes>> probes)
    {
        // The probes are made without an owner, unlike those of an event, so a test that checks
        // ownership needs a list that belongs to a probe.
        for (const auto& [tag, does] : probes) {
            list.AddExpression(tProbe::Make(&m_pool, tag, does, nullptr));
        }
    }

    float Run(const gcExpressionList& list)
    {
        // The frame is not passed to Evaluate, yet it has to live across the call: the list finds
        // the flags and the result through the current frame. It refers to m_data, so flags set
        // before Run count for the list.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return list.Evaluate();
    }
};

TEST_F(gcExpressionListTest, RunsInOrderUntilAReturnOrBreakAnywhereInTheFrame)
{
    struct Case {
        const char* what;
        std::vector<int> runs;
        float result;
    };
    // 1, then 2 whose branch holds 20 (returns) and 21, then 3.
    const auto build = [&](gcExpressionList& list, tProbe::tDoes nested) {
        // The branch hangs on the middle probe, so a stop inside it can be seen at two levels: 21
        // is the rest of the branch and 3 the rest of the outer list.
        Fill(list, {{1, tProbe::kLog}, {2, tProbe::kLog}, {3, tProbe::kLog}});
        auto* const second = static_cast<tProbe*>(list.GetExpression(1));
        Fill(second->m_Branch, {{20, nested}, {21, tProbe::kLog}});
    };
    // Probe 2 logs itself before its branch runs, hence 1, 2, 20. If 20 returns, its value becomes
    // the result and neither 21 nor 3 runs; if it breaks, the same two are left out but the result
    // stays 0.
    const std::pair<tProbe::tDoes, Case> cases[] = {
        {tProbe::kLog, {"no stop", {1, 2, 20, 21, 3}, 0.0f}},
        {tProbe::kReturn, {"a return in a branch ends every list", {1, 2, 20}, 20.0f}},
        {tProbe::kBreak, {"a break outside a loop ends them too", {1, 2, 20}, 0.0f}},
    };
    for (const auto& [nested, c] : cases) {
        tProbe::s_runs.clear();
        // The stop flag of the previous case is still in m_data, and with it the next list would
        // not start.
        m_data = gcEventStackData();
        gcExpressionList list(nullptr);
        build(list, nested);
        EXPECT_EQ(Run(list), c.result) << c.what;
        EXPECT_EQ(tProbe::s_runs, c.runs) << c.what;
    }
}

TEST_F(gcExpressionListTest, ACommentedActionIsToldButNotRunAndAStoppedFrameRunsNothing)
{
    gcExpressionList list(nullptr);
    Fill(list, {{1, tProbe::kLog}, {2, tProbe::kLog}, {3, tProbe::kLog}});
    static_cast<gcAction*>(list.GetExpression(1))->CommentOut(true);
    tExpressionLog log;
    Run(list);
    EXPECT_EQ(tProbe::s_runs, (std::vector<int> {1, 3}));
    // All three are told although only 1 and 3 ran, so a listener cannot take being told of an
    // action as proof that it ran.
    EXPECT_EQ(log.told, (std::vector<gcExpression*> {list.GetExpression(0), list.GetExpression(1), list.GetExpression(2)}));

    tProbe::s_runs.clear();
    log.told.clear();
    // With the break flag already set, the list returns the result it finds in the frame, 7, and
    // the listener hears nothing either.
    m_data.flags = gcEventStackData::kFlag_Break;
    m_data.result = 7.0f;
    EXPECT_EQ(Run(list), 7.0f);
    EXPECT_TRUE(tProbe::s_runs.empty());
    EXPECT_TRUE(log.told.empty());
}

TEST_F(gcExpressionListTest, AccessByIndexAndByLineNumber)
{
    gcExpressionList list(nullptr);
    Fill(list, {{1, tProbe::kLog}, {2, tProbe::kLog}, {3, tProbe::kLog}});
    auto* const second = static_cast<tProbe*>(list.GetExpression(1));
    Fill(second->m_Branch, {{20, tProbe::kLog}, {21, tProbe::kLog}});
    EXPECT_EQ(list.GetCount(), 3);
    // An index equal to the count and a negative one both give null, so callers may probe past the
    // ends.
    EXPECT_EQ(list.GetExpression(3), nullptr);
    EXPECT_EQ(list.GetExpression(-1), nullptr);

    // Lines: 1, 2, 20, 21, 3 (branches before the next sibling).
    const gcExpression* const lines[] = {list.GetExpression(0), second, second->m_Branch.GetExpression(0),
                                         second->m_Branch.GetExpression(1), list.GetExpression(2)};
    for (int line = 0; line < 5; ++line) {
        int counter = 0;
        EXPECT_EQ(list.GetExprForLineNumber(line, counter), lines[line]) << line;
    }
    int counter = 0;
    EXPECT_EQ(list.GetExprForLineNumber(5, counter), nullptr);
    // After a miss the counter holds the lines of the whole tree, three in the list and two in the
    // branch.
    EXPECT_EQ(counter, 5);
}

// What follows a return is checked with the return action itself.
TEST_F(gcExpressionListTest, TheReachabilityWalkMarksWhatLiesInsideACommentedAction)
{
    // 1, 2, 3, then 4 (commented) with branch 40.
    gcExpressionList list(nullptr);
    Fill(list, {{1, tProbe::kLog}, {2, tProbe::kLog}, {3, tProbe::kLog}, {4, tProbe::kLog}});
    Fill(static_cast<tProbe*>(list.GetExpression(3))->m_Branch, {{40, tProbe::kLog}});
    static_cast<gcAction*>(list.GetExpression(3))->CommentOut(true);

    std::vector<std::pair<int, bool>> seen;
    bool unreachable = false;
    // The visitor captures nothing, so the vector reaches it through the context pointer. Its cast
    // to tProbe holds because these lists contain probes only.
    list.VisitExpr(
        [](gcExpression* e, bool flag, void* context) {
            static_cast<std::vector<std::pair<int, bool>>*>(context)->emplace_back(static_cast<tProbe*>(e)->m_nTag, flag);
        },
        unreachable, &seen);
    // The commented action 4 is itself reported with false; the flag turns true only for 40, which
    // lies in its branch.
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>> {{1, false}, {2, false}, {3, false}, {4, false}, {40, true}}));
}

TEST_F(gcExpressionListTest, ACopyIsDeepAndOwnedByTheNewOwner)
{
    gcExpressionList source(nullptr);
    Fill(source, {{1, tProbe::kLog}, {2, tProbe::kReturn}});
    // Commenting one action out before the copy shows that the action flags are copied too: the
    // text of the copy must begin with the comment signs.
    static_cast<gcAction*>(source.GetExpression(1))->CommentOut(true);
    tProbe* const owner = tProbe::Make(&m_pool, 9);
    // The target is a probe's branch, so the list has an owner to pass on to the copies, whereas
    // the source has none.
    gcExpressionList& copy = owner->m_Branch;
    copy = source;
    ASSERT_EQ(copy.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(copy.GetExpression(i), source.GetExpression(i));
        EXPECT_EQ(copy.GetExpression(i)->GetOwner(), owner);
        EXPECT_EQ(TextOf(*copy.GetExpression(i)), TextOf(*source.GetExpression(i)));
    }
    EXPECT_EQ(TextOf(*copy.GetExpression(1)), "// probe 2");
    delete owner;
}

TEST_F(gcExpressionListTest, StoredListsLeaveOutNullsAndRefuseBadBlocks)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("list.dat");
    tProbe* const into = tProbe::Make(&m_pool, 0);
    struct Case {
        const char* what;
        unsigned int version;
        int count;
        bool withNull;
        bool read;
        int expressions;
    };
    // In the first case the count of 3 includes the null, so three entries are read and two kept.
    // The other cases are refused as a whole, even though valid probes follow the count.
    const Case cases[] = {
        {"two probes and a null", 1, 3, true, true, 2},
        {"another version", 2, 3, true, false, 0},
        {"a count the block cannot hold", 1, 1000, true, false, 0},
        {"a negative count", 1, -1, false, false, 0},
    };
    for (const Case& c : cases) {
        const LogCapture log;
        // A probe is put in before each read, so a count of 0 shows that a refused block still
        // empties the list, and a count of 2 that a good one replaces the contents.
        Fill(into->m_Branch, {{5, tProbe::kLog}});
        WriteOuterBlock(path, [&](cWriteBlock& outer) {
            cWriteBlock block(outer.GetFile(), c.version);
            block.Write(c.count);
            const tProbe* const probe = tProbe::Make(&m_pool, 1);
            // The same probe is written twice, and each writing is an entry of its own that reads
            // back as a separate expression.
            block.WriteBase(probe);
            if (c.withNull) {
                block.WriteBase(nullptr);
            }
            block.WriteBase(probe);
            delete probe;
        });
        bool read = false;
        // The outer value must come out right for refused blocks as well: a bad inner block may
        // not upset the reading of what follows it.
        EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) { read = into->m_Branch.Read(outer); }), kOuterSentinel)
            << c.what;
        EXPECT_EQ(read, c.read) << c.what;
        EXPECT_EQ(into->m_Branch.GetCount(), c.expressions) << c.what;
        for (int i = 0; i < into->m_Branch.GetCount(); ++i) {
            EXPECT_EQ(into->m_Branch.GetExpression(i)->GetOwner(), into) << c.what;
        }
    }
    delete into;
}

TEST_F(gcExpressionListTest, AStoredValueAmongTheActionsIsLeftOutSinceNothingCouldFollowIt)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("list.dat");
    // Measured before the owner exists, so an equal size at the end means that everything the read
    // created, the rejected value included, was given back.
    const unsigned int before = m_pool.GetAllocator()->GetUsedSize();
    tProbe* const into = tProbe::Make(&m_pool, 0);
    WriteOuterBlock(path, [&](cWriteBlock& outer) {
        cWriteBlock block(outer.GetFile(), gcExpressionList::kVersion);
        // The count covers the value as well. Unlike a bad count, a misplaced entry does not fail
        // the read: it returns true with two expressions.
        block.Write(3);
        tProbe* const probe = tProbe::Make(&m_pool, 1);
        tConstant* const value = tConstant::Make(&m_pool, 2.0f);
        block.WriteBase(probe);
        block.WriteBase(value);
        block.WriteBase(probe);
        delete value;
        delete probe;
    });
    bool read = false;
    const LogCapture log;
    EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) { read = into->m_Branch.Read(outer); }), kOuterSentinel);
    EXPECT_TRUE(read);
    ASSERT_EQ(into->m_Branch.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // Both ends of the gap are checked, since the probe after the rejected value must still be
        // linked to the one before it.
        EXPECT_EQ(into->m_Branch.GetExpression(i)->GetType(), tProbe::Type());
    }
    delete into;
    EXPECT_EQ(m_pool.GetAllocator()->GetUsedSize(), before); // nothing was lost from the chain
}

} // namespace
