// The dialog rule: an initiating widget stands for its dialog, every other rule finds only
// dialogs, and a "Spawnable" dialog is given as it is.

#include "ScriptDataTestSupport.h"

#include "gcKernel/script/data/gcTableTemplate.h"
#include "gcKernel/script/ref/gcDesiredUIDialog.h"

namespace {

using ObjectHelper = gcDesiredObjectHelper;

// The menu and its button are shared by the cases: the same button must lead to m_menu as
// initiator and to nothing as participant 1.
class gcDesiredUIDialogHelperTest : public ScriptDataTest {
protected:
    gcDesiredUIDialogHelperTest()
    {
        m_menu = MakeLive<gcUIDialog>("Menu");
        // CreateControl gives a handle, which the menu turns into the pointer, so the button
        // belongs to m_menu.
        m_button = m_menu->GetControl(m_menu->CreateControl(gcUIWidgetGroup::Type()));
    }

    gcUIDialog* m_menu = nullptr;
    gcUIWidget* m_button = nullptr;
};

TEST_F(gcDesiredUIDialogHelperTest, AnInitiatingWidgetStandsForItsDialogOnlyUnderTheInitiatorRule)
{
    gcUIDialog* const options = MakeLive<gcUIDialog>("Options");
    options->SetFlag(gcUIDialog::kSpawnable, true);
    gcTableTemplate* const table = MakeLive<gcTableTemplate>("Table");
    // It is made straight from the pool and put into no dialog, and the test deletes it itself at
    // the end of the cases.
    gcUIWidget* const loose = static_cast<gcUIWidget*>(gcUIWidgetGroup::New(&m_pool, nullptr));
    const struct {
        ObjectHelper::gcPrimary rule;
        cBase* initiator;
        cBase* participant1;
        const gcUIDialog* found;
    } cases[] = {
        {ObjectHelper::kInitiator, m_button, nullptr, m_menu},
        {ObjectHelper::kInitiator, options, nullptr, options}, // the template, not a copy
        {ObjectHelper::kInitiator, loose, nullptr, nullptr}, // a widget in no dialog
        {ObjectHelper::kInitiator, table, nullptr, nullptr},
        {ObjectHelper::kInitiator, nullptr, nullptr, nullptr},
        {ObjectHelper::kParticipant1, nullptr, m_button, nullptr},
        {ObjectHelper::kParticipant1, nullptr, m_menu, m_menu},
    };
    for (const auto& c : cases) {
        SetParticipants({c.initiator, c.participant1});
        const gcDesiredUIDialogHelper rule(c.rule);
        {
            // The frame is what makes the participants visible to the rule. It ends with this
            // inner scope, so the same rule object is asked again below with no script running and
            // must find nothing.
            const gcEvent::gcStack frame(nullptr, m_params, m_data);
            EXPECT_EQ(rule.Get(false), c.found) << c.rule;
        }
        EXPECT_EQ(rule.Get(false), nullptr) << c.rule << " outside a running script";
    }
    delete loose;

    // The reference answers by the same rule.
    SetParticipants({m_button});
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    const gcDesiredUIDialog reference(nullptr);
    EXPECT_EQ(reference.Get(false), m_menu);
    // A helper made from a handle names that dialog explicitly, so the initiator, still m_button
    // here, plays no part.
    EXPECT_EQ(gcDesiredUIDialogHelper(cHandleT<gcUIDialog>(options)).Get(false), options);
}

} // namespace
