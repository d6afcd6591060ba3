// Set Value: each operator's new target value and result, when the target is read, what a
// target slot takes, and the listing.

#include "ScriptTestSupport.h"
#include "value/NumberTestSupport.h"

#include "gcKernel/action/gcDoSetValue.h"
#include "gcKernel/value/gcValNumber.h"

#include <cmath>
#include <limits>

namespace {

class gcDoSetValueTest : public ScriptTest {
protected:
    ~gcDoSetValueTest() override { delete m_set; }

    // Replaces the fixture's action by a fresh one. The reference from an earlier call dangles
    // after the next call, so each test uses only the latest.
    gcDoSetValue& Set(int op, tCell* target, gcExpression* source)
    {
        delete m_set;
        m_set = gcDoSetValue::New(&m_pool, nullptr);
        // The cast from int lets a test pass values outside the enumeration, such as 7 and 9.
        m_set->SetOp(static_cast<gcDoSetValue::gcOp>(op));
        m_set->SetChild(0, target);
        m_set->SetChild(1, source);
        return *m_set;
    }

    gcDoSetValue* m_set = nullptr;
};

TEST_F(gcDoSetValueTest, EachOperatorSetsTheTargetAndAnswersTheSource)
{
    using O = gcDoSetValue;
    struct Case {
        int op;
        float target, source, expected;
        int targetReads, sets;
    };
    // An assignment never reads the old target, while the other operators read it once. Division
    // by zero follows floating point rules: 5 / 0 is stored as infinity and -5 / 0 as minus
    // infinity. The unknown operator 7 reads the target, sets nothing and still answers the
    // source.
    const Case cases[] = {
        {O::kAssign, 5.0f, 2.0f, 2.0f, 0, 1},
        {O::kAdd, 5.0f, 2.0f, 7.0f, 1, 1},
        {O::kSubtract, 5.0f, 2.0f, 3.0f, 1, 1},
        {O::kMultiply, 5.0f, 2.0f, 10.0f, 1, 1},
        {O::kDivide, 5.0f, 2.0f, 2.5f, 1, 1},
        {O::kDivide, 5.0f, 0.0f, kInf, 1, 1},
        {O::kDivide, -5.0f, 0.0f, -kInf, 1, 1},
        {7, 5.0f, 2.0f, 5.0f, 1, 0},
    };
    for (const Case& c : cases) {
        tCell* const target = tCell::Make(&m_pool, c.target);
        tCell* const source = tCell::Make(&m_pool, c.source);
        gcDoSetValue& set = Set(c.op, target, source);
        EXPECT_EQ(set.Evaluate(), c.source) << TextOf(set);
        EXPECT_EQ(target->m_fValue, c.expected) << TextOf(set);
        EXPECT_EQ(target->reads, c.targetReads) << TextOf(set);
        EXPECT_EQ(target->sets, c.sets) << TextOf(set);
        // One read of the source must serve both the new target value and the answer.
        EXPECT_EQ(source->reads, 1) << TextOf(set);
    }
    tCell* const zero = tCell::Make(&m_pool, 0.0f);
    Set(gcDoSetValue::kDivide, zero, gcValNumber::Make(&m_pool, 0.0f)).Evaluate();
    // This case stands outside the table because NaN is not equal to itself, so EXPECT_EQ could
    // not check it.
    EXPECT_TRUE(std::isnan(zero->m_fValue)) << "0 / 0 is assigned as it comes";
}

TEST_F(gcDoSetValueTest, EmptySlotsSetNothingOrCountAsZero)
{
    tCell* const target = tCell::Make(&m_pool, 5.0f);
    EXPECT_EQ(Set(gcDoSetValue::kAdd, target, nullptr).Evaluate(), 0.0f);
    // An empty source counts as 0, so the target still holds 5.
    EXPECT_EQ(target->m_fValue, 5.0f);
    EXPECT_EQ(Set(gcDoSetValue::kAssign, nullptr, gcValNumber::Make(&m_pool, 3.0f)).Evaluate(), 3.0f);
}

TEST_F(gcDoSetValueTest, TheTargetSlotTakesOnlyAnAssignableValue)
{
    gcDoSetValue& set = Set(gcDoSetValue::kAssign, nullptr, nullptr);
    gcValNumber* const number = gcValNumber::Make(&m_pool, 1.0f);
    // A refused child stays with the caller, which is why the same number can be offered again to
    // index 5 and then to slot 1.
    set.SetChild(0, number);
    EXPECT_EQ(set.GetChild(0), nullptr);
    set.SetChild(5, number);
    EXPECT_EQ(set.GetChild(1), nullptr) << "only slots 0 and 1 exist";
    set.SetChild(1, number);
    EXPECT_EQ(set.GetChild(1), number);
    EXPECT_EQ(set.GetChild(3), number) << "every index past the target is the source";
    EXPECT_EQ(number->GetOwner(), &set);
}

TEST_F(gcDoSetValueTest, ListsAsTargetOperatorSource)
{
    EXPECT_EQ(TextOf(Set(gcDoSetValue::kAdd, tCell::Make(&m_pool, 0.0f), gcValNumber::Make(&m_pool, 2.0f))),
        "cell += 2.000");
    EXPECT_EQ(TextOf(Set(9, tCell::Make(&m_pool, 0.0f), gcValNumber::Make(&m_pool, 2.0f))), "cell ??? 2.000");
    EXPECT_STREQ(gcDoSetValue::GetOpText(gcDoSetValue::kDivide), "/=");
    // m_set is still the action with operator 9 from the listing above, hence the same unknown
    // operator text behind the comment mark.
    m_set->CommentOut(true);
    EXPECT_EQ(TextOf(*m_set), "// cell ??? 2.000");
}

} // namespace
