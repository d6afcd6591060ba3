/*
 * Compares the text of an expression under different flags and operands, and checks how an action
 * keeps its flags together with its link to the next action. tShaped lets a test set flags and
 * children directly, while its own text is always "op", so differences in the output come from the
 * code that puts the parts together.
 */
#include "ScriptTestSupport.h"

namespace {

// A value whose flags and children the test sets, to show every shape of the text form.
class tShaped : public cReflected<tShaped, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tShaped", .friendlyName = "Shaped", .id = 745};
    static constexpr unsigned int kVersion = 1;
    explicit tShaped(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override { return 0.0f; }
    int GetMaxChildren() const override { return 2; }
    // The index is not checked, so it has to stay below GetMaxChildren. The children are borrowed:
    // the test deletes the constants itself after the last case.
    gcExpression* GetChild(int index) const override { return children[index]; }
    unsigned int GetExprFlags() const override { return flags; }
    void GetText(gcText& out) const override { out.Append("op"); }

    unsigned int flags = 0;
    gcExpression* children[2] = {};
};

TEST(gcExpressionTest, TheFlagsShapeTheTextOfAnExpressionAndItsOperands)
{
    cDynamicMemPool pool("gcExpressionTest", 1u << 16, 0);
    tConstant* const one = tConstant::Make(&pool, 1.0f);
    tConstant* const two = tConstant::Make(&pool, 2.0f);
    struct Case {
        unsigned int flags;
        bool first, second;
        const char* text;
    };
    // Read the rows against each other: 3 gives brackets with the operator between the operands,
    // and adding 8 to make 11 moves it in front and puts a comma between them. With 4 the operands
    // are not printed at all. A missing first operand leaves its space behind, hence the two
    // blanks in the second row.
    const Case cases[] = {
        {3, true, true, "( 1.000 op 2.000 )"},
        {3, false, true, "(  op 2.000 )"},
        {11, true, true, "op( 1.000, 2.000 )"},
        {11, false, false, "op( )"},
        {8, true, false, "op1.000"},
        {0, true, true, "1.000 op 2.000"},
        {4, true, true, "op"},
        {24, true, true, "op 1.000, 2.000"},
    };
    for (const Case& c : cases) {
        tShaped shaped(nullptr);
        shaped.flags = c.flags;
        shaped.children[0] = c.first ? one : nullptr;
        shaped.children[1] = c.second ? two : nullptr;
        EXPECT_EQ(TextOf(shaped), c.text) << c.flags;
    }
    delete one;
    delete two;
}

TEST(gcExpressionTest, AnActionsNextWordKeepsItsFlagsApartFromTheAddress)
{
    cDynamicMemPool pool("gcExpressionTest", 1u << 16, 0);
    tProbe* const first = tProbe::Make(&pool, 1);
    tProbe* const second = tProbe::Make(&pool, 2);
    // Both flags are set before the link, so SetNext has to preserve them when it stores an
    // address and again when it stores null.
    first->SetActionFlag(gcAction::kActionFlag_Marker, true);
    first->CommentOut(true);
    first->SetNext(second);
    EXPECT_EQ(first->GetNext(), second);
    EXPECT_EQ(first->GetActionFlags(), 3u);
    first->SetNext(nullptr);
    EXPECT_EQ(first->GetActionFlags(), 3u);
    EXPECT_EQ(first->GetTextColor(), eColor(0xFF808080u));

    // A copy takes the flags, not the link.
    second->SetNext(first);
    *second = *first;
    // The link of first is null at this point, so if assignment took over the whole word, this
    // would be null too.
    EXPECT_EQ(second->GetNext(), first);
    EXPECT_EQ(second->GetActionFlags(), 3u);
    delete first;
    delete second;
}

} // namespace

template class cReflected<tShaped, gcValue>;
