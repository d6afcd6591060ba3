/*
 * Draws a random number, either between A and B or around A by up to B, and can restrict it to
 * whole numbers. Evaluate and the compiled form both work out A and B first and then call Draw, so
 * the two follow the same rules.
 */
#include "gcKernel/value/gcValRandomNumber.h"

#include "gcKernel/script/gcCompiler.h"
#include "gcKernel/script/gcRoundToInt.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cRandom.h"

template class cReflected<gcValRandomNumber, gcValue>;

const cEnum* cGetEnum(gcValRandomNumber::gcRandomNumberType)
{
    static const cEnumTable s_table("Mode", {
        {"Range [A .. B]", gcValRandomNumber::kRange},
        {"Tolerance [A +/- B]", gcValRandomNumber::kTolerance},
    });
    return &s_table;
}

const cFields& gcValRandomNumber::Fields()
{
    static const cFieldTable<4> s_fields("General", gcValue::Properties(), {
        cField<&gcValRandomNumber::m_Mode>(cPropertyKind_Enum, "Mode", "").StoredAt(0),
        cField<&gcValRandomNumber::m_ValueA>(cPropertyKind_OwnedValue, "Value A", "Starting value").StoredAt(2),
        cField<&gcValRandomNumber::m_ValueB>(cPropertyKind_OwnedValue, "Value B", "Ending value").StoredAt(3),
        cField<&gcValRandomNumber::m_Round>(cPropertyKind_Bool, "Round", "Round result to nearest whole number")
            .StoredAt(1),
    });
    return s_fields;
}

float gcValRandomNumber::Evaluate() const
{
    const float a = m_ValueA.Evaluate();
    const float b = m_ValueB.Evaluate();
    return Draw(a, b);
}

bool gcValRandomNumber::Compile(gcCompiler& compiler) const
{
    // The operands go in as A and then B, matching the a and b of the function below; swapping
    // them would turn the tolerance around.
    compiler.Operand(m_ValueA.Get());
    compiler.Operand(m_ValueB.Get());
    // The node is handed over as a pointer and Draw reads mode and rounding from it on each call,
    // so the node must outlive the compiled code.
    compiler.NodeFn([](const gcExpression* node, float a, float b) {
        return static_cast<const gcValRandomNumber*>(node)->Draw(a, b);
    }, this);
    return true;
}

float gcValRandomNumber::Draw(float a, float b) const
{
    // Leaves before drawing, so an unknown mode does not advance the random sequence.
    if (m_Mode != kRange && m_Mode != kTolerance) {
        return 0.0f;
    }
    if (!m_Round) {
        const float u = cRandUnit();
        // With u at 0.25, the range 2 to 6 gives 2 + 0.25 * 4 = 3, and the tolerance 10 +/- 2
        // gives 10 + 0.5 * 2 = 11.
        return m_Mode == kRange ? a + u * (b - a) : a + (1.0f - 2.0f * u) * b;
    }
    // The bounds lose their fractions before the draw, so 1.9 to 6.9 draws from 1 to 6. In
    // tolerance mode 10 and 2 become the bounds 8 and 12.
    const int64_t wholeA = cTruncateToInt32(a);
    const int64_t wholeB = cTruncateToInt32(b);
    const int64_t drawn =
        m_Mode == kRange ? DrawWhole(wholeA, wholeB) : DrawWhole(wholeA - wholeB, wholeA + wholeB);
    return static_cast<float>(gcRoundToInt(static_cast<float>(drawn)));
}

// In 64 bits, so that no pair of 32-bit bounds overflows; bounds the wrong way round give
// highest.
int64_t gcValRandomNumber::DrawWhole(int64_t lowest, int64_t highest)
{
    // The 1 added makes highest reachable: for 1 to 6 the span is 6, and a unit draw of 0.5 gives
    // 1 + 3 = 4.
    const float span = static_cast<float>(highest - lowest + 1);
    const int64_t drawn = lowest + static_cast<int64_t>(cRandUnit() * span);
    // Rounding in float can bring the product up to the full span, which would land one past
    // highest; this holds it at highest.
    return drawn < highest ? drawn : highest;
}

void gcValRandomNumber::GetText(gcText& out) const
{
    out.Append("RandomNumber ");
    if (m_Mode == kRange) {
        out.Append("Range( ");
    } else if (m_Mode == kTolerance) {
        out.Append("Tol( ");
    }
    m_ValueA.GetText(out);
    out.Append(", ");
    m_ValueB.GetText(out);
    out.Append(" )");
}
