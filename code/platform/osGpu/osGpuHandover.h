#pragma once

// osGpuHandover: hands the device's one GL context from thread to thread. A thread's
// outermost Acquire makes the context current there, its outermost Release makes it
// current nowhere; nested pairs only count. The caller serialises threads (the
// renderer's device lock), so only the owner is read from other threads. Under X, where
// another program may destroy the window (osGpuWindowWatch), a hidden window of the same
// kind stands in as the context's drawable from then on: GL has no context current without
// one, and the objects the context holds are still deleted at the end.

#include <atomic>
#include <thread>

struct SDL_Window;

class osGpuHandover {
public:
    // window and context null: a device without GL, whose handover only counts.
    osGpuHandover(SDL_Window* window, void* context);
    ~osGpuHandover();
    osGpuHandover(const osGpuHandover&) = delete;
    osGpuHandover& operator=(const osGpuHandover&) = delete;

    void Acquire();
    void Release();
    bool IsHeldByCaller() const { return m_owner.load() == std::this_thread::get_id(); }

private:
    void MakeCurrent(bool current) const;

    SDL_Window* const m_window;
    void* const m_context; // SDL_GLContext
    SDL_Window* m_standIn = nullptr; // owned; hidden, for a window that is gone
    std::atomic<std::thread::id> m_owner;
    int m_depth = 0; // nesting of the owner's Acquire calls
};
