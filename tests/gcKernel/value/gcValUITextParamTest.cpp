// The text-parameter value: a text control's "^" numbers read and set by scripts, nothing for
// a parameter the control lacks or a widget that is no text control, its text and its block.

#include "ScriptDataTestSupport.h"

#include "gcKernel/ui/gcUITextControl.h"
#include "gcKernel/value/gcValUITextParam.h"

#include <string>

namespace {

// Puts a text control with two number parameters and a plain widget group into one dialog, then
// sets and reads the numbers through script values. Insert returns the handles by which Param aims
// a value at a widget, and Score reads the control directly, so a write through a value can be
// checked without trusting its own read.
class gcValUITextParamTest : public ScriptDataTest {
protected:
    gcValUITextParamTest()
    {
        m_dialog = MakeLive<gcUIDialog>("Round");
        m_dialog->GetWidgetGroup().SetDimensions(2, 1);
        gcUITextControl* const score = gcUITextControl::New(&m_pool, nullptr);
        score->SetName("Score");
        score->SetNumTextFloatParams(2);
        m_score = Insert(score, 0);
        gcUIWidgetGroup* const box = gcUIWidgetGroup::New(&m_pool, nullptr);
        box->SetName("Box");
        m_box = Insert(box, 1);
    }

    // The widget joins the group's draw order and then the dialog before its handle is taken.
    cSubHandleT<gcUIWidget> Insert(gcUIWidget* widget, int16_t row)
    {
        m_dialog->GetWidgetGroup().InsertInDrawOrder(gcUICell(row, 0), widget, nullptr);
        widget->InsertIntoDialog(m_dialog);
        return widget->GetHandle();
    }
    gcValUITextParam& Param(cSubHandleT<gcUIWidget> widget, int32_t param)
    {
        gcValUITextParam* const value = Own(gcValUITextParam::New(&m_pool, nullptr));
        value->SetControl(gcDesiredUIWidgetHelper(m_dialog, widget));
        value->SetParam(param);
        return *value;
    }
    const gcUITextControl& Score() const { return *static_cast<const gcUITextControl*>(m_dialog->GetControl(m_score)); }

    gcUIDialog* m_dialog = nullptr;
    cSubHandleT<gcUIWidget> m_score;
    cSubHandleT<gcUIWidget> m_box;
};

TEST_F(gcValUITextParamTest, SetsAndReadsTheControlsNumberOnlyWhereItHasOne)
{
    Param(m_score, 1).Set(42.0f);
    EXPECT_EQ(Score().GetTextParam(1), 42.0f);
    EXPECT_EQ(Param(m_score, 1).Evaluate(), 42.0f);
    EXPECT_EQ(Param(m_score, 0).Evaluate(), 0.0f);
    // With two parameters the valid indices are 0 and 1, so 2 is the first past the end and -1
    // lies before the start; a Set on either is dropped.
    for (const int32_t outside : {2, -1}) {
        gcValUITextParam& param = Param(m_score, outside);
        param.Set(7.0f);
        EXPECT_EQ(param.Evaluate(), 0.0f) << outside;
    }
    gcValUITextParam& box = Param(m_box, 0);
    box.Set(5.0f);
    EXPECT_EQ(box.Evaluate(), 0.0f);
    // The 5 aimed at the box must not land in the score's parameter of the same index.
    EXPECT_EQ(Score().GetTextParam(0), 0.0f);
    EXPECT_EQ(RuleText(Param(m_score, 1)), "Round.Score.TextParam[1]");
}

TEST_F(gcValUITextParamTest, ItsBlockKeepsTheControlAndTheParameter)
{
    const gcValUITextParam& stored = Param(m_score, 1);
    gcValUITextParam& read = *Own(gcValUITextParam::New(&m_pool, nullptr));
    ASSERT_TRUE(RoundTrip(stored, read));
    EXPECT_EQ(read.GetControl(), stored.GetControl());
    EXPECT_EQ(read.GetParam(), 1);
}

} // namespace
