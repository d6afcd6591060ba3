// UI Show Dialog: its registration and defaults, the flag and transition rules and the
// records they show, what it does with an unresolved dialog, a fade without its material,
// a hide of a closed dialog and the temp object, its listing, and its block's refusal.

#include "ScriptDataTestSupport.h"

#include "gcKernel/action/gcDoUIShowDialog.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/ui/gcUI.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/render/eStandardSpriteMtl.h"

#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using A = gcDoUIShowDialog;
using D = gcUIDialog;

class gcDoUIShowDialogTest : public ScriptDataTest {
protected:
    ~gcDoUIShowDialogTest() override
    {
        for (cBase* object : m_made) {
            delete object;
        }
    }

    A* Action()
    {
        A* const action = A::New(&m_pool, nullptr);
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

    static std::string Text(const A& action)
    {
        char line[gcText::kLineSize] = "";
        gcText text(line);
        action.GetText(text);
        return line;
    }
    static std::string DialogText(const A& action)
    {
        char line[gcText::kLineSize] = "";
        gcText text(line);
        action.GetDialog().GetText(text);
        return line;
    }
    // The record called name, searched from the last group down.
    static const cPropertyDesc& Record(const char* name)
    {
        const cPropertyDesc* const record = A::Properties()->FindProperty(name);
        EXPECT_NE(record, nullptr) << name;
        return *record;
    }

    // Runs action in a frame whose initiator is initiator; its answer.
    float Run(const A& action, cBase* initiator)
    {
        m_params.initiator = initiator;
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return action.Evaluate();
    }

    std::vector<cBase*> m_made;
};

TEST_F(gcDoUIShowDialogTest, ANewActionShowsTheInitiatorInTheCurrentInterface)
{
    const cType* const type = cType::GetTypeFromId(138);
    ASSERT_EQ(type, A::Type());
    EXPECT_STREQ(type->GetName(), "gcDoUIShowDialog");
    EXPECT_STREQ(type->GetFriendlyName(), "UI Show Dialog");
    A* const action = Action();
    EXPECT_EQ(action->GetFlags(), A::kShow | A::kResetFocus | A::kCurrentUI);
    EXPECT_EQ(action->GetTransition(), D::kNoTransition);
    EXPECT_EQ(Text(*action), "CurrentUI.Show( " + DialogText(*action) + " )");
    EXPECT_EQ(action->GetTargetUI(), &gcUI::s_fullscreenUI) << "no interface is current";
    EXPECT_EQ(action->GetExprFlags(), 11u);
}

TEST_F(gcDoUIShowDialogTest, HideAllDropsWhatItDoesNotUseAndHidesTheRecords)
{
    A* const action = Action();
    action->SetFlags(A::kOverrideTransition, true);
    action->SetTransition(D::kFullscreenFade);
    action->GetTransitionTimeValue().SetValue(Number(action, 1.0f));
    action->GetParam(1).SetValue(Number(action, 4.0f));
    action->SetHideAll(true);
    EXPECT_FALSE(action->GetFlag(A::kShow));
    EXPECT_EQ(action->GetTransitionTimeValue().Get(), nullptr);
    EXPECT_EQ(action->GetParam(1).Get(), nullptr) << "a hide takes no second parameter";
    for (const char* hidden : {"Dialog", "Transition", "Transition Time", "Param1 / Return Code", "Flags", "OnHidden"}) {
        EXPECT_FALSE(Record(hidden).IsApplicable(*action)) << hidden;
    }
    EXPECT_TRUE(Record("Hide All").IsApplicable(*action));
    EXPECT_EQ(Text(*action), "CurrentUI.HideAll( )");
    EXPECT_EQ(Run(*action, nullptr), 1.0f);
}

TEST_F(gcDoUIShowDialogTest, TheTransitionRuleKeepsOnlyWhatTheTransitionUses)
{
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
        A* const action = Action();
        action->SetFlags(A::kOverrideTransition | A::kDampened, true);
        action->SetTransition(D::kFullscreenFade);
        action->SetFadeMaterial(material);
        action->GetTransitionTimeValue().SetValue(Number(action, 1.0f));
        action->SetTransition(c.transition);
        if (c.transition != D::kFullscreenFade) {
            action->SetFadeMaterial(material);
            action->SetTransition(c.transition);
        }
        action->SetFlags(A::kDampened, true);
        action->SetFlags(A::kOverrideTransition, c.overrides);
        EXPECT_EQ(action->GetTransition(), c.kept);
        EXPECT_EQ(action->GetFadeMaterial().Get() != nullptr, c.material);
        EXPECT_EQ(action->GetTransitionTimeValue().Get() != nullptr, c.time);
        EXPECT_EQ(action->GetFlag(A::kDampened), c.dampened);
    }
}

TEST_F(gcDoUIShowDialogTest, TheTwoInterfaceChoicesExcludeEachOther)
{
    A* const action = Action();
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
    const Case cases[] = {
        {"no dialog", nullptr, false, 0.0f},
        {"a fade without its material", dialog, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        A* const action = Action();
        action->SetAssignToTemp(true, gcEventStackData::kTempObject2);
        action->SetFlags(A::kOverrideTransition, true);
        action->SetTransition(c.fade ? D::kFullscreenFade : D::kNoTransition);
        m_data.tempObjects[1] = dialog;
        EXPECT_EQ(Run(*action, c.initiator), c.result);
        EXPECT_EQ(m_data.tempObjects[1], nullptr);
    }
    A* const hide = Action();
    hide->SetFlags(A::kShow, false);
    EXPECT_EQ(Run(*hide, dialog), 1.0f) << "hiding a closed dialog";
    EXPECT_FALSE(dialog->IsOpen());
}

TEST_F(gcDoUIShowDialogTest, TheListingNamesTheTempTheTransitionTheValuesAndTheEvents)
{
    A* const action = Action();
    action->SetAssignToTemp(true, gcEventStackData::kTempObject2);
    action->SetFlags(A::kOverrideTransition, true);
    action->SetTransition(D::kScale);
    action->GetParam(0).SetValue(Number(action, 2.0f));
    action->MakeOnShown();
    action->MakeOnHidden()->GetExpressions().AddExpression(Number(action, 1.0f));
    char number[gcText::kLineSize] = "";
    gcText numberText(number);
    action->GetParam(0).GetText(numberText);
    const std::string shown = Text(*action);
    EXPECT_EQ(shown, "<TempObject2> = CurrentUI.Show( " + DialogText(*action) + ", Trans=Scale, Param1=" + number +
                         ", onHidden )")
        << "an empty OnShown is not listed";
    action->SetFlags(A::kShow, false);
    EXPECT_EQ(Text(*action), "<TempObject2> = Hide( " + DialogText(*action) + ", Trans=Scale, Return=" + number +
                                 ", onHidden )");
    char name[gcEvent::kNameSize] = "";
    action->GetName(name);
    EXPECT_EQ(std::string(name), DialogText(*action));
}

TEST_F(gcDoUIShowDialogTest, ItsBlockIsRefusedUntilCameraReferencesCanBeRead)
{
    A* const action = Action();
    A* const read = Action();
    const LogCapture log;
    EXPECT_FALSE(RoundTrip(*action, *read));
    EXPECT_TRUE(log.Contains("is not read before camera references can be"));
}

} // namespace
