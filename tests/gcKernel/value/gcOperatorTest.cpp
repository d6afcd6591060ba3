// The operators over values: every operation's result on ordinary and edge operands, which
// operands each one reads, the text forms, and the case range inside a running switch.

#include "ScriptTestSupport.h"
#include "value/NumberTestSupport.h"

#include "gcKernel/action/gcDoSwitch.h"
#include "gcKernel/action/gcDoSwitchCase.h"
#include "gcKernel/value/gcValBinaryOp.h"
#include "gcKernel/value/gcValCaseRange.h"
#include "gcKernel/value/gcValNumber.h"
#include "gcKernel/value/gcValTrinaryOp.h"
#include "gcKernel/value/gcValUnaryOp.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// NaN matches NaN; trigonometry gets a few units of the last place.
void ExpectValue(float actual, float expected, const std::string& what)
{
    // NaN has to be sorted out first, since a comparison with NaN is false and EXPECT_NEAR would
    // fail even when both sides are NaN.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << " gave " << actual;
    } else if (std::isinf(expected)) {
        // Infinity minus infinity is NaN, so a distance check cannot confirm an infinite result;
        // exact equality can.
        EXPECT_EQ(actual, expected) << what;
    } else {
        // The tolerance is absolute up to a magnitude of 1 and relative above it: an expected 0
        // allows 0.00001, an expected 1024 allows about 0.01.
        EXPECT_NEAR(actual, expected, 1e-5f * std::fmax(1.0f, std::fabs(expected))) << what;
    }
}

// Fixture that builds expression trees from the pool and deletes their roots at the end. Only the
// top of a tree goes through Keep; an operand handed to SetChild stays out of the list, because it
// belongs to the tree from then on.
class gcOperatorTest : public ScriptTest {
protected:
    ~gcOperatorTest() override
    {
        for (cBase* made : m_made) {
            delete made;
        }
    }
    // Hands back the same pointer with its own type, so that creating and registering fit into one
    // expression. Call it once per tree, on the root, as each entry in the list gets its own
    // delete.
    template <class T>
    T* Keep(T* expression)
    {
        m_made.push_back(expression);
        return expression;
    }
    // A cell counts in reads how often it was evaluated, so it serves where short-circuiting
    // matters. Number below is the plain constant for tests that look only at text or result.
    tCell* Cell(float value) { return tCell::Make(&m_pool, value); }
    gcValNumber* Number(float value) { return gcValNumber::Make(&m_pool, value); }

    std::vector<cBase*> m_made;
};

// Runs one table of operand and result through a new operator per row, so neither an operation nor
// a read count carries over from the row before.
TEST_F(gcOperatorTest, UnaryOperationsOnOrdinaryAndEdgeOperands)
{
    using O = gcValUnaryOp;
    struct Case {
        // Held as int rather than as the enum so that the table can also contain values outside
        // it, here 23 and -1.
        int op;
        float x;
        float expected;
    };
    // Worked rows: 3725 seconds are 1 * 3600 + 2 * 60 + 5, giving 1, 2 and 5. Headings come back
    // into the half turn either side of 0, so 540 - 360 = 180 and -200 + 360 = 160. Halves round
    // away from zero. Rounding stops at the int limits and turns NaN into 0, and kEven agrees with
    // that: 1e10 ends at 2147483647, which is odd, and -1e10 at -2147483648, which is even. Arc
    // functions clamp their input, so the arc sine of 2 is that of 1, 90 degrees.
    const Case cases[] = {
        {O::kNot, 0.0f, 1.0f}, {O::kNot, 2.0f, 0.0f}, {O::kNot, kNaN, 0.0f},
        {O::kAbs, -3.0f, 3.0f},
        {O::kFloor, -1.5f, -2.0f}, {O::kCeil, -1.5f, -1.0f},
        {O::kRound, 2.5f, 3.0f}, {O::kRound, -2.5f, -3.0f}, {O::kRound, 2.4f, 2.0f},
        {O::kRound, kNaN, 0.0f}, {O::kRound, 1e10f, 2147483647.0f}, {O::kRound, -kInf, -2147483648.0f},
        {O::kSqrt, 9.0f, 3.0f}, {O::kSqrt, -1.0f, kNaN},
        {O::kSin, 90.0f, 1.0f}, {O::kCos, 180.0f, -1.0f}, {O::kTan, 45.0f, 1.0f},
        {O::kInc, 1.0f, 2.0f}, {O::kDec, 1.0f, 0.0f}, {O::kNegate, 3.0f, -3.0f},
        {O::kFixHeading, 540.0f, 180.0f}, {O::kFixHeading, -200.0f, 160.0f}, {O::kFixHeading, 180.0f, 180.0f},
        {O::kHours, 3725.0f, 1.0f}, {O::kMinutes, 3725.0f, 2.0f}, {O::kSeconds, 3725.0f, 5.0f},
        {O::kEven, 4.0f, 1.0f}, {O::kEven, -3.0f, 0.0f}, {O::kEven, kNaN, 1.0f}, {O::kEven, 1e10f, 0.0f},
        {O::kEven, -1e10f, 1.0f},
        {O::kArcSin, 2.0f, 90.0f}, {O::kArcCos, -5.0f, 180.0f}, {O::kArcTan, 1.0f, 45.0f},
        {O::kSquare, -3.0f, 9.0f}, {O::kCube, -2.0f, -8.0f},
        {O::kSign, 0.0f, 1.0f}, {O::kSign, -0.5f, -1.0f}, {O::kSign, kNaN, 1.0f},
        {23, 5.0f, 0.0f}, {-1, 5.0f, 0.0f},
    };
    for (const Case& c : cases) {
        gcValUnaryOp* const op = Keep(gcValUnaryOp::New(&m_pool, nullptr));
        op->SetOp(static_cast<O::gcOp>(c.op));
        tCell* const x = Cell(c.x);
        op->SetChild(0, x);
        ExpectValue(op->Evaluate(), c.expected, TextOf(*op) + " of " + std::to_string(c.x));
        // Holds for the unknown operations 23 and -1 too: their result is 0, yet the operand is
        // still evaluated once.
        EXPECT_EQ(x->reads, 1) << c.op;
    }
    // Neither SetOp nor SetChild is called, so this result also rests on the operation a new
    // operator starts with.
    gcValUnaryOp* const empty = Keep(gcValUnaryOp::New(&m_pool, nullptr));
    EXPECT_EQ(empty->Evaluate(), 1.0f) << "an empty operand is 0, and !0 is 1";
}

// Checks results together with evaluation: the left operand is read once in each row, while the
// right one may be skipped.
TEST_F(gcOperatorTest, BinaryOperationsAndWhenTheRightOperandIsRead)
{
    using O = gcValBinaryOp;
    struct Case {
        int op;
        float left, right, expected;
        // False where the left operand settles the result, as in 0 && x or NaN || x, and for the
        // unknown operations 17 and -1.
        bool rightRead;
    };
    // NaN counts as true in kAnd and kOr because it is not equal to 0. Dividing by 0, or taking
    // the remainder by 0, gives 0. The remainder keeps the sign of the left operand: -7 = -2 * 3 -
    // 1. When a comparison with NaN fails, kMin and kMax give the right operand, hence 3 for
    // min(NaN, 3) but NaN for max(1, NaN). A heading difference takes the short way round: -170 -
    // 170 = -340, and adding 360 gives 20.
    const Case cases[] = {
        {O::kAnd, 0.0f, 1.0f, 0.0f, false}, {O::kAnd, 1.0f, 2.0f, 1.0f, true}, {O::kAnd, kNaN, 1.0f, 1.0f, true},
        {O::kAnd, 1.0f, 0.0f, 0.0f, true},
        {O::kOr, kNaN, 0.0f, 1.0f, false}, {O::kOr, 0.0f, 0.0f, 0.0f, true}, {O::kOr, 0.0f, kNaN, 1.0f, true},
        {O::kLess, 1.0f, 2.0f, 1.0f, true}, {O::kLess, kNaN, 2.0f, 0.0f, true}, {O::kLessEqual, 2.0f, 2.0f, 1.0f, true},
        {O::kGreaterEqual, 1.0f, 2.0f, 0.0f, true}, {O::kGreater, 3.0f, 2.0f, 1.0f, true},
        {O::kGreater, 3.0f, kNaN, 0.0f, true},
        {O::kEqual, 2.0f, 2.0f, 1.0f, true}, {O::kEqual, kNaN, kNaN, 0.0f, true}, {O::kNotEqual, kNaN, 1.0f, 1.0f, true},
        {O::kNotEqual, 2.0f, 2.0f, 0.0f, true},
        {O::kAdd, 1.0f, 2.0f, 3.0f, true}, {O::kSubtract, 1.0f, 2.0f, -1.0f, true}, {O::kMultiply, 3.0f, -2.0f, -6.0f, true},
        {O::kDivide, 6.0f, 3.0f, 2.0f, true}, {O::kDivide, 1.0f, 0.0f, 0.0f, true},
        {O::kModulo, -7.0f, 3.0f, -1.0f, true}, {O::kModulo, 7.5f, 2.0f, 1.5f, true}, {O::kModulo, 5.0f, 0.0f, 0.0f, true},
        {O::kMin, 1.0f, 3.0f, 1.0f, true}, {O::kMin, kNaN, 3.0f, 3.0f, true}, {O::kMax, 2.0f, 1.0f, 2.0f, true},
        {O::kMax, 1.0f, kNaN, kNaN, true},
        {O::kPow, 2.0f, 10.0f, 1024.0f, true},
        {O::kDeltaHeading, 170.0f, -170.0f, 20.0f, true}, {O::kDeltaHeading, -170.0f, 170.0f, -20.0f, true},
        {O::kDeltaHeading, 10.0f, 40.0f, 30.0f, true},
        {17, 1.0f, 2.0f, 0.0f, false}, {-1, 1.0f, 2.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        gcValBinaryOp* const op = Keep(gcValBinaryOp::New(&m_pool, nullptr));
        op->SetOp(static_cast<O::gcOp>(c.op));
        tCell* const left = Cell(c.left);
        tCell* const right = Cell(c.right);
        op->SetChild(0, left);
        op->SetChild(1, right);
        // Built before Evaluate, so the counts checked below also show that writing the text does
        // not add a read.
        const std::string what = TextOf(*op) + " of " + std::to_string(c.left) + ", " + std::to_string(c.right);
        ExpectValue(op->Evaluate(), c.expected, what);
        EXPECT_EQ(left->reads, 1) << what;
        EXPECT_EQ(right->reads, c.rightRead ? 1 : 0) << what;
    }
}

// Each row names the operands that must be evaluated, which pins the early exits of kRange and
// kChoice as well as the results.
TEST_F(gcOperatorTest, TrinaryOperationsAndWhichOperandsTheyRead)
{
    using O = gcValTrinaryOp;
    constexpr unsigned kAll = 7;
    struct Case {
        int op;
        // Matters to the kRange rows: 1 shuts out the low bound, so 1 in 1..5 fails, and 2 shuts
        // out the high bound, so 5 in 1..5 fails. With 0 both ends belong to the range.
        uint32_t bounds;
        float v1, v2, v3, expected;
        unsigned read; // bit i: operand i is read, once
    };
    // A read mask of 3 means operands 0 and 1, and 5 means operands 0 and 2. kRange skips the high
    // bound once the low one has failed, and the unknown operations read nothing. kWrap jumps to
    // the opposite bound instead of taking a remainder: 5 in 0..3 gives 0, not 2. kSmoothStep at
    // 2.5 of 10 has t = 0.25, and 3 * 0.0625 - 2 * 0.015625 = 0.15625. kDampen weighs operand 1 by
    // operand 0 clamped to 0..1, so 0.25 * 8 + 0.75 * 0 = 2. kDampenHeading goes halfway along the
    // short 20 degrees between -170 and 170, and arrives at 180.
    const Case cases[] = {
        {O::kClamp, 0, 5.0f, 0.0f, 3.0f, 3.0f, kAll}, {O::kClamp, 0, -1.0f, 0.0f, 3.0f, 0.0f, kAll},
        {O::kClamp, 0, 2.0f, 0.0f, 3.0f, 2.0f, kAll}, {O::kClamp, 0, kNaN, 0.0f, 3.0f, kNaN, kAll},
        {O::kLerp, 0, 0.25f, 0.0f, 8.0f, 2.0f, kAll},
        {O::kRange, 0, 1.0f, 1.0f, 5.0f, 1.0f, kAll}, {O::kRange, 1, 1.0f, 1.0f, 5.0f, 0.0f, 3},
        {O::kRange, 0, 0.0f, 1.0f, 5.0f, 0.0f, 3}, {O::kRange, 0, 5.0f, 1.0f, 5.0f, 1.0f, kAll},
        {O::kRange, 2, 5.0f, 1.0f, 5.0f, 0.0f, kAll}, {O::kRange, 0, kNaN, 1.0f, 5.0f, 0.0f, 3},
        {O::kHeadingTol, 0, 170.0f, -175.0f, 20.0f, 1.0f, kAll}, {O::kHeadingTol, 0, 0.0f, 90.0f, 45.0f, 0.0f, kAll},
        {O::kWrap, 0, 5.0f, 0.0f, 3.0f, 0.0f, kAll}, {O::kWrap, 0, -1.0f, 0.0f, 3.0f, 3.0f, kAll},
        {O::kWrap, 0, 2.0f, 0.0f, 3.0f, 2.0f, kAll},
        {O::kDampen, 0, 0.25f, 8.0f, 0.0f, 2.0f, kAll}, {O::kDampen, 0, -1.0f, 8.0f, 4.0f, 4.0f, kAll},
        {O::kDampen, 0, 2.0f, 8.0f, 4.0f, 8.0f, kAll},
        {O::kBoxStep, 0, 5.0f, 0.0f, 10.0f, 0.5f, kAll}, {O::kBoxStep, 0, -1.0f, 0.0f, 10.0f, 0.0f, kAll},
        {O::kBoxStep, 0, 20.0f, 0.0f, 10.0f, 1.0f, kAll},
        {O::kSmoothStep, 0, 5.0f, 0.0f, 10.0f, 0.5f, kAll}, {O::kSmoothStep, 0, 2.5f, 0.0f, 10.0f, 0.15625f, kAll},
        {O::kSmoothStep, 0, 11.0f, 0.0f, 10.0f, 1.0f, kAll},
        {O::kDampenHeading, 0, 0.5f, 170.0f, -170.0f, 180.0f, kAll},
        {O::kDampenHeading, 0, 0.0f, 170.0f, -170.0f, -170.0f, kAll},
        {O::kSmoothLerp, 0, 0.5f, 0.0f, 10.0f, 5.0f, kAll},
        {O::kChoice, 0, 1.0f, 2.0f, 3.0f, 2.0f, 3}, {O::kChoice, 0, 0.0f, 2.0f, 3.0f, 3.0f, 5},
        {O::kChoice, 0, kNaN, 2.0f, 3.0f, 2.0f, 3},
        {11, 0, 1.0f, 2.0f, 3.0f, 0.0f, 0}, {-1, 0, 1.0f, 2.0f, 3.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        gcValTrinaryOp* const op = Keep(gcValTrinaryOp::New(&m_pool, nullptr));
        op->SetOp(static_cast<O::gcOp>(c.op));
        op->SetBoundsFlags(c.bounds);
        tCell* const operands[] = {Cell(c.v1), Cell(c.v2), Cell(c.v3)};
        for (int i = 0; i < 3; ++i) {
            op->SetChild(i, operands[i]);
        }
        const std::string what = TextOf(*op) + " bounds " + std::to_string(c.bounds);
        ExpectValue(op->Evaluate(), c.expected, what);
        for (int i = 0; i < 3; ++i) {
            // Picks bit i as the expected count. For a mask of 5 this asks for 1, 0 and 1 reads,
            // so a second evaluation fails just like a missing one.
            EXPECT_EQ(operands[i]->reads, (c.read >> i) & 1) << what << ", operand " << i;
        }
    }
}

// Two equal edges leave no ramp to divide by: both steps switch from 0 to 1 at the edge,
// whatever lies around it.
TEST_F(gcOperatorTest, StepsWithEqualEdgesAreAStepAtTheEdge)
{
    struct Case {
        float x, edge, expected;
    };
    // At the edge itself the usual ratio would be (3 - 3) / (3 - 3), which is NaN; the expected 1
    // shows that the edge counts as already passed.
    const Case cases[] = {
        {2.0f, 3.0f, 0.0f}, {3.0f, 3.0f, 1.0f}, {4.0f, 3.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f},
    };
    for (const gcValTrinaryOp::gcOp step : {gcValTrinaryOp::kBoxStep, gcValTrinaryOp::kSmoothStep}) {
        for (const Case& c : cases) {
            gcValTrinaryOp* const op = Keep(gcValTrinaryOp::New(&m_pool, nullptr));
            op->SetOp(step);
            op->SetChild(0, Number(c.x));
            op->SetChild(1, Number(c.edge));
            op->SetChild(2, Number(c.edge));
            // Compared exactly, without a tolerance, as the only possible results are 0 and 1.
            EXPECT_EQ(op->Evaluate(), c.expected) << TextOf(*op);
        }
    }
}

TEST_F(gcOperatorTest, TextFormsFollowTheOperation)
{
    // These helpers take the operation as int so that unknown values can be shown too. They keep
    // the operator they return, so the operands passed in must not be kept separately.
    const auto binary = [&](int which, gcExpression* left, gcExpression* right) {
        gcValBinaryOp* const op = Keep(gcValBinaryOp::New(&m_pool, nullptr));
        op->SetOp(static_cast<gcValBinaryOp::gcOp>(which));
        op->SetChild(0, left);
        op->SetChild(1, right);
        return op;
    };
    const auto unary = [&](int which, gcExpression* operand) {
        gcValUnaryOp* const op = Keep(gcValUnaryOp::New(&m_pool, nullptr));
        op->SetOp(static_cast<gcValUnaryOp::gcOp>(which));
        op->SetChild(0, operand);
        return op;
    };
    const auto trinary = [&](int which) {
        gcValTrinaryOp* const op = Keep(gcValTrinaryOp::New(&m_pool, nullptr));
        op->SetOp(static_cast<gcValTrinaryOp::gcOp>(which));
        for (int i = 0; i < 3; ++i) {
            // The operands are 1, 2 and 3, so a swapped order would show in the text.
            op->SetChild(i, Number(static_cast<float>(i + 1)));
        }
        return op;
    };
    gcValCaseRange* const range = Keep(gcValCaseRange::New(&m_pool, nullptr));
    range->SetChild(0, Number(1.0f));
    range->SetChild(1, Number(3.0f));

    EXPECT_EQ(TextOf(*binary(gcValBinaryOp::kAdd, Number(1.0f), Number(2.0f))), "( 1.000 + 2.000 )");
    EXPECT_EQ(TextOf(*binary(gcValBinaryOp::kModulo, Number(1.0f), Number(2.0f))), "( 1.000 % 2.000 )");
    EXPECT_EQ(TextOf(*binary(gcValBinaryOp::kMin, Number(1.0f), Number(2.0f))), "min( 1.000, 2.000 )");
    EXPECT_EQ(TextOf(*binary(gcValBinaryOp::kDeltaHeading, Number(1.0f), Number(2.0f))),
        "deltaHeading( 1.000, 2.000 )");
    // An unknown binary operation falls back to the infix form, whereas unknown unary and trinary
    // ones below are written like function calls.
    EXPECT_EQ(TextOf(*binary(40, Number(1.0f), Number(2.0f))), "( 1.000 ??? 2.000 )");
    EXPECT_EQ(TextOf(*unary(gcValUnaryOp::kAbs, nullptr)), "abs( )");
    EXPECT_EQ(TextOf(*unary(gcValUnaryOp::kNot, Number(1.0f))), "!1.000");
    // Not passed to Keep, because it becomes the operand of the kept negation below.
    gcValUnaryOp* const root = gcValUnaryOp::New(&m_pool, nullptr);
    root->SetOp(gcValUnaryOp::kSqrt);
    root->SetChild(0, Number(4.0f));
    EXPECT_EQ(TextOf(*unary(gcValUnaryOp::kNegate, root)), "-sqrt( 4.000 )");
    EXPECT_EQ(TextOf(*unary(99, Number(1.0f))), "?\?\?( 1.000 )");
    EXPECT_EQ(TextOf(*trinary(gcValTrinaryOp::kClamp)), "clamp( 1.000, 2.000, 3.000 )");
    EXPECT_EQ(TextOf(*trinary(gcValTrinaryOp::kChoice)), "1.000 ? 2.000 : 3.000");
    EXPECT_EQ(TextOf(*trinary(30)), "?\?\?( 1.000, 2.000, 3.000 )");
    EXPECT_EQ(TextOf(*range), "( 1.000 - 3.000 )");
    EXPECT_EQ(range->GetTextColor(), eColor(0xFF808000u));
}

// The editor sees the operation by its table and the operand slots as one list of the
// values they hold, which it cannot change past SetChild.
TEST_F(gcOperatorTest, TheEditorSeesTheOperationAndEachOperandSlot)
{
    gcValBinaryOp* const op = Keep(gcValBinaryOp::New(&m_pool, nullptr));
    op->SetOp(gcValBinaryOp::kMax);
    gcValNumber* const left = Number(1.0f);
    op->SetChild(0, left);
    // The properties form a chain, operation first and operands next, and the test walks it in
    // that order.
    const cPropertyDesc* const operation = op->GetProperties()->GetFirst();
    ASSERT_NE(operation, nullptr);
    EXPECT_STREQ(operation->GetName(), "Operation");
    EXPECT_STREQ(operation->GetEnum()->GetName(), "Binary Ops");
    // Starts at a value that is no operation, so a GetValue that wrote nothing could not pass for
    // kMax.
    int32_t shownOp = -1;
    ASSERT_TRUE(operation->GetValue(*op, shownOp));
    EXPECT_EQ(shownOp, gcValBinaryOp::kMax);

    const cPropertyDesc* const operands = operation->GetNext();
    ASSERT_NE(operands, nullptr);
    EXPECT_STREQ(operands->GetName(), "Operands");
    EXPECT_EQ(operands->GetCount(*op), 2);
    EXPECT_TRUE(operands->IsReadOnly());
    gcExpression* shown[2] = {};
    ASSERT_TRUE(operands->GetValue(*op, shown[0], 0));
    ASSERT_TRUE(operands->GetValue(*op, shown[1], 1));
    EXPECT_EQ(shown[0], left);
    // Slot 1 was never filled; it still counts among the two operands and reads as null.
    EXPECT_EQ(shown[1], nullptr);
    EXPECT_EQ(operands->GetParams()->acceptedType, gcValue::Type());
}

// However deep a script nests, its text stops at the end of the line it is written into.
TEST_F(gcOperatorTest, TheTextOfADeepExpressionIsCutAtTheEndOfItsLine)
{
    // Each pass makes the tree so far the left operand of a new addition, which leaves it 400
    // levels deep with the first number at the bottom.
    gcExpression* deep = Number(1.0f);
    for (int i = 0; i < 400; ++i) {
        gcValBinaryOp* const op = gcValBinaryOp::New(&m_pool, nullptr);
        op->SetOp(gcValBinaryOp::kAdd);
        op->SetChild(0, deep);
        op->SetChild(1, Number(static_cast<float>(i)));
        deep = op;
    }
    // Only the outermost addition is kept, since it holds the others below it.
    Keep(deep);
    char line[64];
    // Fills the array with a marker, so a write beyond the 32 characters granted to gcText would
    // be visible. The first character is then ended, so that the text starts out empty.
    std::memset(line, 'x', sizeof(line));
    line[0] = '\0';
    gcText text(line, 32);
    deep->GetTextRecursive(text);
    EXPECT_FALSE(text.Fits());
    // 31 characters and the terminator at index 31 use up the size of 32 exactly.
    EXPECT_EQ(text.GetLength(), 31);
    EXPECT_EQ(line[31], '\0');
    EXPECT_EQ(line[32], 'x') << "nothing is written past the size given";
}

// Adds a complete event with a switch in it, so that the range is tested through the switch that
// supplies its condition.
class gcCaseRangeTest : public gcOperatorTest {
protected:
    // A switch on value whose one case is the range low..high; true when the case ran.
    bool CaseRuns(float value, float low, float high)
    {
        gcEvent* const event = Keep(gcEvent::New(&m_pool, nullptr));
        gcDoSwitch* const choice = gcDoSwitch::New(&m_pool, event);
        choice->SetChild(0, Number(value));
        gcDoSwitchCase* const inRange = gcDoSwitchCase::New(&m_pool, choice);
        gcValCaseRange* const range = gcValCaseRange::New(&m_pool, nullptr);
        range->SetChild(0, Number(low));
        range->SetChild(1, Number(high));
        inRange->SetChild(0, range);
        // Probe 1 stands in the case and probe 2 in the default, so the recorded numbers tell
        // which branch ran.
        inRange->GetBody().AddExpression(tProbe::Make(&m_pool, 1));
        choice->GetCases().AddExpression(inRange);
        choice->GetDefault().AddExpression(tProbe::Make(&m_pool, 2));
        event->GetExpressions().AddExpression(choice);
        // The record is static and shared between runs; without clearing it, a second call would
        // still see the numbers of the first.
        tProbe::s_runs.clear();
        event->Apply(m_params, m_data);
        // Asks for exactly one run of probe 1, so a default that ran as well also counts as a
        // failure.
        return tProbe::s_runs == std::vector<int> {1};
    }
};

TEST_F(gcCaseRangeTest, ACaseRangeMatchesTheSwitchValueWithinItsBounds)
{
    EXPECT_TRUE(CaseRuns(2.0f, 1.0f, 3.0f));
    EXPECT_TRUE(CaseRuns(1.0f, 1.0f, 3.0f));
    EXPECT_TRUE(CaseRuns(3.0f, 1.0f, 3.0f));
    EXPECT_FALSE(CaseRuns(5.0f, 1.0f, 3.0f));
    EXPECT_FALSE(CaseRuns(0.5f, 1.0f, 3.0f));
    // NaN lies within no bounds, so the switch falls to its default.
    EXPECT_FALSE(CaseRuns(kNaN, 1.0f, 3.0f));
}

TEST_F(gcCaseRangeTest, ARangeGivesTheBoundPassedAndReadsTheHighBoundOnlyWhenNeeded)
{
    struct Case {
        float condition, low, high, expected;
        int highReads;
    };
    // Inside the bounds the range returns the condition itself, which is what makes an equality
    // test in the switch succeed. Outside it returns the bound that was passed: 5 gives 3, and 0
    // gives 1 without looking at the high bound.
    const Case cases[] = {
        {2.0f, 1.0f, 3.0f, 2.0f, 1}, {5.0f, 1.0f, 3.0f, 3.0f, 1}, {0.0f, 1.0f, 3.0f, 1.0f, 0},
    };
    for (const Case& c : cases) {
        gcValCaseRange* const range = Keep(gcValCaseRange::New(&m_pool, nullptr));
        tCell* const high = Cell(c.high);
        range->SetChild(0, Number(c.low));
        range->SetChild(1, high);
        // No switch runs here, so the condition the range compares against is set by hand, and it
        // must be in place before Evaluate.
        gcDoSwitch::s_fCurCondition = c.condition;
        EXPECT_EQ(range->Evaluate(), c.expected) << c.condition;
        EXPECT_EQ(high->reads, c.highReads) << c.condition;
    }
}

} // namespace
