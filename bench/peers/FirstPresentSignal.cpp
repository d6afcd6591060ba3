// Preloaded into a program under measurement: the first SDL_GL_SwapWindow presents as usual,
// then writes one byte to the descriptor named by EM_FIRST_PRESENT_FD and ends the process at
// once, so the parent times the launch up to the first presented frame and nothing after it.

#include <SDL2/SDL.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

extern "C" void SDL_GL_SwapWindow(SDL_Window* window)
{
    using SwapFunc = void (*)(SDL_Window*);
    static const SwapFunc s_swap = reinterpret_cast<SwapFunc>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (s_swap != nullptr) {
        s_swap(window);
    }
    const char* const fd = std::getenv("EM_FIRST_PRESENT_FD");
    if (fd == nullptr) {
        return;
    }
    const char presented = 1;
    const ssize_t written = write(std::atoi(fd), &presented, 1);
    _exit(written == 1 ? 0 : 1);
}
