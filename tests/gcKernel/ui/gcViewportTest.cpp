// The viewports: the rectangles, active flags and engine-camera viewports each layout gives,
// when shadows are drawn, the reset of all of them, leaving and entering full-screen mode,
// which cameras and interfaces the frame update reaches, and the viewport's type record,
// names, copy and stored block.

#include "entity/EntityTestSupport.h"

#include "gcKernel/net/gcNetState.h"
#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/ui/gcViewport.h"

#include "support/DataFileTestSupport.h"

#include "eRuntime/input/eInputMouse.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/text/cName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Returns the name that GetName writes into the buffer. The buffer starts as "?", so an object
// that wrote nothing would compare as "?" and not as stray memory.
std::string NameOf(const cBase& object)
{
    char name[cName::kTextSize] = "?";
    object.GetName(name);
    return name;
}

// Masks one bit out of the engine camera's flags and turns it into a bool, so the frame update
// test can compare it directly with its table of updated viewports.
bool IsCut(const gcViewport& viewport)
{
    return (viewport.GetCamera().GetEngineCamera().GetFlags() & eCamera::kCameraFlag_Cut) != 0;
}

// The five viewports built and reset on a back buffer of a size each test picks; the back
// buffer, the network state, the render flags and the mouse as they were afterwards.
class gcViewportTest : public testing::Test {
protected:
    // The back buffer size is set before the viewports are built, so their first layout is worked
    // out from 1280x720. A failed ASSERT here makes gtest skip the test body, which matters
    // because the bodies dereference the viewports without checking them.
    void SetUp() override
    {
        UseBackBuffer(1280, 720);
        ASSERT_TRUE(gcViewport::ConstructAll());
    }

    // The order matters. The network state and the buffer size go back first, because the layout
    // that ResetAll returns to is worked out from them.
    void TearDown() override
    {
        g_NetState = m_savedNetState;
        eInputMouse::s_state = m_savedMouse;
        eVideoPlatform::s_nBufferWidth = m_savedWidth;
        eVideoPlatform::s_nBufferHeight = m_savedHeight;
        gcViewport::ResetAll();
        // Restored after ResetAll, because choosing a layout switches the shadow bit and would
        // otherwise change the value just put back.
        eCamera::s_nRenderFlags = m_savedRenderFlags;
    }

    // Writes the two sizes and nothing else. The rectangles follow at the next SetConfig, so a
    // test must call this before it chooses the layout it wants to measure.
    static void UseBackBuffer(int width, int height)
    {
        eVideoPlatform::s_nBufferWidth = width;
        eVideoPlatform::s_nBufferHeight = height;
    }

    // The index must be from 0 to kNumViewports - 1 and ConstructAll must have succeeded. Get
    // gives null otherwise, and this helper dereferences it unchecked.
    static gcViewport& Viewport(int index) { return *gcViewport::Get(index); }

    // These initialisers run when gtest constructs the fixture, which is before SetUp, so they
    // hold the values from before the test changed anything. Moving the saving into SetUp after
    // UseBackBuffer would save the test's own sizes.
    const uint32_t m_savedNetState = g_NetState;
    const uint32_t m_savedRenderFlags = eCamera::s_nRenderFlags;
    const eInputMouse::eInputState m_savedMouse = eInputMouse::s_state;
    const int m_savedWidth = eVideoPlatform::s_nBufferWidth;
    const int m_savedHeight = eVideoPlatform::s_nBufferHeight;
};

} // namespace

// The console action lays the screen out again after a resolution change, which may come
// before the game frame built the viewports.
TEST(gcViewportBeforeConstructionTest, LayoutsChangeOnlyTheLayoutState)
{
    // Viewports stay built for the rest of the process, as the fixture resets them but does not
    // destroy them. The state this test needs therefore exists only until the first fixture test
    // has run, and a later run is skipped, not failed.
    if (gcViewport::Get(0) != nullptr) {
        GTEST_SKIP() << "an earlier test of this process built the viewports";
    }
    const int savedWidth = eVideoPlatform::s_nBufferWidth;
    const int savedHeight = eVideoPlatform::s_nBufferHeight;
    eVideoPlatform::s_nBufferWidth = 640;
    eVideoPlatform::s_nBufferHeight = 480;
    // With no viewport to update, the layout table must still be filled: half of 640x480 is
    // 320x240, so the fourth rectangle starts at (320, 240).
    gcViewport::SetConfig(gcViewport::k2x2);
    EXPECT_EQ(gcViewport::GetNumActive(), 4);
    EXPECT_EQ(gcViewport::GetLayoutRect(3), eViewport(320, 240, 320, 240));
    gcViewport::EnterFullscreenMode();
    // The time step is not zero, because an update with zero time reaches no viewport even when
    // they exist and would prove nothing here.
    gcViewport::UpdateAll(10);
    gcViewport::LeaveFullscreenMode();
    EXPECT_EQ(gcViewport::GetConfig(), gcViewport::k2x2);
    // None of the calls above may build the viewports as a side effect.
    EXPECT_EQ(gcViewport::Get(0), nullptr);
    // This test has no fixture to clean up after it, so it puts the layout and the buffer size
    // back by hand.
    gcViewport::SetConfig(gcViewport::k1x1);
    eVideoPlatform::s_nBufferWidth = savedWidth;
    eVideoPlatform::s_nBufferHeight = savedHeight;
}

// For each layout and screen size, checks that the layout table, the engine cameras and the active
// flags agree, and that the fifth viewport, which belongs to no layout, is left alone.
TEST_F(gcViewportTest, EachLayoutCoversTheScreenWithItsActiveViewports)
{
    struct Case {
        // A plain integer and not the enum, so that the table can also hold 5 and -1, which name
        // no layout.
        int32_t config;
        int width;
        int height;
        int numActive;
        eViewport rects[gcViewport::kNumLayoutViewports];
    };
    // Sizes are cut to whole pixels. In two columns 1281 gives 640 + 640, and the odd pixel stays
    // uncovered. With the stacked column, 1280 / 3 = 426 is its width and the left viewport takes
    // the rest, 1280 - 426 = 854. In the two-way splits the inactive third and fourth repeat the
    // first two rectangles. An unknown layout activates nothing.
    const Case cases[] = {
        {gcViewport::k1x1, 1280, 720, 1, {{0, 0, 1280, 720}, {0, 0, 1280, 720}, {0, 0, 1280, 720}, {0, 0, 1280, 720}}},
        {gcViewport::k2x1, 1280, 720, 2, {{0, 0, 1280, 360}, {0, 360, 1280, 360}, {0, 0, 1280, 360}, {0, 360, 1280, 360}}},
        {gcViewport::k1x2, 1281, 721, 2, {{0, 0, 640, 721}, {640, 0, 640, 721}, {0, 0, 640, 721}, {640, 0, 640, 721}}},
        {gcViewport::k2x2, 1281, 721, 4, {{0, 0, 640, 360}, {640, 0, 640, 360}, {0, 360, 640, 360}, {640, 360, 640, 360}}},
        {gcViewport::k1x3x1, 1280, 720, 4,
            {{0, 0, 854, 720}, {854, 0, 426, 240}, {854, 240, 426, 240}, {854, 480, 426, 240}}},
        {gcViewport::k1x3x1, 1920, 1080, 4,
            {{0, 0, 1280, 1080}, {1280, 0, 640, 360}, {1280, 360, 640, 360}, {1280, 720, 640, 360}}},
        // The last of the column takes what the cut thirds leave: 100 = 33 + 33 + 34.
        {gcViewport::k1x3x1, 100, 100, 4, {{0, 0, 67, 100}, {67, 0, 33, 33}, {67, 33, 33, 33}, {67, 66, 33, 34}}},
        {5, 1280, 720, 0, {}},
        {-1, 1280, 720, 0, {}},
    };
    // A rectangle that no row of the table produces, so finding it again on the fifth camera
    // proves that no layout wrote there.
    const eViewport marker(1, 2, 3, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.config << " on " << c.width << "x" << c.height);
        // Starting with four active viewports shows that a smaller layout switches the surplus
        // ones off. From one full screen, flags that were never cleared would go unnoticed.
        gcViewport::SetConfig(gcViewport::k2x2); // every layout viewport active before
        Viewport(4).GetCamera().GetEngineCamera().SetViewport(&marker, false);
        UseBackBuffer(c.width, c.height);
        gcViewport::SetConfig(static_cast<gcViewport::gcConfig>(c.config));
        EXPECT_EQ(gcViewport::GetConfig(), c.config);
        EXPECT_EQ(gcViewport::GetNumActive(), c.numActive);
        // Full-screen mode means at most one active viewport, so the unknown layouts with none
        // count as full-screen too.
        EXPECT_EQ(gcViewport::IsFullscreenMode(), c.numActive <= 1);
        for (int i = 0; i < gcViewport::kNumLayoutViewports; ++i) {
            EXPECT_EQ(gcViewport::GetLayoutRect(i), c.rects[i]) << "viewport " << i;
            // The engine camera gets its rectangle even when its viewport is inactive.
            EXPECT_EQ(Viewport(i).GetCamera().GetEngineCamera().GetViewport(), c.rects[i]) << "viewport " << i;
            // The active viewports are the first ones in order, without gaps: with two active, 0
            // and 1 are on and 2 and 3 are off.
            EXPECT_EQ(Viewport(i).IsActive(), i < c.numActive) << "viewport " << i;
        }
        EXPECT_FALSE(Viewport(4).IsActive());
        EXPECT_EQ(Viewport(4).GetCamera().GetEngineCamera().GetViewport(), marker);
    }
}

// Shadows need both a full-screen layout and a game that is not networked. The unknown layout 7
// behaves like the single one, because it counts as full-screen.
TEST_F(gcViewportTest, ShadowsAreDrawnOnlyOnOneFullScreenOutsideNetworkGames)
{
    struct Case {
        int32_t config;
        bool networked;
        bool shadows;
    };
    const Case cases[] = {
        {gcViewport::k1x1, false, true},
        {gcViewport::k1x1, true, false},
        {7, false, true},
        {7, true, false},
        {gcViewport::k2x1, false, false},
        {gcViewport::k1x2, false, false},
        {gcViewport::k2x2, false, false},
        {gcViewport::k1x3x1, false, false},
        {gcViewport::k2x2, true, false},
    };
    for (const Case& c : cases) {
        // Each row runs with the shadow bit clear and with it set, so the result must come from
        // SetConfig and cannot be a bit that was merely left as it was.
        for (const bool shadowsBefore : {false, true}) {
            SCOPED_TRACE(testing::Message() << "layout " << c.config << " networked " << c.networked << " before "
                                            << shadowsBefore);
            // Set before SetConfig, which is the call that reads the network state and decides on
            // the shadows.
            g_NetState = c.networked ? kNetState_Networked | kNetState_Client : 0;
            eCamera::s_nRenderFlags = shadowsBefore ? 0xFFFFu : 0xFFFFu & ~eCamera::kRender_Shadow;
            gcViewport::SetConfig(static_cast<gcViewport::gcConfig>(c.config));
            EXPECT_EQ((eCamera::s_nRenderFlags & eCamera::kRender_Shadow) != 0, c.shadows);
            // Forcing the shadow bit on in the result takes it out of the comparison. What remains
            // equals 0xFFFF only if the other bits are unchanged.
            EXPECT_EQ(eCamera::s_nRenderFlags | eCamera::kRender_Shadow, 0xFFFFu) << "other flags kept";
        }
    }
}

TEST_F(gcViewportTest, ResetAllStartsOverOnOneFullScreen)
{
    eConfigBase config(nullptr); // the configuration the cameras read from now on
    // The field of view springs are expected to start at this 60, which shows that the reset reads
    // the configuration.
    ASSERT_TRUE(config.GetProperties()->FindProperty("Horizontal FOV Initial")->SetValue(config, 60.0f));
    gcViewport::SetConfig(gcViewport::k2x2);
    *gcViewport::Get(4) = *gcViewport::Get(0); // the copy makes the fifth active
    ASSERT_TRUE(Viewport(4).IsActive());
    // Sets both flags of the five viewports to the opposite of what the reset must give, so a
    // viewport that the reset passed over would fail below.
    for (int i = 0; i < gcViewport::kNumViewports; ++i) {
        Viewport(i).SetWorldDrawn(false);
        Viewport(i).GetCamera().SetPaused(true);
    }

    gcViewport::ResetAll();

    EXPECT_EQ(gcViewport::GetConfig(), gcViewport::k1x1);
    // The layout that the reset replaced is kept as the saved one, just as when full-screen mode
    // is entered.
    EXPECT_EQ(gcViewport::GetSavedConfig(), gcViewport::k2x2);
    EXPECT_TRUE(gcViewport::IsFullscreenMode());
    EXPECT_EQ(gcViewport::GetNumActive(), 1);
    for (int i = 0; i < gcViewport::kNumViewports; ++i) {
        SCOPED_TRACE(testing::Message() << "viewport " << i);
        const gcViewport& viewport = Viewport(i);
        const gcCamera& camera = viewport.GetCamera();
        EXPECT_EQ(viewport.IsActive(), i == 0);
        EXPECT_TRUE(viewport.IsWorldDrawn());
        EXPECT_FALSE(camera.IsPaused());
        // A fatal check, because GetMode(0) is read next and needs a mode to exist.
        ASSERT_EQ(camera.GetModeCount(), 1);
        EXPECT_EQ(camera.GetMode(0).type, kCameraMode_LookFromPoint);
        EXPECT_EQ(camera.GetMode(0).baseHPR.heading, 0.0f);
        // Each camera's fog is compared with the far distance of its own engine camera. Near and
        // far fog both start there.
        const float farDistance = camera.GetEngineCamera().GetFar();
        const struct {
            const char* name;
            const gcCameraSpring& spring;
            float start;
        } springs[] = {
            {"field of view", camera.GetFOV(), 60.0f},
            {"zoom", camera.GetOrthoZoom(), 1.0f},
            {"fog near", camera.GetFogNear(), farDistance},
            {"fog far", camera.GetFogFar(), farDistance},
            {"weather", camera.GetWeather(), 0.0f},
        };
        // A spring whose current value equals its desired one and whose velocity is zero is at
        // rest, so the camera does not drift after a reset.
        for (const auto& s : springs) {
            EXPECT_EQ(s.spring.current, s.start) << s.name;
            EXPECT_EQ(s.spring.desired, s.start) << s.name;
            EXPECT_EQ(s.spring.velocity, 0.0f) << s.name;
            EXPECT_EQ(s.spring.acceleration, 0.5f) << s.name;
            EXPECT_EQ(s.spring.deceleration, 0.85f) << s.name;
        }
        EXPECT_EQ(camera.GetFogColor().desired, mVec3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(camera.GetFogColor().acceleration, 0.5f);
        EXPECT_EQ(camera.GetFogColor().deceleration, 0.85f);
    }
    // The full-screen interface is shared and belongs to none of the five viewports, so the loop
    // above does not cover its faders.
    EXPECT_FALSE(gcUI::s_fullscreenUI.GetFader(gcUI::kLetterboxFader).IsFading());
    EXPECT_EQ(gcUI::s_fullscreenUI.GetFader(gcUI::kFullscreenFader).GetOpacity(), 0.0f);
}

// Entering full-screen mode remembers the layout in force and leaving restores it, along with the
// active flags and the engine cameras' rectangles.
TEST_F(gcViewportTest, LeavingFullScreenReturnsToTheLayoutItInterrupted)
{
    gcViewport::SetConfig(gcViewport::k1x3x1);
    gcViewport::EnterFullscreenMode();
    EXPECT_EQ(gcViewport::GetConfig(), gcViewport::k1x1);
    EXPECT_TRUE(gcViewport::IsFullscreenMode());
    EXPECT_FALSE(Viewport(1).IsActive());

    gcViewport::LeaveFullscreenMode();
    EXPECT_EQ(gcViewport::GetConfig(), gcViewport::k1x3x1);
    EXPECT_FALSE(gcViewport::IsFullscreenMode());
    EXPECT_EQ(gcViewport::GetNumActive(), 4);
    EXPECT_TRUE(Viewport(3).IsActive());
    // The last viewport of the column is back in place: x = 1280 - 426 = 854 and y = 2 * 240 =
    // 480. While full-screen mode lasted, its rectangle was the whole screen.
    EXPECT_EQ(Viewport(3).GetCamera().GetEngineCamera().GetViewport(), eViewport(854, 480, 426, 240));
}

// After ResetAll every engine camera holds the cut of its reset, which its update ends; an
// interface that updates finds the mouse.
TEST_F(gcViewportTest, TheFrameUpdateReachesOnlyActiveViewports)
{
    struct Case {
        gcViewport::gcConfig config;
        int dt;
        // One entry for each of the five viewports, expected of both the camera and its interface.
        std::vector<bool> updated;
    };
    const Case cases[] = {
        {gcViewport::k1x1, 10, {true, false, false, false, false}},
        {gcViewport::k2x1, 10, {true, true, false, false, false}},
        {gcViewport::k2x2, 10, {true, true, true, true, false}},
        {gcViewport::k2x2, 0, {false, false, false, false, false}},
    };
    // A dragging mouse counts as unavailable, so an interface that did update would look as if it
    // had not.
    eInputMouse::s_state.dragging = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.config << " dt " << c.dt);
        eInputMouse::s_state.present = false; // every interface that updates loses its pointer
        // Four active viewports let the next update take the pointer from their interfaces. The
        // time step must not be zero, or nothing would update.
        gcViewport::SetConfig(gcViewport::k2x2);
        gcViewport::UpdateAll(1);
        // Must come after the preparing update, since that update ends the cuts. The reset cuts
        // the cameras again, so a cut that is gone at the end was ended by the measured update.
        gcViewport::ResetAll();
        gcViewport::SetConfig(c.config);
        // The mouse returns only once the preparation is over, so an interface can find it in no
        // update but the measured one.
        eInputMouse::s_state.present = true;
        gcViewport::UpdateAll(c.dt);
        for (int i = 0; i < gcViewport::kNumViewports; ++i) {
            EXPECT_EQ(!IsCut(Viewport(i)), c.updated[i]) << "camera " << i;
            EXPECT_EQ(Viewport(i).GetCamera().GetUI().IsMouseAvailable(), c.updated[i]) << "interface " << i;
        }
    }
}

// The full-screen interface finds the mouse when it updates while the mouse is present and not
// dragging. With the first camera paused it does not update, so it keeps the unavailable state
// that the preparing update gave it.
TEST_F(gcViewportTest, TheFullScreenInterfaceWaitsWhileTheFirstCameraIsPaused)
{
    struct Case {
        bool paused;
        bool mousePresent;
        bool dragging;
        bool available;
    };
    const Case cases[] = {
        {false, true, false, true},
        {false, true, true, false},
        {false, false, false, false},
        {true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "paused " << c.paused << " mouse " << c.mousePresent << " dragging "
                                        << c.dragging);
        eInputMouse::s_state.present = false;
        gcViewport::UpdateAll(1); // the full-screen interface without a pointer
        ASSERT_FALSE(gcUI::s_fullscreenUI.IsMouseAvailable());
        // Paused only after the preparing update, which has to reach the interface to take its
        // pointer away.
        Viewport(0).GetCamera().SetPaused(c.paused);
        eInputMouse::s_state.present = c.mousePresent;
        eInputMouse::s_state.dragging = c.dragging;
        gcViewport::UpdateAll(1);
        EXPECT_EQ(gcUI::s_fullscreenUI.IsMouseAvailable(), c.available);
        // Without this, the next row's preparing update would not reach the full-screen interface,
        // and its ASSERT would test an old state.
        Viewport(0).GetCamera().SetPaused(false);
    }
}

TEST_F(gcViewportTest, ClosingAllDialogsEmptiesEveryViewportsInterfaceAndTheFullScreen)
{
    // The pool must outlive the dialogs made from it. They are deleted at the end of the test
    // body, before it goes.
    cDynamicMemPool pool {"dialogs", 1u << 20, 0};
    std::vector<gcUIDialog*> dialogs;
    // The full-screen interface comes first, so entry 0 is that one and entry i + 1 belongs to
    // viewport i. The dialogs are stored in the same order.
    std::vector<gcUI*> interfaces {&gcUI::s_fullscreenUI};
    for (int i = 0; i < gcViewport::kNumViewports; ++i) {
        interfaces.push_back(&Viewport(i).GetCamera().GetUI());
    }
    for (gcUI* ui : interfaces) {
        dialogs.push_back(gcUIDialog::New(&pool, nullptr));
        // OpenDialog hands back the dialog it opened. A different result would leave nothing to
        // close and make the rest of the test meaningless.
        ASSERT_EQ(ui->OpenDialog(dialogs.back(), nullptr, {}, {}, 0, 0, 0), dialogs.back());
    }
    gcViewport::CloseAllDialogs();
    for (size_t i = 0; i < dialogs.size(); ++i) {
        EXPECT_EQ(interfaces[i]->GetTopIndex(), -1) << i;
        // Closing detaches a dialog but does not delete it, so the test still owns each one, can
        // ask it for its interface and must delete it.
        EXPECT_EQ(dialogs[i]->GetUI(), nullptr) << i;
        delete dialogs[i];
    }
}

TEST_F(gcViewportTest, ViewportsAreNamedByTheirPlace)
{
    // Names count from one and indices from zero, so index 0 is "Viewport1".
    const char* const names[gcViewport::kNumViewports] = {"Viewport1", "Viewport2", "Viewport3", "Viewport4",
                                                          "Viewport5"};
    for (int i = 0; i < gcViewport::kNumViewports; ++i) {
        EXPECT_EQ(NameOf(Viewport(i)), names[i]);
        EXPECT_EQ(Viewport(i).GetIndex(), i);
    }
    // A viewport that is not one of the five gets the number 0, which none of them uses.
    const gcViewport other(nullptr);
    EXPECT_EQ(NameOf(other), "Viewport0");
    // The nearest index below the range, the nearest above it and one far outside must each give
    // null.
    for (const int outside : {-1, gcViewport::kNumViewports, 1 << 30}) {
        EXPECT_EQ(gcViewport::Get(outside), nullptr) << outside;
    }
}

TEST_F(gcViewportTest, TypeRecordsAndTheLayoutTable)
{
    struct Case {
        unsigned int id;
        const char* name;
        const char* friendlyName;
    };
    // Looks the types up by their numeric ids and checks that each record is the expected one,
    // derives directly from cBase and can be instantiated.
    for (const Case& c : {Case {238, "gcViewport", "Viewport"}, Case {237, "gcUI", "UI"}}) {
        const cType* const type = cType::GetTypeFromId(c.id);
        ASSERT_NE(type, nullptr) << c.name;
        EXPECT_STREQ(type->GetName(), c.name);
        EXPECT_STREQ(type->GetFriendlyName(), c.friendlyName);
        EXPECT_EQ(type->GetParentType(), cBase::Type()) << c.name;
        EXPECT_FALSE(type->IsAbstract()) << c.name;
    }

    // The argument's value does not matter. Its type selects which enum table comes back.
    const cEnum* const table = cGetEnum(gcViewport::gcConfig {});
    EXPECT_STREQ(table->GetName(), "Viewport Config");
    std::vector<std::string> names;
    for (const cEnum::cEntry* entry = table->GetFirst(); entry != nullptr; entry = entry->GetNext()) {
        // The count of names so far is the value expected next, so entries must run 0, 1, 2 and so
        // on without gaps. With five entries, 5 is the first value outside the table, as the
        // layout test assumes.
        EXPECT_EQ(entry->GetValue(), static_cast<int32_t>(names.size()));
        names.push_back(entry->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string> {"1 x 1", "2 x 1", "1 x 2", "2 x 2", "1 x ( 3 x 1 )"}));
}

// A viewport made by its type's factory owns its interface and copies its two flags.
TEST_F(gcViewportTest, FactoryMadeViewportsCopyTheirFlags)
{
    cDynamicMemPool pool("gcViewportTest", 1u << 20, 0);
    gcViewport::SetConfig(gcViewport::k2x1);
    // Viewport 1 is now active with its world not drawn, the opposite of a fresh viewport in both
    // flags, so a copy that kept its defaults would be noticed.
    Viewport(1).SetWorldDrawn(false);
    cBase* const made = gcViewport::Type()->New(&pool, nullptr);
    ASSERT_NE(made, nullptr);
    const auto* const viewport = static_cast<const gcViewport*>(made);
    EXPECT_EQ(viewport->GetCamera().GetUI().GetOwner(), made);
    EXPECT_FALSE(viewport->IsActive());
    EXPECT_TRUE(viewport->IsWorldDrawn());
    cBase* const copy = Viewport(1).Copy(&pool, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(static_cast<const gcViewport*>(copy)->IsActive());
    EXPECT_FALSE(static_cast<const gcViewport*>(copy)->IsWorldDrawn());
    // The interface inside the copy must point back to the copy. Taking over the source's owner
    // would tie it to another viewport.
    EXPECT_EQ(static_cast<const gcViewport*>(copy)->GetCamera().GetUI().GetOwner(), copy);
    // Both objects are deleted while the pool they were made from still exists.
    delete copy;
    delete made;
}

TEST_F(gcViewportTest, StoredBlocksOfVersionOneOnly)
{
    TemporaryDataFolder folder;
    LogCapture log;
    gcViewport viewport(nullptr);
    gcUI ui(nullptr);
    // The viewport and the interface follow the same rule, so both go through one loop by way of
    // their common base.
    for (cBase* object : {static_cast<cBase*>(&viewport), static_cast<cBase*>(&ui)}) {
        SCOPED_TRACE(object->GetType()->GetName());
        // The object's own Write and Read must agree, which shows that the refusals below are not
        // a general failure to read.
        EXPECT_TRUE(WriteThenReadInOuterBlock(
            folder.Path("own.dat"), [&](cFile& file) { object->Write(file); },
            [&](cFile& file) { return object->Read(file, nullptr); }));
        // The versions on either side of the accepted one.
        for (const unsigned int version : {0u, 2u}) {
            EXPECT_FALSE(WriteThenReadInOuterBlock(
                folder.Path("other.dat"),
                [&](cFile& file) {
                    cWriteBlock block(file, version);
                    block.Write(int32_t {77});
                },
                [&](cFile& file) { return object->Read(file, nullptr); }))
                << "version " << version;
        }
    }
}

// The viewports' cameras that follow an entity: the first active one, in order, whose top
// mode follows it; gcEntity::SnapTo cuts that camera.
TEST_F(gcViewportTest, AnEntityIsFollowedByTheFirstActiveCameraWhoseTopModeFollowsIt)
{
    tEntityScope scope;
    gcEntityTemplate* const heroTemplate = scope.MakeTemplate("Hero", 0);
    gcEntity* const hero = scope.MakeEntity(heroTemplate, "Hero");
    gcEntity* const other = scope.MakeEntity(heroTemplate, "Other");
    gcViewport::SetConfig(gcViewport::k2x2);
    // Pushes a mode with one second as its time, onto the camera of the given viewport. The steps
    // below rely on that second.
    const auto push = [](int viewport, gcCameraModeType type, gcEntity* target) {
        Viewport(viewport).GetCamera().PushMode(type, cTimeValue::FromSeconds(1.0f), target);
    };
    EXPECT_EQ(gcViewport::FindCameraFollowing(hero), nullptr);
    push(0, kCameraMode_LookFromEntityNode, hero); // looks at it, does not follow
    push(4, kCameraMode_FollowEntity, hero); // the fifth is not active
    push(1, kCameraMode_FollowEntity, other);
    // A following mode without a target makes sure that looking for null does not match it.
    push(3, kCameraMode_FollowEntity, nullptr);
    EXPECT_EQ(gcViewport::FindCameraFollowing(hero), nullptr);
    EXPECT_EQ(gcViewport::FindCameraFollowing(nullptr), nullptr) << "a mode without target follows nobody";

    // Only the top mode counts: this one covers the mode without target pushed on the same camera
    // just before.
    push(3, kCameraMode_EntityRelative, hero);
    EXPECT_EQ(gcViewport::FindCameraFollowing(hero), &Viewport(3));
    push(2, kCameraMode_FollowEntityWithAvoidance, hero);
    EXPECT_EQ(gcViewport::FindCameraFollowing(hero), &Viewport(2)) << "the first in order";
    EXPECT_EQ(gcViewport::FindCameraFollowing(other), &Viewport(1));

    gcCamera& camera = Viewport(2).GetCamera();
    // The full second ends the change to the new mode and drops the one below, leaving one. The
    // next push makes two, a tenth of a second is too short to drop either, and the last push
    // makes the three asserted below.
    camera.Update(cTimeValue::FromSeconds(1.0f));
    push(2, kCameraMode_LookFromPoint, nullptr);
    camera.Update(cTimeValue::FromSeconds(0.1f));
    push(2, kCameraMode_FollowEntity, hero);
    ASSERT_EQ(camera.GetModeCount(), 3);
    // Viewport 3 follows the hero as well, but viewport 2 comes first in order now that a
    // following mode is on top of it again, so its camera is the one cut.
    hero->SnapTo(mOCS::Identity(), true);
    EXPECT_EQ(camera.GetModeCount(), 1) << "the snap collapsed the stack to its top mode";
    EXPECT_EQ(camera.GetMode(0).type, kCameraMode_FollowEntity);
}
