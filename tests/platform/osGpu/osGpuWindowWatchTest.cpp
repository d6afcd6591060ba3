// The window watch: a close of the device's window asks the game to quit, whatever other
// windows are open (the stand-in drawable under X is one).

#include "GpuTestSupport.h"

#include "osGpu/osGpuWindowWatch.h"

#include <SDL2/SDL.h>

namespace {

using osGpuWindowWatchTest = GpuTest;

// SDL_QUIT events queued, taken off the queue.
int TakeQuits()
{
    SDL_Event events[4];
    return SDL_PeepEvents(events, 4, SDL_GETEVENT, SDL_QUIT, SDL_QUIT);
}

void PushClose(uint32_t windowId)
{
    SDL_Event close {};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = windowId;
    SDL_PushEvent(&close);
}

} // namespace

TEST_F(osGpuWindowWatchTest, ACloseOfTheDevicesWindowAsksToQuitAndOfAnotherDoesNot)
{
    SDL_Window* const other = SDL_CreateWindow("other", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
    ASSERT_NE(other, nullptr);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    PushClose(SDL_GetWindowID(other));
    EXPECT_EQ(TakeQuits(), 0);
    PushClose(SDL_GetWindowID(m_window));
    EXPECT_EQ(TakeQuits(), 1);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_DestroyWindow(other);
}
