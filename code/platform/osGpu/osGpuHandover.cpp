#include "osGpu/osGpuHandover.h"

#include "cFoundation/system/cLog.h"

#include <SDL2/SDL.h>

#include <cassert>

osGpuHandover::osGpuHandover(SDL_Window* window, void* context)
    : m_window(window)
    , m_context(context)
{
}

void osGpuHandover::Acquire()
{
    if (IsHeldByCaller()) {
        ++m_depth;
        return;
    }
    assert(m_owner.load() == std::thread::id() && "osGpuHandover: the context is held by another thread");
    MakeCurrent(true);
    m_owner.store(std::this_thread::get_id());
    m_depth = 1;
}

void osGpuHandover::Release()
{
    assert(IsHeldByCaller() && "osGpuHandover: Release without Acquire on this thread");
    if (--m_depth > 0) {
        return;
    }
    // A context still current here could not be made current on the next thread.
    MakeCurrent(false);
    m_owner.store(std::thread::id());
}

void osGpuHandover::MakeCurrent(bool current) const
{
    if (m_context == nullptr) {
        return;
    }
    if (SDL_GL_MakeCurrent(m_window, current ? m_context : nullptr) != 0) {
        cLogError_("osGpuHandover: the context cannot be made %s: %s.", current ? "current" : "free", SDL_GetError());
    }
}
