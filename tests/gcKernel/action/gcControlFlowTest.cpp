/*
 * Builds small scripts from flow actions, runs them and checks which probes ran, in what order,
 * and what result came back. The fixture's helpers append an if, a switch or a logging probe to an
 * expression list, and Run applies an event over fresh stack data. A logging probe leaves its tag
 * in the static list tProbe::s_runs, so a missing tag shows what a branch, break or return
 * skipped. That list is shared, so a test that expects tags from several events clears it before
 * each run.
 */
#include "ScriptTestSupport.h"
#include "value/NumberTestSupport.h"

#include "gcKernel/action/gcDoBreak.h"
#include "gcKernel/action/gcDoEvaluation.h"
#include "gcKernel/action/gcDoReturn.h"
#include "gcKernel/action/gcDoSwitch.h"
#include "gcKernel/action/gcDoSwitchCase.h"
#include "gcKernel/action/gcDoWhile.h"
#include "gcKernel/script/gcEventNotify.h"

#include <cmath>
#include <limits>

namespace {

// Counts its runs, and what the frame's iterator object was at each.
class tIteratorProbe : public cReflected<tIteratorProbe, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tIteratorProbe", .friendlyName = "Iterator Probe", .id = 749};
    static constexpr unsigned int kVersion = 1;
    explicit tIteratorProbe(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override
    {
        ++runs;
        gcEventStackData& data = *gcEvent::GetCurStackData();
        // Once true it stays true, so a single pass that found an iterator is enough to fail the
        // test.
        sawIterator = sawIterator || data.iterator != nullptr;
        // Leaves itself behind on purpose: if the loop did not clear the iterator before the next
        // pass, that pass would find it.
        data.iterator = const_cast<tIteratorProbe*>(this);
        return 1.0f;
    }

    mutable int runs = 0;
    mutable bool sawIterator = false;
};

// Records the expressions an event reports, in order. A test only has to have one alive during the
// run; it is not handed to the event.
class tCaseLog : public gcEventNotify {
public:
    void OnExpression(gcEvent*, gcExpression* e) override { told.push_back(e); }
    std::vector<gcExpression*> told;
};

class gcControlFlowTest : public ScriptTest {
protected:
    // The fixture keeps the event and deletes it at the end, so tests must not delete it.
    gcEvent* NewEvent() { return m_events.emplace_back(gcEvent::New(&m_pool, nullptr)); }
    ~gcControlFlowTest() override
    {
        for (gcEvent* e : m_events) {
            delete e;
        }
    }

    // Condition in child 0, both branches empty; the caller fills them through the returned
    // pointer, while the list holds the action.
    gcDoEvaluation* If(gcExpressionList& into, float condition)
    {
        gcDoEvaluation* const e = gcDoEvaluation::New(&m_pool, nullptr);
        e->SetChild(0, tConstant::Make(&m_pool, condition));
        into.AddExpression(e);
        return e;
    }
    // The values fill the child slots from 0 up, and an empty list makes a case without values.
    // Cases are tried in the order they are added here.
    gcDoSwitchCase* Case(gcDoSwitch& in, std::initializer_list<float> values)
    {
        gcDoSwitchCase* const c = gcDoSwitchCase::New(&m_pool, &in);
        int i = 0;
        for (const float v : values) {
            c->SetChild(i++, tConstant::Make(&m_pool, v));
        }
        in.GetCases().AddExpression(c);
        return c;
    }
    gcDoSwitch* Switch(gcExpressionList& into, float value)
    {
        gcDoSwitch* const s = gcDoSwitch::New(&m_pool, nullptr);
        s->SetChild(0, tConstant::Make(&m_pool, value));
        into.AddExpression(s);
        return s;
    }
    void Log(gcExpressionList& into, int tag, tProbe::tDoes does = tProbe::kLog)
    {
        into.AddExpression(tProbe::Make(&m_pool, tag, does));
    }
    float Run(gcEvent& event)
    {
        // Starting from new data keeps a result or flag of an earlier run, such as that of a
        // return, out of this one.
        m_data = gcEventStackData();
        return event.Apply(m_params, m_data);
    }

    std::vector<gcEvent*> m_events;
};

TEST_F(gcControlFlowTest, AnIfRunsItsThenListForAnyConditionButZero)
{
    const struct {
        float condition;
        int ran;
    } cases[] = {{1.0f, 1}, {-0.5f, 1}, {kNaN, 1}, {0.0f, 2}, {-0.0f, 2}};
    for (const auto& c : cases) {
        gcEvent* const event = NewEvent();
        gcDoEvaluation* const e = If(event->GetExpressions(), c.condition);
        Log(e->GetThen(), 1);
        Log(e->GetElse(), 2);
        tProbe::s_runs.clear();
        Run(*event);
        EXPECT_EQ(tProbe::s_runs, (std::vector<int> {c.ran})) << c.condition;
    }
}

TEST_F(gcControlFlowTest, ASwitchRunsTheFirstMatchingCaseElseItsDefault)
{
    const struct {
        float value;
        std::vector<int> ran;
    } cases[] = {{2.0f, {20, 9}}, {5.0f, {50, 9}}, {7.0f, {0, 9}}, {kNaN, {0, 9}}};
    for (const auto& c : cases) {
        gcEvent* const event = NewEvent();
        gcDoSwitch* const s = Switch(event->GetExpressions(), c.value);
        Log(Case(*s, {1.0f, 2.0f})->GetBody(), 20);
        Log(Case(*s, {5.0f})->GetBody(), 50);
        Log(Case(*s, {5.0f})->GetBody(), 51); // never reached: cases do not fall through
        Case(*s, {}); // no values: never matches
        Log(s->GetDefault(), 0);
        Log(event->GetExpressions(), 9);
        tProbe::s_runs.clear();
        Run(*event);
        EXPECT_EQ(tProbe::s_runs, c.ran) << c.value;
    }
}

TEST_F(gcControlFlowTest, ABreakEndsOnlyTheInnermostSwitchOrLoopAndAReturnEndsTheRun)
{
    // The first break skips probe 2 but not the loop behind the switch. The loop logs 3 once
    // before its own break ends it. The return inside the if then skips both 4 and 5, which leaves
    // {1, 3} and the result 6.5.
    gcEvent* const event = NewEvent();
    gcDoSwitch* const s = Switch(event->GetExpressions(), 1.0f);
    gcDoSwitchCase* const c = Case(*s, {1.0f});
    Log(c->GetBody(), 1);
    c->GetBody().AddExpression(gcDoBreak::New(&m_pool, nullptr));
    Log(c->GetBody(), 2);
    gcDoWhile* const loop = gcDoWhile::New(&m_pool, nullptr);
    // The condition stays true, so only the break can end the loop early.
    loop->SetChild(0, tConstant::Make(&m_pool, 1.0f));
    Log(loop->GetBody(), 3);
    loop->GetBody().AddExpression(gcDoBreak::New(&m_pool, nullptr));
    event->GetExpressions().AddExpression(loop);
    gcDoEvaluation* const e = If(event->GetExpressions(), 1.0f);
    gcDoReturn* const ret = gcDoReturn::New(&m_pool, nullptr);
    ret->SetChild(0, tConstant::Make(&m_pool, 6.5f));
    e->GetThen().AddExpression(ret);
    Log(e->GetThen(), 4);
    Log(event->GetExpressions(), 5);

    EXPECT_EQ(Run(*event), 6.5f);
    EXPECT_EQ(tProbe::s_runs, (std::vector<int> {1, 3}));
}

TEST_F(gcControlFlowTest, OutsideAnyLoopAReturnWithoutValueAnswersZeroAndABreakKeepsTheResult)
{
    const struct {
        bool isReturn;
        float result;
    } cases[] = {{true, 0.0f}, {false, 4.0f}};
    for (const auto& c : cases) {
        gcEvent* const event = NewEvent();
        gcExpression* const stop =
            c.isReturn ? static_cast<gcExpression*>(gcDoReturn::New(&m_pool, nullptr)) : gcDoBreak::New(&m_pool, nullptr);
        event->GetExpressions().AddExpression(stop);
        Log(event->GetExpressions(), 1);
        m_data = gcEventStackData();
        // A result set beforehand tells the two apart: the return without a value replaces 4 with
        // 0, the break leaves it. Apply is called directly because Run would reset the data.
        m_data.result = 4.0f;
        EXPECT_EQ(event->Apply(m_params, m_data), c.result) << c.isReturn;
        EXPECT_TRUE(tProbe::s_runs.empty()) << c.isReturn;
    }
}

TEST_F(gcControlFlowTest, AnEndlessWhileStopsAfterItsIterationsWithTheIteratorClearedEachPassAndRestored)
{
    gcEvent* const event = NewEvent();
    gcDoWhile* const loop = gcDoWhile::New(&m_pool, nullptr);
    // NaN counts as true, as in an if, so this condition never ends the loop and only the
    // iteration limit does.
    loop->SetChild(0, tConstant::Make(&m_pool, kNaN));
    tIteratorProbe* const probe = tIteratorProbe::New(&m_pool, nullptr);
    loop->GetBody().AddExpression(probe);
    event->GetExpressions().AddExpression(loop);
    Log(event->GetExpressions(), 1);

    gcEvent marker(nullptr);
    // The list is evaluated directly instead of through Apply, so the test opens the frame itself.
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    m_data.iterator = &marker;
    EXPECT_EQ(event->GetExpressions().Evaluate(), 0.0f);
    EXPECT_EQ(probe->runs, gcDoWhile::kMaxIterations);
    // The marker was set before the loop and the probe stores itself in each pass, so the iterator
    // must have been cleared before the first pass as well as between passes.
    EXPECT_FALSE(probe->sawIterator);
    EXPECT_EQ(m_data.iterator, &marker);
    // Reaching the limit ends only the loop; the expression after it still runs.
    EXPECT_EQ(tProbe::s_runs, (std::vector<int> {1}));

    // Without a condition child the loop has nothing to test and answers 0.
    gcDoWhile empty(nullptr);
    EXPECT_EQ(empty.Evaluate(), 0.0f);
}

TEST_F(gcControlFlowTest, ACommentedCaseIsToldButSkipped)
{
    gcEvent* const event = NewEvent();
    gcDoSwitch* const s = Switch(event->GetExpressions(), 1.0f);
    gcDoSwitchCase* const skipped = Case(*s, {1.0f});
    skipped->CommentOut(true);
    Log(skipped->GetBody(), 1);
    gcDoSwitchCase* const taken = Case(*s, {1.0f});
    Log(taken->GetBody(), 2);
    tCaseLog log;
    Run(*event);
    EXPECT_EQ(tProbe::s_runs, (std::vector<int> {2}));
    // The skipped case is reported, but nothing from its body is. For the case taken, the case
    // comes first and then its probe.
    EXPECT_EQ(log.told, (std::vector<gcExpression*> {s, skipped, taken, taken->GetBody().GetHead()}));
}

TEST_F(gcControlFlowTest, TheTextsOfTheFlowActions)
{
    gcEvent* const event = NewEvent();
    gcDoEvaluation* const outer = If(event->GetExpressions(), 1.0f);
    gcDoEvaluation* const inner = gcDoEvaluation::New(&m_pool, outer);
    inner->SetChild(0, tConstant::Make(&m_pool, 2.0f));
    // Both the owner, outer, and the place in its else list mark the inner action as an else
    // branch; its text then begins with "else if".
    outer->GetElse().AddExpression(inner);
    EXPECT_EQ(TextOf(*outer), "if( 1.000 )");
    EXPECT_EQ(TextOf(*inner), "else if( 2.000 )");

    gcDoSwitch* const s = Switch(event->GetExpressions(), 3.0f);
    gcDoSwitchCase* const c = Case(*s, {1.0f, 2.0f});
    EXPECT_EQ(TextOf(*s), "switch( 3.000 )");
    EXPECT_EQ(TextOf(*c), "case 1.000, 2.000:");
    c->CommentOut(true);
    EXPECT_EQ(TextOf(*c), "// case 1.000, 2.000:");

    gcDoReturn ret(nullptr);
    EXPECT_EQ(TextOf(ret), "return ");
    ret.SetChild(0, tConstant::Make(&m_pool, 1.0f, &ret));
    EXPECT_EQ(TextOf(ret), "return 1.000");
    EXPECT_EQ(TextOf(gcDoBreak(nullptr)), "break");
    EXPECT_EQ(TextOf(gcDoWhile(nullptr)), "while( )");
}

TEST_F(gcControlFlowTest, WhatFollowsAReturnAndLiesInsideItsBranchesIsUnreachable)
{
    // if (1) { return; probe 1 } ; probe 2 — after the if, still reachable.
    gcExpressionList list(nullptr);
    gcDoEvaluation* const e = If(list, 1.0f);
    e->GetThen().AddExpression(gcDoReturn::New(&m_pool, nullptr));
    Log(e->GetThen(), 1);
    // A return at the level of the list itself, so what follows it in the list is unreachable,
    // whatever the if does.
    list.AddExpression(gcDoReturn::New(&m_pool, nullptr));
    Log(list, 2);

    std::vector<std::pair<std::string, bool>> seen;
    bool unreachable = false;
    // The visitor gets its state through the void pointer, so the lambda captures nothing and seen
    // is passed as the context.
    list.VisitExpr(
        [](gcExpression* x, bool flag, void* context) {
            static_cast<std::vector<std::pair<std::string, bool>>*>(context)->emplace_back(TextOf(*x), flag);
        },
        unreachable, &seen);
    // The return inside the if marks only the rest of its branch, probe 1. The flag is false again
    // for the second return, and that one marks probe 2.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>> {
                        {"if( 1.000 )", false}, {"return ", false}, {"probe 1", true}, {"return ", false},
                        {"probe 2", true}}));
}

} // namespace

// As the template is declared outside the unnamed namespace, its explicit instantiation has to
// stand outside too.
template class cReflected<tIteratorProbe, gcAction>;
