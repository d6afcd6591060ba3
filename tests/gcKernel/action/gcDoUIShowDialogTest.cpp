// UI Show Dialog: its registration and defaults, the flag and transition rules and the
// records they show, what it does with an unresolved dialog, a fade without its material,
// a hide of a closed dialog and the temp object, its listing, the camera that chooses the
// interface, and its block in each version.

#include "ScriptDataTestSupport.h"
#include "UIShowDialogOldBlocks.h"

#include "gcKernel/action/gcDoBreak.h"
#include "gcKernel/action/gcDoUIShowDialog.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/ref/gcDesiredString.h"
#include "gcKernel/ui/gcViewport.h"
#include "gcKernel/ui/gcUI.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/render/eStandardSpriteMtl.h"

#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using UIShowDialog = gcDoUIShowDialog;
using D = gcUIDialog;

// Keeps the actions in m_made and deletes them in its destructor, which runs before the base class
// gives up the pool they were allocated from. Dialogs come from MakeLive and are not in that list,
// so they must not be added to it.
class gcDoUIShowDialogTest : public ScriptDataTest {
protected:
    ~gcDoUIShowDialogTest() override
    {
        for (cBase* object : m_made) {
            delete object;
        }
    }

    UIShowDialog* Action()
    {
        UIShowDialog* const action = UIShowDialog::New(&m_pool, nullptr);
        m_made.push_back(action);
        return action;
    }
    D* Dialog(const char* name)
    {
        D* const dialog = MakeLive<D>(name);
        return dialog;
    }
    gcValNumber* Number(cBase* owner, float value)
    {
        gcValNumber* const number = gcValNumber::New(&m_pool, owner);
        number->SetNumber(value);
        return number;
    }

    // The listing of an action. gcText writes into the local buffer, and the return copies it into
    // a string before the buffer goes out of scope.
    static std::string Text(const UIShowDialog& action)
    {
        char line[gcText::kLineSize] = "";
        gcText text(line);
        action.GetText(text);
        return line;
    }
    // The text of the dialog reference alone. Expected listings are built from it, so they check
    // the action's own wording and do not repeat that of the reference.
    static std::string DialogText(const UIShowDialog& action)
    {
        char line[gcText::kLineSize] = "";
        gcText text(line);
        action.GetDialog().GetText(text);
        return line;
    }
    // The record called name, searched from the last group down.
    static const cPropertyDesc& Record(const char* name)
    {
        const cPropertyDesc* const record = UIShowDialog::Properties()->FindProperty(name);
        EXPECT_NE(record, nullptr) << name;
        return *record;
    }

    // Runs action in a frame whose initiator is initiator; its answer.
    float Run(const UIShowDialog& action, cBase* initiator)
    {
        m_params.initiator = initiator;
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return action.Evaluate();
    }

    // An action that writes the block of version; deleted with the fixture.
    UIShowDialog& Old(unsigned int version)
    {
        // The object is constructed directly, so the call passes the pool, file and line to
        // operator new itself.
        UIShowDialog* const action = new (&m_pool, __FILE__, __LINE__) tShowDialogOfVersion(nullptr, version);
        m_made.push_back(action);
        return *action;
    }

    std::vector<cBase*> m_made;
};

TEST_F(gcDoUIShowDialogTest, ANewActionShowsTheInitiatorInTheCurrentInterface)
{
    const cType* const type = cType::GetTypeFromId(138);
    ASSERT_EQ(type, UIShowDialog::Type());
    EXPECT_STREQ(type->GetName(), "gcDoUIShowDialog");
    EXPECT_STREQ(type->GetFriendlyName(), "UI Show Dialog");
    UIShowDialog* const action = Action();
    EXPECT_EQ(action->GetFlags(), UIShowDialog::kShow | UIShowDialog::kResetFocus | UIShowDialog::kCurrentUI);
    EXPECT_EQ(action->GetTransition(), D::kNoTransition);
    EXPECT_EQ(Text(*action), "CurrentUI.Show( " + DialogText(*action) + " )");
    // The listing still says CurrentUI here, but the target falls back to the full-screen
    // interface.
    EXPECT_EQ(action->GetTargetUI(), &gcUI::s_fullscreenUI) << "no interface is current";
    EXPECT_EQ(action->GetExprFlags(), 11u);
}

TEST_F(gcDoUIShowDialogTest, HideAllDropsWhatItDoesNotUseAndHidesTheRecords)
{
    // Hide all closes whatever its interface shows, so it needs no dialog, transition or events.
    // The values are filled in first so that their removal can be seen.
    UIShowDialog* const action = Action();
    action->SetFlags(UIShowDialog::kOverrideTransition, true);
    action->SetTransition(D::kFullscreenFade);
    action->GetTransitionTimeValue().SetValue(Number(action, 1.0f));
    action->GetParam(1).SetValue(Number(action, 4.0f));
    action->SetHideAll(true);
    // Setting hide all clears the show flag as well, so the action counts as a hide.
    EXPECT_FALSE(action->GetFlag(UIShowDialog::kShow));
    EXPECT_EQ(action->GetTransitionTimeValue().Get(), nullptr);
    EXPECT_EQ(action->GetParam(1).Get(), nullptr) << "a hide takes no second parameter";
    for (const char* hidden : {"Dialog", "Transition", "Transition Time", "Param1 / Return Code", "Flags", "OnHidden"}) {
        EXPECT_FALSE(Record(hidden).IsApplicable(*action)) << hidden;
    }
    // The switch itself stays visible, or an editor could not turn hide all off again.
    EXPECT_TRUE(Record("Hide All").IsApplicable(*action));
    EXPECT_EQ(Text(*action), "CurrentUI.HideAll( )");
    // No initiator is given: hide all does not resolve a dialog, so it succeeds where a show would
    // answer 0.
    EXPECT_EQ(Run(*action, nullptr), 1.0f);
}

TEST_F(gcDoUIShowDialogTest, TheTransitionRuleKeepsOnlyWhatTheTransitionUses)
{
    // The transition is what gets requested. The members after it say what must be left once the
    // rule has run: the transition itself, the fade material, the time value and the dampened
    // flag.
    struct Case {
        const char* name;
        bool overrides;
        D::gcTransition transition;
        D::gcTransition kept;
        bool material;
        bool time;
        bool dampened;
    };
    const Case cases[] = {
        {"no override", false, D::kScale, D::kNoTransition, false, false, false},
        {"a fade", true, D::kFullscreenFade, D::kFullscreenFade, true, true, false},
        {"a scale", true, D::kScale, D::kScale, false, true, true},
        {"an offset", true, D::kOffset, D::kOffset, false, true, true},
        {"an opacity fade", true, D::kOpacityFade, D::kOpacityFade, false, true, false},
        {"none", true, D::kNoTransition, D::kNoTransition, false, false, false},
    };
    eSpriteMtl* const material = MakeLive<eStandardSpriteMtl>("Black");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIShowDialog* const action = Action();
        // The override flag comes first, because without it the action holds no transition and the
        // next call would not keep the fade.
        action->SetFlags(UIShowDialog::kOverrideTransition | UIShowDialog::kDampened, true);
        action->SetTransition(D::kFullscreenFade);
        action->SetFadeMaterial(material);
        // The time is set while a fade is selected, which uses it. Scale, offset and opacity fade
        // keep it, while no transition and a cleared override drop it.
        action->GetTransitionTimeValue().SetValue(Number(action, 1.0f));
        action->SetTransition(c.transition);
        // Leaving the fade has already dropped the material. It is given once more and the same
        // transition is set again, which shows that repeating a transition still applies the rule
        // to a material given in between.
        if (c.transition != D::kFullscreenFade) {
            action->SetFadeMaterial(material);
            action->SetTransition(c.transition);
        }
        // The fade selected at the start does not keep the dampened flag, so it is set again under
        // the final transition. Scale and offset keep it; the others drop it at once or with the
        // override.
        action->SetFlags(UIShowDialog::kDampened, true);
        // Clearing the override comes last. In the first case the action holds a scale with its
        // time and dampening up to here, and this one call must remove all three.
        action->SetFlags(UIShowDialog::kOverrideTransition, c.overrides);
        EXPECT_EQ(action->GetTransition(), c.kept);
        EXPECT_EQ(action->GetFadeMaterial().Get() != nullptr, c.material);
        EXPECT_EQ(action->GetTransitionTimeValue().Get() != nullptr, c.time);
        EXPECT_EQ(action->GetFlag(UIShowDialog::kDampened), c.dampened);
    }
}

TEST_F(gcDoUIShowDialogTest, TheTwoInterfaceChoicesExcludeEachOther)
{
    UIShowDialog* const action = Action();
    // Each setter clears the other choice when it turns its own on. Turning one off does not turn
    // the other on, so both can be off, and then the camera chooses the interface.
    action->SetFullscreenUI(true);
    EXPECT_TRUE(action->IsFullscreenUI());
    EXPECT_FALSE(action->IsCurrentUI());
    EXPECT_EQ(action->GetTargetUI(), &gcUI::s_fullscreenUI);
    EXPECT_TRUE(Text(*action).starts_with("FullscreenUI.Show( "));
    action->SetCurrentUI(true);
    EXPECT_FALSE(action->IsFullscreenUI());
    action->SetCurrentUI(false);
    EXPECT_FALSE(action->IsCurrentUI() || action->IsFullscreenUI());
}

TEST_F(gcDoUIShowDialogTest, WhatCannotBeShownAnswersZeroAndClearsTheTemp)
{
    D* const dialog = Dialog("Menu");
    struct Case {
        const char* name;
        cBase* initiator;
        bool fade;
        float result;
    };
    // The first case fails because nothing resolves as a dialog. The second has a valid dialog and
    // fails only because its fade has no material.
    const Case cases[] = {
        {"no dialog", nullptr, false, 0.0f},
        {"a fade without its material", dialog, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIShowDialog* const action = Action();
        action->SetAssignToTemp(true, gcEventStackData::kTempObject2);
        action->SetFlags(UIShowDialog::kOverrideTransition, true);
        action->SetTransition(c.fade ? D::kFullscreenFade : D::kNoTransition);
        // kTempObject2 is index 1 of the array. It is filled beforehand, so the null expected
        // afterwards must come from the run.
        m_data.tempObjects[1] = dialog;
        EXPECT_EQ(Run(*action, c.initiator), c.result);
        EXPECT_EQ(m_data.tempObjects[1], nullptr);
    }
    // A hide that finds the dialog already closed counts as done and answers 1, unlike a dialog
    // that does not resolve.
    UIShowDialog* const hide = Action();
    hide->SetFlags(UIShowDialog::kShow, false);
    EXPECT_EQ(Run(*hide, dialog), 1.0f) << "hiding a closed dialog";
    EXPECT_FALSE(dialog->IsOpen());
}

TEST_F(gcDoUIShowDialogTest, TheListingNamesTheTempTheTransitionTheValuesAndTheEvents)
{
    UIShowDialog* const action = Action();
    action->SetAssignToTemp(true, gcEventStackData::kTempObject2);
    action->SetFlags(UIShowDialog::kOverrideTransition, true);
    action->SetTransition(D::kScale);
    action->GetParam(0).SetValue(Number(action, 2.0f));
    action->MakeOnShown();
    // Only OnHidden receives an action. OnShown exists but is empty, so the listing must name one
    // event and not the other.
    action->MakeOnHidden()->GetExpressions().AddExpression(Number(action, 1.0f));
    // The number is formatted by the parameter itself, so the expected text does not depend on how
    // many decimals it prints.
    char number[gcText::kLineSize] = "";
    gcText numberText(number);
    action->GetParam(0).GetText(numberText);
    const std::string shown = Text(*action);
    EXPECT_EQ(shown, "<TempObject2> = CurrentUI.Show( " + DialogText(*action) + ", Trans=Scale, Param1=" + number +
                         ", onHidden )")
        << "an empty OnShown is not listed";
    // The same action as a hide lists no interface, and its first parameter changes from Param1 to
    // Return. The temp, the transition and the event stay.
    action->SetFlags(UIShowDialog::kShow, false);
    EXPECT_EQ(Text(*action), "<TempObject2> = Hide( " + DialogText(*action) + ", Trans=Scale, Return=" + number +
                                 ", onHidden )");
    char name[gcEvent::kNameSize] = "";
    action->GetName(name);
    EXPECT_EQ(std::string(name), DialogText(*action));
}

// Every field set away from its default, so that a field read into another's place shows.
void Fill(UIShowDialog& action, eSpriteMtl* material, cMemPool* pool)
{
    const auto number = [pool](cBase*, float value) { return gcValNumber::Make(pool, value); };
    // Turning the current interface off leaves the choice to the camera. The camera type set at
    // the end would otherwise not be kept by the flag rule.
    action.SetCurrentUI(false);
    // The override must be on before the transition is set, or the offset would not be kept.
    action.SetFlags(UIShowDialog::kOverrideTransition | UIShowDialog::kNoFocus, true);
    action.SetTransition(D::kOffset);
    // Dampened follows the transition because the rule keeps it only for a transition that uses
    // it, as an offset does.
    action.SetFlags(UIShowDialog::kDampened, true);
    action.GetTransitionTimeValue().SetValue(number(&action, 0.25f));
    // An offset does not use the material, but no SetFlags or SetTransition call follows that
    // would drop it, so the block carries it.
    action.SetFadeMaterial(material);
    action.SetOffsets(mVec2(-3.0f, 4.0f), mVec2(5.0f, -6.0f));
    for (int i = 0; i < 3; ++i) {
        // The parameters get 1, 2 and 3, so two that were swapped in the block would be noticed.
        action.GetParam(i).SetValue(number(&action, 1.0f + float(i)));
    }
    action.SetParticipant(0, gcDesiredString::New(pool, &action));
    action.SetParticipant(1, gcDesiredString::New(pool, &action));
    action.SetAssignToTemp(true, gcEventStackData::kTempObject4);
    action.MakeOnShown()->GetExpressions().AddExpression(gcDoBreak::New(pool, nullptr));
    action.MakeOnHidden()->GetExpressions().AddExpression(gcDoBreak::New(pool, nullptr));
    action.GetCamera().SetCameraType(gcDesiredCamera::kViewport3);
}

TEST_F(gcDoUIShowDialogTest, ItsBlockReadsBackEveryFieldInEachVersion)
{
    struct Case {
        unsigned int version;
        bool secondParticipant; // stored since 12
        bool temp; // stored since 10
    };
    // Versions 9 and 10 differ in the temp, 11 and 12 in the second participant. A field that a
    // version does not store must read back as its default: no participant, no temp assignment and
    // kTempObject1.
    const Case cases[] = {{9, false, false}, {10, false, true}, {11, false, true}, {12, true, true}};
    eSpriteMtl* const material = MakeLive<eStandardSpriteMtl>("Black");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        UIShowDialog& written = Old(c.version);
        Fill(written, material, &m_pool);
        UIShowDialog* const read = Action();
        ASSERT_TRUE(RoundTrip(written, *read));
        EXPECT_EQ(read->GetCamera().GetCameraType(), gcDesiredCamera::kViewport3);
        EXPECT_EQ(DialogText(*read), DialogText(written));
        // This holds for versions 9 and 10 too, although they do not store the override bit: the
        // offset they name turns it on when read.
        EXPECT_EQ(read->GetFlags(), written.GetFlags());
        EXPECT_EQ(read->GetTransition(), D::kOffset);
        EXPECT_EQ(read->GetTransitionTime(), 0.25f);
        // The material comes back although the offset does not use it, so reading takes the stored
        // fields as they are and does not drop it as SetTransition would.
        EXPECT_EQ(read->GetFadeMaterial().Get(), material);
        EXPECT_EQ(read->GetStartOffset().x, -3.0f);
        EXPECT_EQ(read->GetEndOffset().y, -6.0f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(read->GetParam(i).Evaluate(), 1.0f + float(i)) << i;
        }
        EXPECT_NE(read->GetParticipant(0), nullptr);
        EXPECT_EQ(read->GetParticipant(1) != nullptr, c.secondParticipant);
        EXPECT_EQ(read->IsAssignToTemp(), c.temp);
        EXPECT_EQ(read->GetTemp(), c.temp ? gcEventStackData::kTempObject4 : gcEventStackData::kTempObject1);
        ASSERT_NE(read->GetOnShown(), nullptr);
        ASSERT_NE(read->GetOnHidden(), nullptr);
        // The names must be right after a read as well, since they tell the two events apart.
        EXPECT_STREQ(read->GetOnShown()->GetEventName(), "OnShown");
        EXPECT_STREQ(read->GetOnHidden()->GetEventName(), "OnHidden");
        // Older blocks lose the temp or the second participant, so the full listing is compared
        // only for the current version.
        if (c.version == UIShowDialog::kVersion) {
            EXPECT_EQ(Text(*read), Text(written));
        }
    }
}

TEST_F(gcDoUIShowDialogTest, ABlockBeforeElevenOverridesTheDialogsTransitionWhenItNamesOne)
{
    struct Case {
        unsigned int version;
        D::gcTransition transition;
        bool overrides;
    };
    // Before version 11 the override is derived from the transition: a scale gives true and no
    // transition gives false. The last case has no transition either but reads true, because there
    // the stored bit decides.
    const Case cases[] = {
        {9, D::kScale, true},
        {10, D::kOpacityFade, true},
        {10, D::kNoTransition, false},
        {12, D::kNoTransition, true}, // the bit itself is stored since 11
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " " << int(c.transition));
        UIShowDialog& written = Old(c.version);
        // The override is on in every written action, so a false result can only come from the way
        // the old block is read.
        written.SetFlags(UIShowDialog::kOverrideTransition, true);
        written.SetTransition(c.transition);
        UIShowDialog* const read = Action();
        ASSERT_TRUE(RoundTrip(written, *read));
        EXPECT_EQ(read->GetFlag(UIShowDialog::kOverrideTransition), c.overrides);
        EXPECT_EQ(read->GetTransition(), c.transition);
    }
}

TEST_F(gcDoUIShowDialogTest, BlocksOutsideVersionsNineToTwelveAndEmptyEventsAreHandled)
{
    // These are the versions just below and just above the range that is read, so both ends of the
    // check are covered.
    for (const unsigned int version : {8u, 13u}) {
        SCOPED_TRACE(version);
        const UIShowDialog& written = Old(version);
        UIShowDialog* const read = Action();
        const LogCapture log;
        EXPECT_FALSE(RoundTrip(written, *read));
    }
    // An event without actions does not survive a round trip: the reader gets no event object, so
    // code using GetOnShown must expect null after a load.
    UIShowDialog* const written = Action();
    written->MakeOnShown(); // holds no action: stored as the null object
    UIShowDialog* const read = Action();
    ASSERT_TRUE(RoundTrip(*written, *read));
    EXPECT_EQ(read->GetOnShown(), nullptr);
}

TEST_F(gcDoUIShowDialogTest, WithoutANamedInterfaceTheCameraChoosesIt)
{
    // The viewports must exist before the camera can lead to one. They are reached through static
    // functions and so outlive the test, which is why ResetAll ends it.
    gcViewport::ConstructAll();
    UIShowDialog* const action = Action();
    action->SetCurrentUI(false);
    action->GetCamera().SetCameraType(gcDesiredCamera::kViewport2);
    // kViewport2 belongs to index 1, as the viewports are counted from 0.
    EXPECT_EQ(action->GetTargetUI(), &gcViewport::Get(1)->GetCamera().GetUI());
    EXPECT_TRUE(Record("Desired Camera").IsApplicable(*action));
    char camera[gcText::kLineSize] = "";
    gcText cameraText(camera);
    action->GetCamera().GetText(cameraText);
    EXPECT_EQ(Text(*action), std::string(camera) + ".Show( " + DialogText(*action) + " )");

    D* const dialog = Dialog("Hud");
    EXPECT_EQ(Run(*action, dialog), 1.0f);
    // The dialog must be open in the interface of that camera and not in the full-screen one,
    // which also serves as the fallback.
    EXPECT_EQ(dialog->GetUI(), &gcViewport::Get(1)->GetCamera().GetUI());
    // Hide all still needs an interface to work on, so it keeps the camera, whereas hiding a
    // single dialog resets it.
    action->SetHideAll(true);
    EXPECT_EQ(Text(*action), std::string(camera) + ".HideAll( )");
    EXPECT_EQ(action->GetCamera().GetCameraType(), gcDesiredCamera::kViewport2) << "hide all keeps its camera";
    EXPECT_EQ(Run(*action, nullptr), 1.0f);
    // No dialog was passed to the run. It was closed because it was open in the interface the
    // camera chose.
    EXPECT_FALSE(dialog->IsOpen());

    // Nothing here gives the entity camera an entity to follow, so the target falls back to the
    // full-screen interface instead of being null.
    action->GetCamera().SetCameraType(gcDesiredCamera::kEntity);
    EXPECT_EQ(action->GetTargetUI(), &gcUI::s_fullscreenUI) << "a camera that does not resolve";
    gcViewport::ResetAll();
}

TEST_F(gcDoUIShowDialogTest, TheFlagRuleResetsTheCameraOnceItIsNotUsed)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*change)(UIShowDialog&);
        bool kept;
    };
    // The camera matters only while a show has neither named interface set. A single hide does not
    // name an interface, and the other two cases name one, so in all three the camera goes back to
    // kEntity.
    const Case cases[] = {
        {"a show on the camera", [](UIShowDialog& a) { a.SetFlags(UIShowDialog::kNoFocus, true); }, true},
        {"a hide", [](UIShowDialog& a) { a.SetFlags(UIShowDialog::kShow, false); }, false},
        {"the full-screen interface", [](UIShowDialog& a) { a.SetFullscreenUI(true); }, false},
        {"the current interface", [](UIShowDialog& a) { a.SetCurrentUI(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIShowDialog* const action = Action();
        action->SetCurrentUI(false);
        // The camera type is set after the current interface is turned off and differs from
        // kEntity, so that a reset can be seen.
        action->GetCamera().SetCameraType(gcDesiredCamera::kViewport4);
        c.change(*action);
        EXPECT_EQ(action->GetCamera().GetCameraType(),
            c.kept ? gcDesiredCamera::kViewport4 : gcDesiredCamera::kEntity);
        // The camera record is offered under the same condition under which its value is kept, so
        // an editor does not show a setting that was just reset.
        EXPECT_EQ(Record("Desired Camera").IsApplicable(*action), c.kept);
    }
}

} // namespace
