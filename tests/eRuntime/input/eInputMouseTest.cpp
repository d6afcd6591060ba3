/*
 * Drives the mouse module through a fake SDL mouse and a real SDL window, then reads back
 * position, motion, button records, trapping and dragging. Most tests follow one path: change
 * FakeMouse::s_mouse or push an SDL event, run Frame() so that the module takes it in, then check
 * what M reports or what was asked of the fake. The trap, the drag and the window pointer are
 * static state shared by all tests, so a test that changes them has to put them back.
 */
#include "eRuntime/input/eInputMouse.h"

#include "eRuntime/view/eRect.h"

#include "InputTestSupport.h"
#include "support/EnumTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using M = eInputMouse;

// Input on a 640×360 game window (half the 1280×720 virtual screen) that has the mouse.
class eInputMouseTest : public InputTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        m_window = SDL_CreateWindow("mouse", 0, 0, 640, 360, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(m_window, nullptr) << SDL_GetError();
        m_savedWindow = eVideoPlatform::s_pSDLWindow;
        // The module finds its window through this static, so the test window stands in for
        // whatever was there until TearDown.
        eVideoPlatform::s_pSDLWindow = m_window;
        InputTest::SetUp();
        FakeMouse::s_mouse.focus = m_window;
        FakeMouse::s_mouse.x = 320;
        FakeMouse::s_mouse.y = 180;
        // Takes in the focus and the centre position, virtual (0, 0), so that a test's own first
        // frame starts from a mouse already inside the window.
        Frame();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the base class finishes while the window still exists, and the
        // static pointer is put back before the window it names is destroyed.
        InputTest::TearDown();
        eVideoPlatform::s_pSDLWindow = m_savedWindow;
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static void Push(const SDL_Event& event)
    {
        // SDL_PushEvent takes a non-const pointer, hence the copy. It returns 1 only when the
        // event was queued; 0 means an event filter dropped it.
        SDL_Event copy = event;
        ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
    }
    void PushWindowEvent(SDL_WindowEventID id, int data1 = 0, int data2 = 0)
    {
        SDL_Event event {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(m_window);
        event.window.event = uint8_t(id);
        event.window.data1 = data1;
        event.window.data2 = data2;
        Push(event);
    }
    static void PushWheel(int amount)
    {
        SDL_Event event {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = amount;
        Push(event);
    }

    SDL_Window* m_window = nullptr;

private:
    SDL_Window* m_savedWindow = nullptr;
};

// Window pixels count double and the origin moves to the centre: x becomes 2x - 640 and y becomes
// 360 - 2y. The point (100, 300) thus gives 200 - 640 = -440 and 360 - 600 = -240.
TEST_F(eInputMouseTest, PositionFollowsTheMouseInVirtualScreenUnits)
{
    struct Case {
        int x, y; // in the window
        int virtualX, virtualY; // centred, y up
    };
    const Case cases[] = {
        {320, 180, 0, 0},
        {0, 0, -640, 360},
        {640, 360, 640, -360},
        {100, 300, -440, -240},
    };
    for (const Case& c : cases) {
        FakeMouse::s_mouse.x = c.x;
        FakeMouse::s_mouse.y = c.y;
        Frame();
        EXPECT_EQ(M::GetX(), c.virtualX) << c.x << " " << c.y;
        EXPECT_EQ(M::GetY(), c.virtualY) << c.x << " " << c.y;
    }
    mVec2 position;
    M::GetPos(&position);
    EXPECT_FLOAT_EQ(position.x, -440.0f);
    EXPECT_FLOAT_EQ(position.y, -240.0f);
    // A second frame at the same point has no motion, although the frame before it jumped there.
    Frame();
    EXPECT_FALSE(M::HasMoved());
    // Outside the window nothing moves.
    FakeMouse::s_mouse.x = -5;
    Frame();
    EXPECT_EQ(M::GetX(), -440);
    EXPECT_EQ(M::GetDX(), 0);
}

TEST_F(eInputMouseTest, TrappedMouseTurnsWithRelativeMotionPastTheWindowEdge)
{
    M::Trap(true);
    Frame();
    EXPECT_TRUE(FakeMouse::s_mouse.relativeMode);
    EXPECT_TRUE(FakeMouse::s_mouse.captured);
    // The absolute position stays at the window's edge while the mouse keeps moving.
    FakeMouse::s_mouse.x = 640;
    std::vector<int> turns;
    // Relative motion is set anew before every frame, and comes through unscaled: 50 gives a turn
    // of 50, not the 100 that window pixels would.
    for (int frame = 0; frame < 30; ++frame) {
        FakeMouse::s_mouse.relativeX = 50;
        FakeMouse::s_mouse.relativeY = -20;
        Frame();
        turns.push_back(M::GetDX());
        EXPECT_EQ(M::GetDY(), 20); // up positive
        EXPECT_TRUE(M::HasMoved());
    }
    EXPECT_EQ(turns, std::vector<int>(30, 50));
    // Trapped, the position adds up the motion and stops at the screen's edge: 30 frames of 50 and
    // 20 would reach 1500 and 600, but the limits are 640 and 360. The fake's absolute y of 180
    // would have given 0.
    EXPECT_EQ(M::GetX(), 640); // the position itself stays on the screen
    EXPECT_EQ(M::GetY(), 360);
    Frame();
    EXPECT_EQ(M::GetDX(), 0);
}

// Trap calls are counted, so two requests need two releases. IsTrapped answers at once, while the
// SDL mode is looked at only after the next Frame.
TEST_F(eInputMouseTest, TrapsNest)
{
    M::Trap(true);
    M::Trap(true);
    M::Trap(false);
    EXPECT_TRUE(M::IsTrapped());
    Frame();
    EXPECT_TRUE(FakeMouse::s_mouse.relativeMode);
    M::Trap(false);
    EXPECT_FALSE(M::IsTrapped());
    Frame();
    EXPECT_FALSE(FakeMouse::s_mouse.relativeMode);
    EXPECT_FALSE(FakeMouse::s_mouse.captured);
    // A mode SDL refuses is asked for again next frame.
    FakeMouse::s_mouse.relativeModeFails = true;
    M::Trap(true);
    Frame();
    EXPECT_FALSE(eInputMousePlatform::s_bRelativeMode);
    FakeMouse::s_mouse.relativeModeFails = false;
    Frame();
    EXPECT_TRUE(eInputMousePlatform::s_bRelativeMode);
    // Reset does not end a trap, so a test that sets one releases it itself; otherwise the count
    // would carry over into later tests.
    M::Trap(false);
}

// The trap request survives the loss of focus; only its effect on SDL is dropped and later taken
// up again.
TEST_F(eInputMouseTest, LeavingTheWindowStopsTheMouseUntilItComesBack)
{
    M::Trap(true);
    Frame();
    FakeMouse::s_mouse.focus = nullptr; // another window has the mouse
    FakeMouse::s_mouse.buttons = SDL_BUTTON_LMASK;
    FakeMouse::s_mouse.relativeX = 30;
    Frame();
    EXPECT_FALSE(FakeMouse::s_mouse.relativeMode);
    EXPECT_FALSE(FakeMouse::s_mouse.captured);
    EXPECT_EQ(M::GetDX(), 0);
    EXPECT_EQ(M::GetButtonState(M::kLeft)->raw, 0);
    // The left button is still down on return, so it shows as a fresh press, while the motion of
    // 30 gathered outside is thrown away.
    FakeMouse::s_mouse.focus = m_window;
    Frame();
    EXPECT_TRUE(FakeMouse::s_mouse.relativeMode);
    EXPECT_TRUE(FakeMouse::s_mouse.captured);
    EXPECT_TRUE(M::GetButtonState(M::kLeft)->pressed);
    EXPECT_EQ(M::GetDX(), 0); // what moved outside is not a turn
    M::Trap(false);
}

TEST_F(eInputMouseTest, FocusGainedRestoresTheRelativeMode)
{
    M::Trap(true);
    Frame();
    // Switches both settings off behind the module's back, with the trap still requested. The
    // focus event is what makes it apply them again.
    FakeMouse::s_mouse.relativeMode = false;
    FakeMouse::s_mouse.captured = false;
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_TRUE(FakeMouse::s_mouse.relativeMode);
    EXPECT_TRUE(FakeMouse::s_mouse.captured);
    M::Trap(false);
}

TEST_F(eInputMouseTest, ButtonsReachTheirRecords)
{
    struct Case {
        uint32_t bits;
        M::eButton button;
    };
    for (const Case c : {Case {SDL_BUTTON_LMASK, M::kLeft}, Case {SDL_BUTTON_RMASK, M::kRight},
             Case {SDL_BUTTON_MMASK, M::kMiddle}}) {
        FakeMouse::s_mouse.buttons = c.bits;
        Frame();
        EXPECT_TRUE(M::GetButtonState(c.button)->pressed) << c.button;
        EXPECT_TRUE(M::GetButtonState(M::kAny)->pressed) << c.button;
        EXPECT_EQ(M::GetLastButtonPressed(), c.button);
        // Letting go between cases brings kAny back to rest, so that the next button gives it a
        // new press edge.
        FakeMouse::s_mouse.buttons = 0;
        Frame();
        EXPECT_TRUE(M::GetButtonState(c.button)->released) << c.button;
    }
    Frame(); // the release flag clears
    // Clearing the release flag still counts as activity, so idle time starts only with the frame
    // after it.
    EXPECT_EQ(M::GetIdleTime(), 0);
    Frame();
    EXPECT_EQ(M::GetIdleTime(), kFrameTicks);
}

// The wheel is a centred channel: rest is raw 128 and value 0, one notch up is raw 255 and value
// 1. No opposite event is needed to bring it back.
TEST_F(eInputMouseTest, WheelNotchLastsOneFrame)
{
    PushWheel(1);
    Frame();
    EXPECT_FLOAT_EQ(M::GetButtonState(M::kWheel)->value, 1.0f);
    EXPECT_EQ(M::GetButtonState(M::kWheel)->raw, 255);
    Frame();
    EXPECT_FLOAT_EQ(M::GetButtonState(M::kWheel)->value, 0.0f);
    EXPECT_EQ(M::GetButtonState(M::kWheel)->raw, 128);
    // Two notches in one frame are limited to -1. Full negative deflection also counts as the
    // channel's release.
    PushWheel(-2);
    Frame();
    EXPECT_FLOAT_EQ(M::GetButtonState(M::kWheel)->value, -1.0f);
    EXPECT_TRUE(M::GetButtonState(M::kWheel)->released);
}

// The drag outlives the release by one frame, which leaves the code that handles the release time
// to read the final rectangle.
TEST_F(eInputMouseTest, DragEndsInTheFrameAfterTheLeftButtonsRelease)
{
    FakeMouse::s_mouse.buttons = SDL_BUTTON_LMASK;
    Frame();
    M::BeginDrag(mVec2(10.0f, 10.0f), eColor(0xFFFF0000u), cHandleT<eMaterial>());
    M::UpdateDrag(mVec2(4.0f, 30.0f));
    eRect rect;
    M::GetDragRect(&rect);
    // The rectangle is a corner and a size, whichever way the drag went: from (10, 10) to (4, 30)
    // the least corner is (4, 10) and the size 6 by 20.
    EXPECT_EQ(rect, eRect(4.0f, 10.0f, 6.0f, 20.0f));
    EXPECT_FALSE(M::IsDragEmpty());
    FakeMouse::s_mouse.buttons = 0;
    Frame();
    EXPECT_TRUE(M::IsDragging());
    Frame();
    EXPECT_FALSE(M::IsDragging());
    // A drag begun in the frame of the release lives on.
    FakeMouse::s_mouse.buttons = SDL_BUTTON_LMASK;
    Frame();
    FakeMouse::s_mouse.buttons = 0;
    Frame();
    M::BeginDrag(mVec2(0.0f, 0.0f), eColor(0xFF00FF00u), cHandleT<eMaterial>());
    M::UpdateDrag(mVec2(0.5f, 1.0f));
    EXPECT_TRUE(M::IsDragEmpty());
    Frame();
    EXPECT_TRUE(M::IsDragging());
    M::EndDrag();
    EXPECT_FALSE(M::IsDragging());
}

// Only the event says 1000×720; the window itself is still 640×360. The height is kept and the
// width follows from it: 720 * 16 / 9 = 1280.
TEST_F(eInputMouseTest, ResizedWindowKeepsTheWideAspect)
{
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 720);
    Frame();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
}

// The same key event goes in twice with only the modifier changed, so the second one, without Alt,
// must leave the mode as the first one set it.
TEST_F(eInputMouseTest, AltWithEnterTogglesFullScreen)
{
    const bool fullscreen = eVideoPlatform::IsFullscreen();
    SDL_Event event {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_RETURN;
    event.key.keysym.mod = KMOD_RALT;
    Push(event);
    Frame();
    EXPECT_NE(eVideoPlatform::IsFullscreen(), fullscreen);
    event.key.keysym.mod = KMOD_NONE;
    Push(event);
    Frame();
    EXPECT_NE(eVideoPlatform::IsFullscreen(), fullscreen);
    // Returns to the mode the test started in, since later tests share the video state.
    eVideoPlatform::ToggleFullscreen();
}

TEST_F(eInputMouseTest, ResetKeepsTheTrap)
{
    M::Trap(true);
    FakeMouse::s_mouse.x = 0;
    Frame();
    M::Reset();
    EXPECT_TRUE(M::IsTrapped());
    EXPECT_EQ(M::GetX(), 0);
    // Reset leaves raw 0, not the wheel's resting 128, so the wheel's first frame afterwards reads
    // as a press.
    EXPECT_EQ(M::GetButtonState(M::kWheel)->raw, 0);
    EXPECT_EQ(M::s_state.dragColor, eColor(0xFF00FF00u));
    M::Trap(false);
}

TEST(eInputMouseTableTest, ButtonsAreNamed)
{
    EXPECT_EQ(EntriesOf(cGetEnum(M::kAny)),
        (std::vector<EnumEntry> {{"Any", "<null>", 0}, {"Left", "<null>", 1}, {"Right", "<null>", 2},
            {"Middle", "<null>", 3}, {"Wheel", "<null>", 4}}));
}

} // namespace
