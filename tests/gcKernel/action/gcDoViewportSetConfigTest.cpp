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

using A = gcDoViewportSetConfig;
using V = gcViewport;

class gcDoViewportSetConfigTest : public ScriptDataTest {
protected:
    gcDoViewportSetConfigTest() { EXPECT_TRUE(V::ConstructAll()); }
    ~gcDoViewportSetConfigTest() override
    {
        for (cBase* object : m_made) {
            delete object;
        }
        V::SetOverlay(cHandleT<eRenderTarget>());
        for (int i = 0; i < V::kNumViewports; ++i) {
            V::Get(i)->GetCamera().SetOrtho(false);
        }
        V::ResetAll();
    }

    // An action doing action; its viewport operand viewport when given.
    A& Action(int action, const float* viewport = nullptr)
    {
        A* const made = A::New(&m_pool, nullptr);
        m_made.push_back(made);
        made->SetAction(static_cast<A::gcSetConfig>(action));
        if (viewport != nullptr) {
            made->GetViewport() = gcValNumber::Make(&m_pool, *viewport);
        }
        return *made;
    }
    A& Layout(V::gcConfig config)
    {
        A& action = Action(A::kSetConfiguration);
        action.SetConfiguration(config);
        return action;
    }
    A& Overlay(eRenderTarget* target)
    {
        A& action = Action(A::kEnableOverlay);
        action.SetRenderTarget(cHandleT<eRenderTarget>(target));
        return action;
    }
    A& OnViewport(int action, float viewport) { return Action(action, &viewport); }

    std::vector<cBase*> m_made;
};

TEST_F(gcDoViewportSetConfigTest, SetConfigurationSwitchesToItsLayout)
{
    const struct {
        V::gcConfig config;
        int active;
    } cases[] = {{V::k2x1, 2}, {V::k1x2, 2}, {V::k2x2, 4}, {V::k1x3x1, 4}, {V::k1x1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Layout(c.config).Evaluate(), 1.0f);
        EXPECT_EQ(V::GetConfig(), c.config);
        EXPECT_EQ(V::GetNumActive(), c.active) << c.config;
        EXPECT_EQ(V::IsFullscreenMode(), c.active == 1) << c.config;
    }
}

TEST_F(gcDoViewportSetConfigTest, PopRestoresTheLayoutTheLastPushOrResetRemembered)
{
    A& push = Action(A::kPushFullscreen);
    A& pop = Action(A::kPopConfiguration);
    Layout(V::k2x2).Evaluate();
    EXPECT_EQ(push.Evaluate(), 1.0f);
    EXPECT_EQ(V::GetConfig(), V::k1x1);
    EXPECT_TRUE(V::IsFullscreenMode());
    EXPECT_EQ(pop.Evaluate(), 1.0f);
    EXPECT_EQ(V::GetConfig(), V::k2x2);
    EXPECT_FALSE(V::IsFullscreenMode());

    Layout(V::k2x1).Evaluate();
    push.Evaluate();
    push.Evaluate();
    pop.Evaluate();
    EXPECT_EQ(V::GetConfig(), V::k1x1) << "the second push remembered the first one's view";
    EXPECT_FALSE(V::IsFullscreenMode()) << "cleared whatever layout was restored";

    Layout(V::k1x3x1).Evaluate();
    V::ResetAll();
    Layout(V::k1x2).Evaluate();
    pop.Evaluate();
    EXPECT_EQ(V::GetConfig(), V::k1x3x1) << "without a push, the layout of before the reset";
}

TEST_F(gcDoViewportSetConfigTest, TheOverlayIsActiveExactlyWhileItsRenderTargetResolves)
{
    eRenderTarget* const mirror = MakeLive<eRenderTarget>("Mirror");
    const V& overlay = *V::Get(4);
    ASSERT_FALSE(overlay.IsActive());
    EXPECT_EQ(Overlay(mirror).Evaluate(), 1.0f);
    EXPECT_TRUE(overlay.IsActive());
    EXPECT_EQ(overlay.GetRenderTarget().Get(), mirror);
    Layout(V::k2x2).Evaluate();
    EXPECT_TRUE(overlay.IsActive()) << "layouts leave the fifth viewport alone";

    Overlay(nullptr).Evaluate();
    EXPECT_FALSE(overlay.IsActive());
    EXPECT_EQ(overlay.GetRenderTarget(), cHandle());

    eRenderTarget* const gone = eRenderTarget::New(&m_pool, nullptr);
    gone->SetGUID(cGUID(0x5C41u, 0x9999u));
    ASSERT_TRUE(cManager::Add(gone));
    A& stale = Overlay(gone);
    delete gone;
    stale.Evaluate();
    EXPECT_FALSE(overlay.IsActive()) << "a handle whose object went resolves to nothing";
}

TEST_F(gcDoViewportSetConfigTest, WorldDrawingAndProjectionChangeOnlyTheViewportNamed)
{
    struct Case {
        int action;
        float viewport;
        int changed; // -1: none
    };
    const Case cases[] = {
        {A::kDisable3D, 2.0f, 2}, {A::kDisable3D, 4.9f, 4}, {A::kDisable3D, 0.0f, 0}, {A::kDisable3D, 5.0f, -1},
        {A::kDisable3D, -1.0f, -1}, {A::kSetOrtho, 1.0f, 1}, {A::kSetOrtho, 4.0f, 4}, {A::kSetOrtho, 5.0f, -1},
        {A::kSetOrtho, -0.5f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OnViewport(c.action, c.viewport).Evaluate(), 1.0f);
        for (int i = 0; i < V::kNumViewports; ++i) {
            const V& viewport = *V::Get(i);
            const bool changed = i == c.changed;
            EXPECT_EQ(viewport.IsWorldDrawn(), !(changed && c.action == A::kDisable3D)) << c.viewport << " " << i;
            EXPECT_EQ(viewport.GetCamera().IsOrtho(), changed && c.action == A::kSetOrtho) << c.viewport << " " << i;
        }
        OnViewport(c.action == A::kDisable3D ? A::kEnable3D : A::kSetPerspective, c.viewport).Evaluate();
        for (int i = 0; i < V::kNumViewports; ++i) {
            EXPECT_TRUE(V::Get(i)->IsWorldDrawn());
            EXPECT_FALSE(V::Get(i)->GetCamera().IsOrtho());
        }
    }
    Layout(V::k2x2).Evaluate();
    EXPECT_EQ(Action(A::kNumSetConfigs).Evaluate(), 1.0f) << "an action outside the table does nothing";
    EXPECT_EQ(V::GetConfig(), V::k2x2);
}

TEST_F(gcDoViewportSetConfigTest, ChangingTheActionEmptiesWhatItNoLongerTakes)
{
    eRenderTarget* const mirror = MakeLive<eRenderTarget>("Mirror");
    A& action = Overlay(mirror);
    action.GetViewport() = gcValNumber::Make(&m_pool, 1.0f);
    const cPropertyDesc* const record = A::Properties()->FindProperty("Action");
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->SetValue(action, int32_t(A::kEnableOverlay)));
    record->NotifyChanged(action);
    EXPECT_EQ(action.GetRenderTarget().Get(), mirror);
    EXPECT_EQ(action.GetViewport().Get(), nullptr) << "the overlay takes no viewport";

    action.GetViewport() = gcValNumber::Make(&m_pool, 1.0f);
    ASSERT_TRUE(record->SetValue(action, int32_t(A::kSetOrtho)));
    record->NotifyChanged(action);
    EXPECT_EQ(action.GetRenderTarget(), cHandle());
    EXPECT_NE(action.GetViewport().Get(), nullptr);

    action.SetAction(A::kPushFullscreen);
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
        {"Configuration", "Viewport layout", cPropertyKind_Enum, {A::kSetConfiguration}},
        {"Render Target", "", cPropertyKind(51), {A::kEnableOverlay}},
        {"Viewport", "", cPropertyKind(107), {A::kEnable3D, A::kDisable3D, A::kSetOrtho, A::kSetPerspective}},
    };
    const cPropertyGroup* const group = A::Properties();
    EXPECT_STREQ(group->GetName(), "General");
    EXPECT_EQ(group->GetParent(), gcAction::Properties());
    const cPropertyDesc* record = group->GetFirst();
    A& action = Action(A::kSetConfiguration);
    for (const auto& r : records) {
        ASSERT_NE(record, nullptr) << r.name;
        EXPECT_STREQ(record->GetName(), r.name);
        EXPECT_STREQ(record->GetDescription(), r.description) << r.name;
        EXPECT_EQ(record->GetKind(), r.kind) << r.name;
        for (int a = 0; a < A::kNumSetConfigs; ++a) {
            action.SetAction(static_cast<A::gcSetConfig>(a));
            const bool shown = r.shownFor.empty() || std::find(r.shownFor.begin(), r.shownFor.end(), a) != r.shownFor.end();
            EXPECT_EQ(record->IsApplicable(action), shown) << r.name << " for action " << a;
        }
        record = record->GetNext();
    }
    EXPECT_EQ(record, nullptr);
    EXPECT_STREQ(A::Properties()->FindProperty("Action")->GetEnum()->GetName(), "Set Configuration");
    EXPECT_STREQ(A::Properties()->FindProperty("Configuration")->GetEnum()->GetName(), "Viewport Config");
    EXPECT_STREQ(cGetEnum(A::kEnableOverlay)->Find(A::kEnableOverlay)->GetDescription(),
        "Sets the render target for the extra overlay viewport");
}

TEST_F(gcDoViewportSetConfigTest, ListsTheActionWithTheOperandItTakes)
{
    eRenderTarget* const mirror = MakeLive<eRenderTarget>("Mirror");
    const struct {
        int action;
        std::string text;
    } cases[] = {
        {A::kSetConfiguration, "ViewportSetConfiguration( 2 x 2 )"},
        {A::kPushFullscreen, "ViewportPushFullscreen( 2 x 2 )"},
        {A::kPopConfiguration, "ViewportPopConfiguration( 2 x 2 )"},
        {A::kEnableOverlay, "ViewportEnableOverlay( Mirror )"},
        {A::kEnable3D, "ViewportEnable3D( 3.000 )"},
        {A::kDisable3D, "ViewportDisable3D( 3.000 )"},
        {A::kSetOrtho, "ViewportSetOrtho( 3.000 )"},
        {A::kSetPerspective, "ViewportSetPrespective( 3.000 )"},
        {A::kNumSetConfigs, "??" "?(  )"},
    };
    for (const auto& c : cases) {
        A& action = OnViewport(c.action, 3.0f);
        action.SetConfiguration(V::k2x2);
        action.SetRenderTarget(cHandleT<eRenderTarget>(mirror));
        EXPECT_EQ(TextOf(action), c.text);
    }
    EXPECT_EQ(TextOf(Overlay(nullptr)), "ViewportEnableOverlay( <none> )");
    EXPECT_EQ(TextOf(Action(A::kSetPerspective)), "ViewportSetPrespective( 0 )");
    EXPECT_EQ(TextOf(Layout(static_cast<V::gcConfig>(9))), "ViewportSetConfiguration( ??? )");
}

TEST_F(gcDoViewportSetConfigTest, CopiesDeeplyAndVisitsTheRenderTargetThenTheViewport)
{
    eRenderTarget* const mirror = MakeLive<eRenderTarget>("Mirror");
    A& action = Overlay(mirror);
    action.SetConfiguration(V::k1x2);
    gcValVariable* const variable = gcValVariable::New(&m_pool, nullptr);
    variable->SetData(tScriptData::Get().variable);
    action.GetViewport() = variable;
    action.CommentOut(true);

    A* const copy = static_cast<A*>(action.Copy(&m_pool, nullptr));
    m_made.push_back(copy);
    EXPECT_EQ(copy->GetAction(), A::kEnableOverlay);
    EXPECT_EQ(copy->GetConfiguration(), V::k1x2);
    EXPECT_EQ(copy->GetRenderTarget().Get(), mirror);
    ASSERT_NE(copy->GetViewport().Get(), nullptr);
    EXPECT_NE(copy->GetViewport().Get(), variable);
    EXPECT_EQ(copy->GetViewport().Get()->GetOwner(), copy);
    EXPECT_TRUE(copy->IsCommented());

    std::vector<cBase*> visited;
    action.VisitReferences(0, nullptr, [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    }, &visited, 0);
    EXPECT_EQ(visited, (std::vector<cBase*> {&action, mirror, variable, tScriptData::Get().variable}));
}

TEST_F(gcDoViewportSetConfigTest, StoresItsFieldsInOrderAndReadsOnlyVersionThree)
{
    eRenderTarget* const mirror = MakeLive<eRenderTarget>("Mirror");
    A& action = Overlay(mirror);
    action.SetConfiguration(V::k1x3x1);
    action.GetViewport() = gcValNumber::Make(&m_pool, 2.0f);
    const auto writeByHand = [&](unsigned int version) {
        return [&action, version](cFile& file) {
            cWriteBlock block(file, version);
            action.gcAction::Write(file);
            block.Write(int32_t(A::kEnableOverlay));
            block.Write(int32_t(V::k1x3x1));
            action.GetRenderTarget().Write(block);
            action.GetViewport().Write(block);
        };
    };
    const Bytes written = WriteDataFile(m_folder.Path("config.dat"), [&](cFile& file) { action.Write(file); });
    EXPECT_EQ(written, WriteDataFile(m_folder.Path("hand.dat"), writeByHand(3)));

    A* const read = A::New(&m_pool, nullptr);
    m_made.push_back(read);
    ASSERT_TRUE(RoundTrip(action, *read));
    EXPECT_EQ(read->GetAction(), A::kEnableOverlay);
    EXPECT_EQ(read->GetConfiguration(), V::k1x3x1);
    EXPECT_EQ(read->GetRenderTarget().Get(), mirror);
    EXPECT_EQ(TextOf(*read), TextOf(action));
    EXPECT_EQ(read->GetViewport().Evaluate(), 2.0f);

    for (const unsigned int version : {2u, 4u}) {
        const LogCapture log;
        A* const refused = A::New(&m_pool, nullptr);
        m_made.push_back(refused);
        EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("other.dat"), writeByHand(version),
            [&](cFile& file) { return refused->Read(file, &m_pool); }))
            << version;
    }
}

} // namespace
