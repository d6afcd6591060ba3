// Widget references and their rule: the objects of the running script each rule names, the
// interface's own rules, the explicit widget found by its sub-handle with its tag (in the
// open copy of a "Spawnable" dialog), the dialog a rule names, the texts, the property and
// the relationship that never decides, the stored forms and the visit.

#include "ScriptDataTestSupport.h"

#include "gcKernel/script/data/gcTableTemplate.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/ref/gcDesiredObjectHelper.h"
#include "gcKernel/script/ref/gcDesiredUIWidget.h"
#include "gcKernel/ui/gcUI.h"

#include "cFoundation/io/cWriteBlock.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using WidgetHelper = gcDesiredUIWidgetHelper;

// Each test starts from one live dialog, Menu, that holds the widgets Play and Quit. Their
// sub-handles are kept instead of pointers, so one can also be looked up in a copy of the dialog.
class gcDesiredUIWidgetTest : public ScriptDataTest {
protected:
    gcDesiredUIWidgetTest()
    {
        m_menu = MakeLive<gcUIDialog>("Menu");
        m_menu->GetWidgetGroup().SetDimensions(kRows, 1);
        m_play = AddWidget("Play");
        m_quit = AddWidget("Quit");
    }

    // A widget named name in the next row of the menu's root group; its sub-handle.
    cSubHandleT<gcUIWidget> AddWidget(const char* name)
    {
        gcUIWidgetGroup* const widget = gcUIWidgetGroup::New(&m_pool, nullptr);
        widget->SetName(name);
        widget->SetDimensions(1, 1);
        // The current row is used and then moved on: Play goes to row 0, Quit to row 1. The
        // busiest test adds six more widgets and so uses 8 of the kRows rows.
        m_menu->GetWidgetGroup().InsertInDrawOrder(gcUICell(m_nRows++, 0), widget, nullptr);
        // The sub-handle is read only after this call, which puts the widget into the dialog that
        // Widget() later looks it up in.
        widget->InsertIntoDialog(m_menu);
        EXPECT_FALSE(widget->GetHandle().IsEmpty());
        return widget->GetHandle();
    }
    gcUIWidget* Widget(cSubHandleT<gcUIWidget> handle) const { return m_menu->GetControl(handle); }

    static constexpr int kRows = 10;

    gcUIDialog* m_menu = nullptr;
    int m_nRows = 0;
    cSubHandleT<gcUIWidget> m_play;
    cSubHandleT<gcUIWidget> m_quit;
};

TEST_F(gcDesiredUIWidgetTest, EachRuleNamesItsObjectOfTheRunningScriptAsAWidgetOrItsDialog)
{
    gcUIWidget* const widgets[] = {Widget(m_play), Widget(m_quit), Widget(AddWidget("A")),
        Widget(AddWidget("B")), Widget(AddWidget("C")), Widget(AddWidget("D")),
        Widget(AddWidget("E")), Widget(AddWidget("F"))};
    gcTableTemplate* const table = MakeLive<gcTableTemplate>("Table");
    // The order gives the roles: index 0 is the initiator and indexes 1 to 3 are participants 1 to
    // 3. Participant 3 is a dialog, so it answers GetDialog but not GetWidget.
    SetParticipants({widgets[0], widgets[1], widgets[2], m_menu});
    m_data.iterator = widgets[3];
    m_data.tempObjects[0] = widgets[4];
    m_data.tempObjects[1] = widgets[5];
    m_data.tempObjects[2] = widgets[6];
    m_data.tempObjects[3] = widgets[7];
    m_data.tempObjects[4] = table;
    const struct {
        // The rule is a plain number here, so that a value past the last rule can sit in the
        // table; it is cast to gcPrimary when used.
        uint32_t rule;
        const gcUIWidget* widget;
        const gcUIDialog* dialog;
    } cases[] = {
        {WidgetHelper::kNone, nullptr, nullptr},
        {WidgetHelper::kInitiator, widgets[0], m_menu},
        {WidgetHelper::kParticipant1, widgets[1], m_menu},
        {WidgetHelper::kParticipant2, widgets[2], m_menu},
        {WidgetHelper::kParticipant3, nullptr, m_menu}, // the dialog itself
        {WidgetHelper::kIterator, widgets[3], m_menu},
        {WidgetHelper::kTempObject1, widgets[4], m_menu},
        {WidgetHelper::kTempObject2, widgets[5], m_menu},
        {WidgetHelper::kFocusedControl, nullptr, nullptr}, // no current interface
        {WidgetHelper::kTempObject3, widgets[6], m_menu},
        {WidgetHelper::kTempObject4, widgets[7], m_menu},
        {WidgetHelper::kTempObject5, nullptr, nullptr}, // neither a widget nor a dialog
        {WidgetHelper::kMouseOverControl, nullptr, nullptr},
        {WidgetHelper::kLastRule + 1, nullptr, nullptr},
    };
    {
        // Rules reach the script's objects through this frame; the loop after its scope repeats
        // the cases and expects null.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        for (const auto& c : cases) {
            const WidgetHelper rule(static_cast<WidgetHelper::gcPrimary>(c.rule));
            EXPECT_EQ(rule.GetWidget(gcUIWidget::Type(), false), c.widget) << c.rule;
            EXPECT_EQ(rule.GetDialog(false), c.dialog) << c.rule;
        }
        EXPECT_EQ(WidgetHelper(WidgetHelper::kInitiator).GetWidget(gcUIDialog::Type(), false), nullptr)
            << "a widget of another type";
        // An interface that has no focused dialog names no focused or pointed-at widget.
        gcUI ui(nullptr);
        // Makes ui the current interface while this object lives, so the two rules no longer stop
        // at a missing interface but at the missing focused dialog.
        const gcUI::gcSetCurrent current(&ui);
        EXPECT_EQ(WidgetHelper(WidgetHelper::kFocusedControl).GetWidget(gcUIWidget::Type(), false), nullptr);
        EXPECT_EQ(WidgetHelper(WidgetHelper::kMouseOverControl).GetDialog(false), nullptr);
    }
    for (const auto& c : cases) {
        EXPECT_EQ(WidgetHelper(static_cast<WidgetHelper::gcPrimary>(c.rule)).GetWidget(gcUIWidget::Type(), false), nullptr)
            << c.rule << " outside a running script";
    }
    // The temporaries past the focused control are numbered one on from an ordinary rule's.
    EXPECT_STREQ(WidgetHelper::GetPrimaryText(WidgetHelper::kTempObject3), "<TempObject3>");
    EXPECT_EQ(static_cast<int>(WidgetHelper::kTempObject3), gcDesiredObjectHelper::kTempObject3 + 1);
}

TEST_F(gcDesiredUIWidgetTest, AnExplicitWidgetIsTheDialogsControlOfTheSameSubHandleTagIncluded)
{
    // The low 16 bits of a sub-handle are the slot and the bits above them the tag. Flipping
    // 0x20000 therefore changes the tag and leaves the slot alone, while masking with 0xFFFF0000
    // and adding 7 keeps the tag and asks for slot 7.
    const uint32_t play = m_play.GetValue();
    const struct {
        const gcUIDialog* dialog;
        uint32_t widget;
        bool found;
        const char* text;
    } cases[] = {
        {m_menu, play, true, "Menu.Play"},
        {m_menu, m_quit.GetValue(), true, "Menu.Quit"},
        {m_menu, play ^ 0x20000u, false, "Menu.???"}, // its slot, another tag
        {m_menu, (play & 0xFFFF0000u) | 7u, false, "Menu.???"}, // past the table
        {m_menu, 0, false, "Menu"},
        {nullptr, play, false, "<none>.???"},
    };
    // No frame is opened in this loop, as an explicit widget resolves without a running script.
    // GetDialog still gives the dialog when the widget in it is not found.
    for (const auto& c : cases) {
        const WidgetHelper rule(c.dialog, cSubHandleT<gcUIWidget>(c.widget));
        gcUIWidget* const expected = c.found ? m_menu->GetControl(cSubHandleT<gcUIWidget>(c.widget)) : nullptr;
        EXPECT_EQ(rule.GetWidget(gcUIWidget::Type(), false), expected) << c.text;
        EXPECT_EQ(rule.GetDialog(false), c.dialog) << c.text;
        EXPECT_EQ(RuleText(rule), c.text);
        char line[gcText::kLineSize] = "";
        gcText text(line);
        text.Append("Show");
        // With true, the rule's text follows what is already in the line after a comma and a
        // space, but only when the widget is found. Play gives "Show, Menu.Play" and true; a wrong
        // tag gives false and leaves "Show" alone.
        EXPECT_EQ(rule.GetTextEx(text, true), c.found) << c.text;
        EXPECT_EQ(std::string(line), c.found ? std::string("Show, ") + c.text : "Show");
        char name[64] = "stale";
        rule.GetName(name);
        EXPECT_STREQ(name, c.text);
    }
    EXPECT_EQ(RuleText(WidgetHelper(WidgetHelper::kMouseOverControl)), "<MouseOverControl>");
    EXPECT_EQ(RuleText(WidgetHelper(static_cast<WidgetHelper::gcPrimary>(WidgetHelper::kLastRule + 1))), "???");
    char line[gcText::kLineSize] = "";
    gcText text(line);
    // The none rule must append nothing, or the exact comparison two lines down would fail. The
    // focused-control rule answers true with no interface at all, so its text does not depend on
    // finding a widget.
    EXPECT_FALSE(WidgetHelper(WidgetHelper::kNone).GetTextEx(text, true));
    EXPECT_TRUE(WidgetHelper(WidgetHelper::kFocusedControl).GetTextEx(text, false));
    EXPECT_STREQ(line, "<FocusedControl>");
}

TEST_F(gcDesiredUIWidgetTest, ASpawnableDialogsWidgetIsFoundInItsOpenCopyAndTheInterfacesRulesInTheFocusedDialog)
{
    m_menu->SetFlag(gcUIDialog::kSpawnable, true);
    // The assignment that follows gives the copy widgets of its own under the same sub-handles,
    // which is what lets m_quit be looked up in both dialogs.
    gcUIDialog* const copy = gcUIDialog::New(&m_pool, m_menu);
    *copy = *m_menu;
    gcUI ui(nullptr);
    const gcUI::gcSetCurrent current(&ui);
    const WidgetHelper chosen(m_menu, m_quit);
    EXPECT_EQ(chosen.GetWidget(gcUIWidget::Type(), false), Widget(m_quit)) << "the template while no copy is open";
    EXPECT_EQ(chosen.GetDialog(false), m_menu);

    ASSERT_TRUE(ui.ActualOpenDialog(copy));
    ASSERT_NE(copy->GetControl(m_quit), nullptr);
    EXPECT_NE(copy->GetControl(m_quit), Widget(m_quit));
    EXPECT_EQ(chosen.GetWidget(gcUIWidget::Type(), false), copy->GetControl(m_quit));
    EXPECT_EQ(chosen.GetDialog(false), copy);
    // A tag that does not match gives null: the rule neither falls back to the template nor
    // accepts whatever sits in the slot.
    EXPECT_EQ(WidgetHelper(m_menu, cSubHandleT<gcUIWidget>(m_quit.GetValue() ^ 0x20000u))
                  .GetWidget(gcUIWidget::Type(), false),
        nullptr)
        << "the copy's slot under another tag";
    EXPECT_EQ(RuleText(chosen), "Menu.Quit");

    // The pointed-at widget is set by hand, as no mouse input runs here. The rule reads it from
    // the focused dialog, which is the copy just opened.
    copy->GetMouseOver().current = copy->GetControl(m_play);
    {
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        EXPECT_EQ(WidgetHelper(WidgetHelper::kMouseOverControl).GetWidget(gcUIWidget::Type(), false),
            copy->GetControl(m_play));
        EXPECT_EQ(WidgetHelper(WidgetHelper::kMouseOverControl).GetDialog(false), copy);
        EXPECT_EQ(WidgetHelper(WidgetHelper::kFocusedControl).GetWidget(gcUIWidget::Type(), false), nullptr)
            << "no control has the focus";
    }
    // The interface is still current and the pointed-at widget still set, so the missing frame
    // alone makes the rule find nothing.
    EXPECT_EQ(WidgetHelper(WidgetHelper::kMouseOverControl).GetWidget(gcUIWidget::Type(), false), nullptr)
        << "outside a running script";
    // Closing comes before the delete, so that ui does not keep a dialog that no longer exists.
    ui.ActualCloseDialog(copy, false);
    delete copy;
}

TEST_F(gcDesiredUIWidgetTest, TheReferenceResolvesByItsRuleAloneWhateverRelationshipItHolds)
{
    gcDesiredUIWidget reference(nullptr);
    EXPECT_EQ(reference.GetHelper(), WidgetHelper());
    EXPECT_EQ(reference.GetDesiredType(), gcUIWidget::Type());
    char line[gcText::kLineSize] = "";
    gcText name(line);
    reference.GetName(name);
    EXPECT_STREQ(line, "UI Widget( <Initiator> )");

    const cPropertyDesc* const record = reference.GetProperties()->GetFirst();
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->GetName(), "UIWidget");
    EXPECT_EQ(record->GetKind(), gcPropertyKind_DesiredUIWidget);
    EXPECT_EQ(static_cast<int>(record->GetKind()), 142);
    EXPECT_EQ(record->GetParams()->acceptedType, gcUIWidget::Type());
    EXPECT_EQ(record->GetParams()->containerType, gcUIDialog::Type());
    EXPECT_EQ(record->GetNext(), nullptr) << "the relationship is not shown";

    tRelationship* const relationship = tRelationship::New(&m_pool, nullptr);
    // The relationship points at the menu while the initiator is Play, so the results below would
    // differ if the relationship had a say.
    relationship->target = cHandle(m_menu);
    reference.SetRelationship(relationship);
    SetParticipants({Widget(m_play)});
    {
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        EXPECT_EQ(reference.Get(false), Widget(m_play));
        EXPECT_EQ(reference.GetObjectA(false), Widget(m_play));
    }
    EXPECT_EQ(RuleText(reference), "<Initiator>");

    ASSERT_TRUE(record->SetValue(reference, WidgetHelper(m_menu, m_quit)));
    record->NotifyChanged(reference);
    EXPECT_EQ(reference.GetRelationship(), nullptr) << "choosing a widget drops the relationship";
    EXPECT_EQ(reference.Get(false), Widget(m_quit));
    EXPECT_EQ(RuleText(reference), "Menu.Quit");

    reference.SetRelationship(tRelationship::New(&m_pool, nullptr));
    // Clear has both a relationship and an explicit rule to undo, and must bring the helper back
    // to that of a new reference.
    reference.Clear();
    EXPECT_EQ(reference.GetRelationship(), nullptr);
    EXPECT_EQ(reference.GetHelper(), WidgetHelper());
}

TEST_F(gcDesiredUIWidgetTest, TheReferenceReadsBackCopiesAndVisitsItsDialog)
{
    gcDesiredUIWidget reference(nullptr);
    reference.SetHelper(WidgetHelper(m_menu, m_quit));
    tRelationship* const relationship = tRelationship::New(&m_pool, nullptr);
    reference.SetRelationship(relationship);
    // It starts with the default initiator rule, so the explicit widget can come only from the
    // stored data. The test owns it and deletes it.
    gcDesiredUIWidget* const read = gcDesiredUIWidget::New(&m_pool, nullptr);
    ASSERT_TRUE(RoundTrip(reference, *read));
    EXPECT_EQ(read->GetHelper(), reference.GetHelper());
    EXPECT_NE(read->GetRelationship(), nullptr) << "the relationship is stored with the reference";
    EXPECT_EQ(read->Get(false), Widget(m_quit));

    *read = reference;
    EXPECT_EQ(read->GetHelper(), reference.GetHelper());
    ASSERT_NE(read->GetRelationship(), nullptr);
    EXPECT_NE(read->GetRelationship(), relationship) << "a copy owns a relationship of its own";
    delete read;

    std::vector<cBase*> visited;
    constexpr unsigned int kMark = 0x200; // a visit mark: the dialog's widgets name the dialog again
    // The callback captures nothing and gets the list through the context pointer. Only presence
    // in the list is checked afterwards, not order or repeats.
    reference.VisitReferences(kMark, nullptr,
        [](cBase*, cBase* object, void* context) { static_cast<std::vector<cBase*>*>(context)->push_back(object); },
        &visited, 0);
    for (const cBase* const object : std::initializer_list<const cBase*> {relationship, m_menu}) {
        EXPECT_NE(std::find(visited.begin(), visited.end(), object), visited.end()) << object->GetType()->GetName();
    }
}

TEST_F(gcDesiredUIWidgetTest, ARuleBlockOfAnyVersionReadsButAnUnknownRuleOrABadBlockFails)
{
    const std::string path = m_folder.Path("rule.dat");
    // What is refused depends on the rule number, not the block version: kVersion + 1 with a known
    // rule reads, kVersion with kLastRule + 1 does not.
    const struct {
        unsigned int version;
        uint32_t rule;
        bool reads;
    } cases[] = {
        {WidgetHelper::kVersion, WidgetHelper::kMouseOverControl, true},
        {WidgetHelper::kVersion + 1, WidgetHelper::kExplicit, true},
        {WidgetHelper::kVersion, WidgetHelper::kLastRule + 1, false},
        {WidgetHelper::kVersion, 0xFFFFFFFFu, false},
    };
    for (const auto& c : cases) {
        WriteDataFile(path, [&](cFile& file) {
            // ReadFirstBlock opens this outer block and passes it on, and the helper's Read takes
            // the rule block nested in it. The write order is the layout: rule, dialog handle,
            // widget sub-handle.
            cWriteBlock owner(file, 1);
            cWriteBlock block(file, c.version);
            block.Write(static_cast<unsigned int>(c.rule));
            cHandle(m_menu).Write(block);
            block.Write(static_cast<unsigned int>(m_play.GetValue()));
        });
        // No case stores this rule, so a refused read shows: kTempObject1 must survive it, while a
        // good read replaces it.
        WidgetHelper rule(WidgetHelper::kTempObject1);
        const LogCapture log;
        ReadFirstBlock(path, [&](cReadBlock& owner) { EXPECT_EQ(rule.Read(owner), c.reads) << c.rule; });
        EXPECT_EQ(rule.GetRule(), c.reads ? c.rule : WidgetHelper::kTempObject1)
            << "a refused block leaves the rule as it was";
        // Dialog and widget are read under both accepted rules, even kMouseOverControl, which does
        // not look at them. After a refusal they are empty.
        EXPECT_EQ(gcUIWidgetRef(rule), c.reads ? gcUIWidgetRef(m_menu, m_play) : gcUIWidgetRef()) << c.rule;
        EXPECT_EQ(log.Contains("gcDesiredUIWidgetHelper"), !c.reads) << c.rule;
    }
}

} // namespace
