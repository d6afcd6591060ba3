// Viewport Set Config: each action's effect on the viewports (layout, full-screen push and
// pop with the one remembered layout, the overlay's render target, world drawing and the
// camera's projection), the viewport range, what a change of action empties and which
// records it shows, the listing, the copy and visit, and the stored block with the versions
// it refuses.

#include "ScriptDataTestSupport.h"

#include "gcKernel/action/gcDoViewportSetConfig.h"
#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/ui/gcViewport.h"
#include "gcKernel/value/gcValNumber.h"
#include "gcKernel/value/gcValVariable.h"

#include "eRuntime/render/material/eRenderTarget.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ViewportSetConfig = gcDoViewportSetConfig;
using Viewport = gcViewport;

// Drives the viewport action through its operations and reads the result back from the static
// viewport state, the property records, the listing and the stored bytes. Small builders make an
// action, set what it does and then fill its operands, in that order, because a change of action
// empties operands the new one does not take. The viewports outlive a test, so the constructor
// builds them and the destructor undoes overlay, projection and layout. Actions are made without
// an owner and collected in one list that the destructor deletes.
class gcDoViewportSetConfigTest : public ScriptDataTest {
protected:
    // EXPECT rather than ASSERT, because a fatal gtest assertion returns from its function and
    // cannot be used in a constructor.
    gcDoViewportSetConfigTest() { EXPECT_TRUE(Viewport::ConstructAll()); }
    ~gcDoViewportSetConfigTest() override
    {
        for (cBase* object : m_made) {
            delete object;
        }
        // The overlay's target and the cameras' projection are put back one by one before the
        // general reset, so that neither carries over into the next test.
        Viewport::SetOverlay(cHandleT<eRenderTarget>());
        for (int i = 0; i < Viewport::kNumViewports; ++i) {
            Viewport::Get(i)->GetCamera().SetOrtho(false);
        }
        Viewport::ResetAll();
    }

    // An action doing action; its viewport operand viewport when given.
    ViewportSetConfig& Action(int action, const float* viewport = nullptr)
    {
        // No owner is passed, so the entry in m_made is what gets the action deleted.
        ViewportSetConfig* const made = ViewportSetConfig::New(&m_pool, nullptr);
        m_made.push_back(made);
        // The cast lets a test pass a number that names no action, such as kNumSetConfigs. The
        // viewport is filled after this call, since SetAction would drop it for an action that
        // takes none; filled afterwards it stays, even on such an action.
        made->SetAction(static_cast<ViewportSetConfig::gcSetConfig>(action));
        if (viewport != nullptr) {
            made->GetViewport() = gcValNumber::Make(&m_pool, *viewport);
        }
        return *made;
    }
    ViewportSetConfig& Layout(Viewport::gcConfig config)
    {
        ViewportSetConfig& action = Action(ViewportSetConfig::kSetConfiguration);
        action.SetConfiguration(config);
        return action;
    }
    ViewportSetConfig& Overlay(eRenderTarget* target)
    {
        ViewportSetConfig& action = Action(ViewportSetConfig::kEnableOverlay);
        action.SetRenderTarget(cHandleT<eRenderTarget>(target));
        return action;
    }
    // The address of the by-value parameter is enough, as Action reads it before returning and
    // keeps no pointer to it.
    ViewportSetConfig& OnViewport(int action, float viewport) { return Action(action, &viewport); }

    std::vector<cBase*> m_made;
};

TEST_F(gcDoViewportSetConfigTest, SetConfigurationSwitchesToItsLayout)
{
    const struct {
        Viewport::gcConfig config;
        // How many viewports the layout turns on. The single layout comes last, so it is reached
        // from a split one and its full-screen answer is a real change.
        int active;
    } cases[] = {{Viewport::k2x1, 2}, {Viewport::k1x2, 2}, {Viewport::k2x2, 4}, {Viewport::k1x3x1, 4}, {Viewport::k1x1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Layout(c.config).Evaluate(), 1.0f);
        EXPECT_EQ(Viewport::GetConfig(), c.config);
        EXPECT_EQ(Viewport::GetNumActive(), c.active) << c.config;
        EXPECT_EQ(Viewport::IsFullscreenMode(), c.active == 1) << c.config;
    }
}

TEST_F(gcDoViewportSetConfigTest, PopRestoresTheLayoutTheLastPushOrResetRemembered)
{
    ViewportSetConfig& push = Action(ViewportSetConfig::kPushFullscreen);
    ViewportSetConfig& pop = Action(ViewportSetConfig::kPopConfiguration);
    // Push remembers 2x2 and shows 1x1 in full-screen mode; pop brings 2x2 back and ends the mode.
    Layout(Viewport::k2x2).Evaluate();
    EXPECT_EQ(push.Evaluate(), 1.0f);
    EXPECT_EQ(Viewport::GetConfig(), Viewport::k1x1);
    EXPECT_TRUE(Viewport::IsFullscreenMode());
    EXPECT_EQ(pop.Evaluate(), 1.0f);
    EXPECT_EQ(Viewport::GetConfig(), Viewport::k2x2);
    EXPECT_FALSE(Viewport::IsFullscreenMode());

    // There is one remembered layout, not a stack: the first push remembers 2x1, the second
    // overwrites it with the 1x1 now showing, and the pop therefore gives 1x1. The mode is off
    // afterwards although one viewport shows, unlike after setting 1x1 directly.
    Layout(Viewport::k2x1).Evaluate();
    push.Evaluate();
    push.Evaluate();
    pop.Evaluate();
    EXPECT_EQ(Viewport::GetConfig(), Viewport::k1x1) << "the second push remembered the first one's view";
    EXPECT_FALSE(Viewport::IsFullscreenMode()) << "cleared whatever layout was restored";

    // The reset remembers 1x3x1 as a push would. Setting 1x2 afterwards leaves the remembered
    // layout alone, so the pop passes over 1x2 and returns to 1x3x1.
    Layout(Viewport::k1x3x1).Evaluate();
    Viewport::ResetAll();
    Layout(Viewport::k1x2).Evaluate();
    pop.Evaluate();
    EXPECT_EQ(Viewport::GetConfig(), Viewport::k1x3x1) << "without a push, the layout of before the reset";
}

TEST_F(gcDoViewportSetConfigTest, TheOverlayIsActiveExactlyWhileItsRenderTargetResolves)
{
    eRenderTarget* const mirror = MakeLive<eRenderTarget>("Mirror");
    // Index 4 is the fifth viewport, which serves as the overlay. The reference stays good through
    // the test, so each check below sees the current state.
    const Viewport& overlay = *Viewport::Get(4);
    ASSERT_FALSE(overlay.IsActive());
    EXPECT_EQ(Overlay(mirror).Evaluate(), 1.0f);
    EXPECT_TRUE(overlay.IsActive());
    EXPECT_EQ(overlay.GetRenderTarget().Get(), mirror);
    // 2x2 turns on four viewports, indices 0 to 3, and must not switch index 4 off on the way.
    Layout(Viewport::k2x2).Evaluate();
    EXPECT_TRUE(overlay.IsActive()) << "layouts leave the fifth viewport alone";

    Overlay(nullptr).Evaluate();
    EXPECT_FALSE(overlay.IsActive());
    EXPECT_EQ(overlay.GetRenderTarget(), cHandle());

    // Made directly rather than with MakeLive because the test deletes it itself. It needs a GUID
    // and an entry in the manager, so that the handle names a real object until the delete.
    eRenderTarget* const gone = eRenderTarget::New(&m_pool, nullptr);
    gone->SetGUID(cGUID(0x5C41u, 0x9999u));
    ASSERT_TRUE(cManager::Add(gone));
    // The handle is stored while the target exists and evaluated after it is gone, so the lookup
    // has to happen in Evaluate and come back empty.
    ViewportSetConfig& stale = Overlay(gone);
    delete gone;
    stale.Evaluate();
    EXPECT_FALSE(overlay.IsActive()) << "a handle whose object went resolves to nothing";
}

TEST_F(gcDoViewportSetConfigTest, WorldDrawingAndProjectionChangeOnlyTheViewportNamed)
{
    struct Case {
        int action;
        // The number is cut toward zero before the range check: 4.9 becomes 4 and -0.5 becomes 0,
        // both valid, while 5 and -1 fall outside 0 to 4 and change nothing.
        float viewport;
        int changed; // -1: none
    };
    const Case cases[] = {
        {ViewportSetConfig::kDisable3D, 2.0f, 2},
        {ViewportSetConfig::kDisable3D, 4.9f, 4},
        {ViewportSetConfig::kDisable3D, 0.0f, 0},
        {ViewportSetConfig::kDisable3D, 5.0f, -1},
        {ViewportSetConfig::kDisable3D, -1.0f, -1},
        {ViewportSetConfig::kSetOrtho, 1.0f, 1},
        {ViewportSetConfig::kSetOrtho, 4.0f, 4},
        {ViewportSetConfig::kSetOrtho, 5.0f, -1},
        {ViewportSetConfig::kSetOrtho, -0.5f, 0},
    };
    for (const Case& c : cases) {
        // The answer is 1 even for a viewport out of range, so a caller cannot tell from it
        // whether something changed.
        EXPECT_EQ(OnViewport(c.action, c.viewport).Evaluate(), 1.0f);
        // Going through the whole set, not just the one named, catches a change that lands on a
        // neighbour, and for the cases marked -1 a change that lands anywhere.
        for (int i = 0; i < Viewport::kNumViewports; ++i) {
            const Viewport& viewport = *Viewport::Get(i);
            const bool changed = i == c.changed;
            EXPECT_EQ(viewport.IsWorldDrawn(), !(changed && c.action == ViewportSetConfig::kDisable3D))
                << c.viewport << " " << i;
            EXPECT_EQ(viewport.GetCamera().IsOrtho(), changed && c.action == ViewportSetConfig::kSetOrtho)
                << c.viewport << " " << i;
        }
        // The opposite action with the same operand undoes the case. This tests Enable 3D and Set
        // Perspective too, and gives the next case viewports in their starting state.
        OnViewport(c.action == ViewportSetConfig::kDisable3D ? ViewportSetConfig::kEnable3D
                                                             : ViewportSetConfig::kSetPerspective,
            c.viewport)
            .Evaluate();
        for (int i = 0; i < Viewport::kNumViewports; ++i) {
            EXPECT_TRUE(Viewport::Get(i)->IsWorldDrawn());
            EXPECT_FALSE(Viewport::Get(i)->GetCamera().IsOrtho());
        }
    }
    // A layout other than the single one is set first, so that an unknown action falling back to
    // some default layout would show.
    Layout(Viewport::k2x2).Evaluate();
    EXPECT_EQ(Action(ViewportSetConfig::kNumSetConfigs).Evaluate(), 1.0f) << "an action outside the table does nothing";
    EXPECT_EQ(Viewport::GetConfig(), Viewport::k2x2);
}

TEST_F(gcDoViewportSetConfigTest, ChangingTheActionEmptiesWhatItNoLongerTakes)
{
    eRenderTarget* const mirror = MakeLive<eRenderTarget>("Mirror");
    ViewportSetConfig& action = Overlay(mirror);
    // Assigned after the action was set, so the overlay action holds an operand it does not take
    // until the change notice arrives.
    action.GetViewport() = gcValNumber::Make(&m_pool, 1.0f);
    const cPropertyDesc* const record = ViewportSetConfig::Properties()->FindProperty("Action");
    ASSERT_NE(record, nullptr);
    // Writing the record and then notifying is the path of a property edit. The value written
    // equals the old one, yet the notice still empties the viewport while the target stays.
    ASSERT_TRUE(record->SetValue(action, int32_t(ViewportSetConfig::kEnableOverlay)));
    record->NotifyChanged(action);
    EXPECT_EQ(action.GetRenderTarget().Get(), mirror);
    EXPECT_EQ(action.GetViewport().Get(), nullptr) << "the overlay takes no viewport";

    // The viewport is filled again so that the switch to ortho has both operands to judge: it
    // drops the render target and keeps the viewport.
    action.GetViewport() = gcValNumber::Make(&m_pool, 1.0f);
    ASSERT_TRUE(record->SetValue(action, int32_t(ViewportSetConfig::kSetOrtho)));
    record->NotifyChanged(action);
    EXPECT_EQ(action.GetRenderTarget(), cHandle());
    EXPECT_NE(action.GetViewport().Get(), nullptr);

    // The plain setter empties operands as well, with no notice sent through the record.
    action.SetAction(ViewportSetConfig::kPushFullscreen);
    EXPECT_EQ(action.GetViewport().Get(), nullptr);
}

TEST_F(gcDoViewportSetConfigTest, ShowsEachRecordForTheActionsThatTakeIt)
{
    const struct {
        const char* name;
        const char* description;
        cPropertyKind kind;
        std::vector<int> shownFor; // empty: always
    } records[] = {
        {"Action", "Set Viewport Configuration", cPropertyKind_Enum, {}},
        {"Configuration", "Viewport layout", cPropertyKind_Enum, {ViewportSetConfig::kSetConfiguration}},
        {"Render Target", "", cPropertyKind(51), {ViewportSetConfig::kEnableOverlay}},
        {"Viewport", "", cPropertyKind(107),
            {ViewportSetConfig::kEnable3D, ViewportSetConfig::kDisable3D, ViewportSetConfig::kSetOrtho,
                ViewportSetConfig::kSetPerspective}},
    };
    const cPropertyGroup* const group = ViewportSetConfig::Properties();
    EXPECT_STREQ(group->GetName(), "General");
    EXPECT_EQ(group->GetParent(), gcAction::Properties());
    // The records are walked by GetNext, so the table above fixes their order as well as their
    // contents.
    const cPropertyDesc* record = group->GetFirst();
    ViewportSetConfig& action = Action(ViewportSetConfig::kSetConfiguration);
    for (const auto& r : records) {
        ASSERT_NE(record, nullptr) << r.name;
        EXPECT_STREQ(record->GetName(), r.name);
        EXPECT_STREQ(record->GetDescription(), r.description) << r.name;
        EXPECT_EQ(record->GetKind(), r.kind) << r.name;
        // The actions are numbered from 0 without gaps up to kNumSetConfigs, so the loop tries
        // each record against each action, including those that must hide it.
        for (int a = 0; a < ViewportSetConfig::kNumSetConfigs; ++a) {
            action.SetAction(static_cast<ViewportSetConfig::gcSetConfig>(a));
            const bool shown = r.shownFor.empty() || std::find(r.shownFor.begin(), r.shownFor.end(), a) != r.shownFor.end();
            EXPECT_EQ(record->IsApplicable(action), shown) << r.name << " for action " << a;
        }
        record = record->GetNext();
    }
    // The chain has to end here; an added record fails the test until the table lists it.
    EXPECT_EQ(record, nullptr);
    EXPECT_STREQ(ViewportSetConfig::Properties()->FindProperty("Action")->GetEnum()->GetName(), "Set Configuration");
    EXPECT_STREQ(ViewportSetConfig::Properties()->FindProperty("Configuration")->GetEnum()->GetName(), "Viewport Config");
    EXPECT_STREQ(cGetEnum(ViewportSetConfig::kEnableOverlay)->Find(ViewportSetConfig::kEnableOverlay)->GetDescription(),
        "Sets the render target for the extra overlay viewport");
}

TEST_F(gcDoViewportSetConfigTest, ListsTheActionWithTheOperandItTakes)
{
    eRenderTarget* const mirror = MakeLive<eRenderTarget>("Mirror");
    const struct {
        int action;
        // The last text is written as two literals because a question mark pair followed by an
        // opening parenthesis is a trigraph for a square bracket in dialects that have them.
        std::string text;
    } cases[] = {
        {ViewportSetConfig::kSetConfiguration, "ViewportSetConfiguration( 2 x 2 )"},
        {ViewportSetConfig::kPushFullscreen, "ViewportPushFullscreen( 2 x 2 )"},
        {ViewportSetConfig::kPopConfiguration, "ViewportPopConfiguration( 2 x 2 )"},
        {ViewportSetConfig::kEnableOverlay, "ViewportEnableOverlay( Mirror )"},
        {ViewportSetConfig::kEnable3D, "ViewportEnable3D( 3.000 )"},
        {ViewportSetConfig::kDisable3D, "ViewportDisable3D( 3.000 )"},
        {ViewportSetConfig::kSetOrtho, "ViewportSetOrtho( 3.000 )"},
        {ViewportSetConfig::kSetPerspective, "ViewportSetPrespective( 3.000 )"},
        {ViewportSetConfig::kNumSetConfigs, "??" "?(  )"},
    };
    for (const auto& c : cases) {
        // Viewport, layout and target are filled for each case, whatever the action takes, so the
        // text shows which one the listing picks. Push and pop print the stored layout, and the
        // unknown action prints an empty operand.
        ViewportSetConfig& action = OnViewport(c.action, 3.0f);
        action.SetConfiguration(Viewport::k2x2);
        action.SetRenderTarget(cHandleT<eRenderTarget>(mirror));
        EXPECT_EQ(TextOf(action), c.text);
    }
    EXPECT_EQ(TextOf(Overlay(nullptr)), "ViewportEnableOverlay( <none> )");
    EXPECT_EQ(TextOf(Action(ViewportSetConfig::kSetPerspective)), "ViewportSetPrespective( 0 )");
    EXPECT_EQ(TextOf(Layout(static_cast<Viewport::gcConfig>(9))), "ViewportSetConfiguration( ??? )");
}

TEST_F(gcDoViewportSetConfigTest, CopiesDeeplyAndVisitsTheRenderTargetThenTheViewport)
{
    eRenderTarget* const mirror = MakeLive<eRenderTarget>("Mirror");
    ViewportSetConfig& action = Overlay(mirror);
    action.SetConfiguration(Viewport::k1x2);
    gcValVariable* const variable = gcValVariable::New(&m_pool, nullptr);
    variable->SetData(tScriptData::Get().variable);
    // Set after the action, so it survives on an overlay action; the copy and the visit must carry
    // it although Evaluate has no use for it there.
    action.GetViewport() = variable;
    action.CommentOut(true);

    ViewportSetConfig* const copy = static_cast<ViewportSetConfig*>(action.Copy(&m_pool, nullptr));
    m_made.push_back(copy);
    EXPECT_EQ(copy->GetAction(), ViewportSetConfig::kEnableOverlay);
    EXPECT_EQ(copy->GetConfiguration(), Viewport::k1x2);
    EXPECT_EQ(copy->GetRenderTarget().Get(), mirror);
    ASSERT_NE(copy->GetViewport().Get(), nullptr);
    // A different object with the copy as its owner shows that the operand was duplicated. The
    // render target is a handle, so both actions name the same one.
    EXPECT_NE(copy->GetViewport().Get(), variable);
    EXPECT_EQ(copy->GetViewport().Get()->GetOwner(), copy);
    EXPECT_TRUE(copy->IsCommented());

    std::vector<cBase*> visited;
    // The lambda captures nothing, which lets it convert to a plain function pointer; the vector
    // reaches it through the context argument.
    action.VisitReferences(0, nullptr, [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    }, &visited, 0);
    // The action comes first, then the target, then the operand, and last the variable that the
    // operand itself refers to.
    EXPECT_EQ(visited, (std::vector<cBase*> {&action, mirror, variable, tScriptData::Get().variable}));
}

TEST_F(gcDoViewportSetConfigTest, StoresItsFieldsInOrderAndReadsOnlyVersionThree)
{
    eRenderTarget* const mirror = MakeLive<eRenderTarget>("Mirror");
    ViewportSetConfig& action = Overlay(mirror);
    action.SetConfiguration(Viewport::k1x3x1);
    action.GetViewport() = gcValNumber::Make(&m_pool, 2.0f);
    const auto writeByHand = [&](unsigned int version) {
        // The version is captured by value because the returned lambda outlives the call that
        // received it; the action is captured by reference and lives in the fixture.
        return [&action, version](cFile& file) {
            cWriteBlock block(file, version);
            // The qualified call writes just the base part, inside the block already opened, as
            // the action's own Write has to do for the bytes to match.
            action.gcAction::Write(file);
            block.Write(int32_t(ViewportSetConfig::kEnableOverlay));
            block.Write(int32_t(Viewport::k1x3x1));
            action.GetRenderTarget().Write(block);
            action.GetViewport().Write(block);
        };
    };
    const Bytes written = WriteDataFile(m_folder.Path("config.dat"), [&](cFile& file) { action.Write(file); });
    EXPECT_EQ(written, WriteDataFile(m_folder.Path("hand.dat"), writeByHand(3)));

    ViewportSetConfig* const read = ViewportSetConfig::New(&m_pool, nullptr);
    m_made.push_back(read);
    ASSERT_TRUE(RoundTrip(action, *read));
    EXPECT_EQ(read->GetAction(), ViewportSetConfig::kEnableOverlay);
    EXPECT_EQ(read->GetConfiguration(), Viewport::k1x3x1);
    EXPECT_EQ(read->GetRenderTarget().Get(), mirror);
    // An overlay's listing shows the target but not the viewport, so the viewport is compared
    // separately by its value.
    EXPECT_EQ(TextOf(*read), TextOf(action));
    EXPECT_EQ(read->GetViewport().Evaluate(), 2.0f);

    // The versions on either side of 3. The fields are the same as in the accepted block, so the
    // version number alone causes the refusal.
    for (const unsigned int version : {2u, 4u}) {
        const LogCapture log;
        ViewportSetConfig* const refused = ViewportSetConfig::New(&m_pool, nullptr);
        m_made.push_back(refused);
        EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("other.dat"), writeByHand(version),
            [&](cFile& file) { return refused->Read(file, &m_pool); }))
            << version;
    }
}

} // namespace
