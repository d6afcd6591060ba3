#pragma once

// osGpuHandover: hands the device's one GL context from thread to thread. A thread's
// outermost Acquire makes the context current there, its outermost Release makes it
// current nowhere; nested pairs only count. The caller serialises threads (the
// renderer's device lock), so only the owner is read from other threads.

#include <atomic>
#include <thread>

struct SDL_Window;

class osGpuHandover {
public:
    // window and context null: a device without GL, whose handover only counts.
    osGpuHandover(SDL_Window* window, void* context);
    osGpuHandover(const osGpuHandover&) = delete;
    osGpuHandover& operator=(const osGpuHandover&) = delete;

    void Acquire();
    void Release();
    bool IsHeldByCaller() const { return m_owner.load() == std::this_thread::get_id(); }

private:
    void MakeCurrent(bool current) const;

    SDL_Window* const m_window;
    void* const m_context; // SDL_GLContext
    std::atomic<std::thread::id> m_owner;
    int m_depth = 0; // nesting of the owner's Acquire calls
};
