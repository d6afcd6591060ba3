// Random numbers: what each mode draws from, one draw of the shared generator an evaluation,
// the same sequence from the same seed, whole numbers that stay defined for any bounds, and
// the text form.

#include "ScriptTestSupport.h"

#include "gcKernel/value/gcValNumber.h"
#include "gcKernel/value/gcValRandomNumber.h"

#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cRandom.h"

#include <cmath>
#include <limits>
#include <set>

namespace {

// Draws numbers from a random value and checks their limits, their spread and how far each
// evaluation moves the generator. The generator is shared by the whole process and described by a
// seed and a counter; the fixture records both when built and puts them back at the end, so the
// tests may reseed as they like. Random replaces the one value the fixture owns, which means that
// the reference from an earlier call is dead after the next. Values made directly on the stack
// stand for the case without operands.
class gcValRandomNumberTest : public ScriptTest {
protected:
    gcValRandomNumberTest() { cGetRandomSeed(&m_seed, &m_counter); }
    ~gcValRandomNumberTest() override
    {
        cSetRandomSeed(m_seed, m_counter);
        delete m_random;
    }

    // The mode is a plain int so that a test can pass one that has no name. Deleting the null
    // pointer on the first call does nothing.
    gcValRandomNumber& Random(int mode, bool round, float a, float b)
    {
        delete m_random;
        m_random = gcValRandomNumber::New(&m_pool, nullptr);
        m_random->SetMode(static_cast<gcValRandomNumber::gcRandomNumberType>(mode));
        m_random->SetRound(round);
        m_random->GetValueA() = gcValNumber::Make(&m_pool, a);
        m_random->GetValueB() = gcValNumber::Make(&m_pool, b);
        return *m_random;
    }

    // The counter is the measure of how many draws were taken; the seed has to be fetched with it
    // and is dropped.
    static uint32_t Counter()
    {
        uint32_t seed = 0;
        uint32_t counter = 0;
        cGetRandomSeed(&seed, &counter);
        return counter;
    }

    gcValRandomNumber* m_random = nullptr;
    uint32_t m_seed = 0;
    uint32_t m_counter = 0;
};

TEST_F(gcValRandomNumberTest, EachModeDrawsFromItsInterval)
{
    struct Case {
        int mode;
        bool round;
        float a, b;
        float lowest, highest; // what may come
        bool whole;
    };
    // Range accepts its bounds in either order. Tolerance means a plus or minus b, so 10 and 2
    // give 8 to 12. Rounding cuts the bounds toward zero: -2.7 and 1.9 become -2 and 1, not -3 and
    // 2.
    const Case cases[] = {
        {gcValRandomNumber::kRange, false, 2.0f, 6.0f, 2.0f, 6.0f, false},
        {gcValRandomNumber::kRange, false, 6.0f, 2.0f, 2.0f, 6.0f, false},
        {gcValRandomNumber::kTolerance, false, 10.0f, 2.0f, 8.0f, 12.0f, false},
        {gcValRandomNumber::kRange, true, 1.0f, 3.0f, 1.0f, 3.0f, true},
        {gcValRandomNumber::kRange, true, -2.7f, 1.9f, -2.0f, 1.0f, true},
        {gcValRandomNumber::kTolerance, true, 10.0f, 2.0f, 8.0f, 12.0f, true},
        {gcValRandomNumber::kRange, true, 5.0f, 5.0f, 5.0f, 5.0f, true},
    };
    // A fixed seed makes the counts of distinct numbers below the same on each run.
    cSetRandomSeed(1234, 0);
    for (const Case& c : cases) {
        gcValRandomNumber& random = Random(c.mode, c.round, c.a, c.b);
        std::set<float> seen;
        // The widest whole-number case has five possible results, so 400 draws are plenty to meet
        // them all; the fractional cases should hardly repeat.
        for (int i = 0; i < 400; ++i) {
            const float drawn = random.Evaluate();
            ASSERT_GE(drawn, c.lowest) << TextOf(random);
            ASSERT_LE(drawn, c.highest) << TextOf(random);
            if (c.whole) {
                ASSERT_EQ(drawn, std::trunc(drawn)) << TextOf(random);
            }
            seen.insert(drawn);
        }
        if (c.whole) {
            // Both ends count, hence the + 1: 8 to 12 gives five numbers, and 5 to 5 gives one.
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.highest - c.lowest) + 1) << "every whole number comes";
        } else {
            EXPECT_GT(seen.size(), 300u) << TextOf(random);
        }
    }
}

TEST_F(gcValRandomNumberTest, OneDrawAnEvaluationAndNoneForAnUnknownMode)
{
    gcValRandomNumber& range = Random(gcValRandomNumber::kRange, true, 0.0f, 9.0f);
    uint32_t before = Counter();
    range.Evaluate();
    // One evaluation moves the counter by exactly one, so a script's use of the generator can be
    // counted by its evaluations.
    EXPECT_EQ(Counter(), before + 1);

    // Mode 3 has no name. It answers 0 and leaves the counter alone, so the sequence other users
    // draw from is not shifted.
    gcValRandomNumber& unknown = Random(3, false, 1.0f, 9.0f);
    before = Counter();
    EXPECT_EQ(unknown.Evaluate(), 0.0f);
    EXPECT_EQ(Counter(), before);

    gcValRandomNumber empty(nullptr);
    EXPECT_GE(empty.Evaluate(), 0.0f);
    EXPECT_EQ(empty.Evaluate(), 0.0f) << "empty bounds are 0 .. 0";
}

TEST_F(gcValRandomNumberTest, TheSameSeedGivesTheSameNumbers)
{
    // Reseeds to the same counter on each call and then takes 50 fractional and 50 whole draws in
    // one run, so both paths are compared. The first reference is no longer used once the second
    // Random call has deleted its value.
    const auto draws = [&](uint32_t seed) {
        cSetRandomSeed(seed, 7);
        std::vector<float> out;
        gcValRandomNumber& exact = Random(gcValRandomNumber::kTolerance, false, 0.0f, 100.0f);
        for (int i = 0; i < 50; ++i) {
            out.push_back(exact.Evaluate());
        }
        gcValRandomNumber& whole = Random(gcValRandomNumber::kRange, true, -50.0f, 50.0f);
        for (int i = 0; i < 50; ++i) {
            out.push_back(whole.Evaluate());
        }
        return out;
    };
    const std::vector<float> first = draws(99);
    EXPECT_EQ(draws(99), first);
    EXPECT_NE(draws(100), first);
}

// Bounds that no 32-bit integer holds are taken at the nearest end; NaN as 0.
TEST_F(gcValRandomNumberTest, WholeNumbersFromAnyBoundsStayDefined)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int mode;
        float a, b, lowest, highest;
    };
    // The upper limit is 2147483648 because the largest 32-bit integer, 2147483647, rounds up to
    // it as a float. Tolerance with 2e9 twice reaches for 4e9, more than 32 bits hold, and the row
    // asks only that the result stays in range. NaN as the centre counts as 0, so a tolerance of 1
    // gives -1 to 1.
    const Case cases[] = {
        {gcValRandomNumber::kRange, -1e10f, 1e10f, -2147483648.0f, 2147483648.0f},
        {gcValRandomNumber::kRange, -kInf, kInf, -2147483648.0f, 2147483648.0f},
        {gcValRandomNumber::kTolerance, 2e9f, 2e9f, -2147483648.0f, 2147483648.0f},
        {gcValRandomNumber::kRange, kNaN, kNaN, 0.0f, 0.0f},
        {gcValRandomNumber::kTolerance, kNaN, 1.0f, -1.0f, 1.0f},
    };
    cSetRandomSeed(5, 0);
    for (const Case& c : cases) {
        // Rounding is on for these cases, since it is the conversion to whole numbers that such
        // bounds put at risk.
        gcValRandomNumber& random = Random(c.mode, true, c.a, c.b);
        for (int i = 0; i < 50; ++i) {
            const float drawn = random.Evaluate();
            ASSERT_GE(drawn, c.lowest) << TextOf(random);
            ASSERT_LE(drawn, c.highest) << TextOf(random);
        }
    }
}

TEST_F(gcValRandomNumberTest, TextShowsTheModeAndBothBounds)
{
    EXPECT_EQ(TextOf(Random(gcValRandomNumber::kRange, false, 1.0f, 2.5f)), "RandomNumber Range( 1.000, 2.500 )");
    // Rounding is on here and off above, yet nothing in the text tells them apart. Operands print
    // with three decimals, while an empty bound prints as a bare 0.
    EXPECT_EQ(TextOf(Random(gcValRandomNumber::kTolerance, true, 1.0f, 2.5f)), "RandomNumber Tol( 1.000, 2.500 )");
    gcValRandomNumber empty(nullptr);
    EXPECT_EQ(TextOf(empty), "RandomNumber Range( 0, 0 )");
}

// The bounds are owned operands: the editor sees each as the one value it holds.
TEST_F(gcValRandomNumberTest, TheBoundsAreShownAsTheirValues)
{
    gcValRandomNumber& random = Random(gcValRandomNumber::kRange, false, 1.0f, 2.0f);
    const cPropertyGroup* const group = random.GetProperties();
    ASSERT_NE(group, nullptr);
    const cPropertyDesc* valueA = nullptr;
    // The descriptors form a linked list, so the property is looked up by the name the editor
    // shows. Renaming it makes the check after the loop fail.
    for (const cPropertyDesc* d = group->GetFirst(); d != nullptr; d = d->GetNext()) {
        if (std::string(d->GetName()) == "Value A") {
            valueA = d;
        }
    }
    ASSERT_NE(valueA, nullptr);
    EXPECT_EQ(valueA->GetKind(), cPropertyKind_OwnedValue);
    EXPECT_TRUE(valueA->IsReadOnly());
    cBase* shown = nullptr;
    ASSERT_TRUE(valueA->GetValue(random, shown));
    // Compares pointers: the property has to hand out the very object the bound holds, not a copy
    // of it.
    EXPECT_EQ(shown, random.GetValueA().GetValue());
}

} // namespace
