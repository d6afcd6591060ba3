#include "osGpu/osGpuHandover.h"

#include "osGpu/osGpuWindowWatch.h"

#include "cFoundation/system/cLog.h"

#include <SDL2/SDL.h>

#include <cassert>

osGpuHandover::osGpuHandover(SDL_Window* window, void* context)
    : m_window(window)
    , m_context(context)
{
    if (context != nullptr && osGpuWindowWatch::GetWatchedId() != 0) {
        m_standIn = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    }
}

osGpuHandover::~osGpuHandover()
{
    if (m_standIn != nullptr) {
        SDL_DestroyWindow(m_standIn);
    }
}

void osGpuHandover::Acquire()
{
    if (IsHeldByCaller()) {
        ++m_depth;
        return;
    }
    assert(m_owner.load() == std::thread::id() && "osGpuHandover: the context is held by another thread");
    MakeCurrent(true);
    // The owner is stored after the context is made current and cleared after it is freed, so
    // another thread that sees no owner finds the context already released.
    m_owner.store(std::this_thread::get_id());
    m_depth = 1;
}

void osGpuHandover::Release()
{
    assert(IsHeldByCaller() && "osGpuHandover: Release without Acquire on this thread");
    // Two Acquires and one Release leave the depth at 1 and the context current.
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
    void* const context = current ? m_context : nullptr;
    SDL_Window* const drawable = osGpuWindowWatch::IsGone() && m_standIn != nullptr ? m_standIn : m_window;
    if (SDL_GL_MakeCurrent(drawable, context) == 0) {
        return;
    }
    // The window may have been destroyed by another program since the last call: the
    // stand-in takes its place.
    const bool standsIn = drawable == m_window && m_standIn != nullptr && osGpuWindowWatch::ProbeGone();
    if (standsIn && SDL_GL_MakeCurrent(m_standIn, context) == 0) {
        return;
    }
    cLogError_("osGpuHandover: the context cannot be made %s: %s.", current ? "current" : "free", SDL_GetError());
}
