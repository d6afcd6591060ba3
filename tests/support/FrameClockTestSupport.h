#pragma once

// A clock of the test's own for the renderer's frame pacing: it stands still until
// advanced, and each wait step of the pacing moves it on by one small step, so paced
// frames finish without real waiting. Installed while it lives; the pace starts afresh.
// Also a registrar that notes the clock at each presented frame.

#include "eRuntime/render/device/eIVideoRegisterInit.h"
#include "eRuntime/render/device/eVideo.h"

#include "cFoundation/system/cClock.h"

#include <cstdint>
#include <vector>

class FakeFrameClock {
public:
    FakeFrameClock()
        : m_previousTicks(eVideo::s_pGetTicks)
        , m_previousWait(eVideo::s_pWaitStep)
    {
        s_now = cSecondsToTicks(1.0); // the renderer's clock never reads 0 once running
        s_waits = 0;
        eVideo::s_pGetTicks = &Now;
        eVideo::s_pWaitStep = &Wait;
        eVideo::s_bPaceStarted = false;
    }
    ~FakeFrameClock()
    {
        eVideo::s_pGetTicks = m_previousTicks;
        eVideo::s_pWaitStep = m_previousWait;
        eVideo::s_bPaceStarted = false;
    }
    FakeFrameClock(const FakeFrameClock&) = delete;
    FakeFrameClock& operator=(const FakeFrameClock&) = delete;

    static uint64_t Ms(double ms) { return cSecondsToTicks(ms / 1000.0); }
    static void Advance(uint64_t ticks) { s_now += ticks; }
    // How far one wait step moves the clock: 0.1 ms.
    static uint64_t Step() { return Ms(0.1); }

    static uint64_t Now() { return s_now; }
    static void Wait(uint64_t ticksLeft)
    {
        s_now += Step();
        ++s_waits;
        s_lastTicksLeft = ticksLeft;
    }

    static inline uint64_t s_now = 0;
    static inline int s_waits = 0;
    static inline uint64_t s_lastTicksLeft = 0; // what the pacing told the last wait step

private:
    const eVideo::TickSource m_previousTicks;
    const eVideo::WaitStep m_previousWait;
};

// Notes the fake clock at each presented frame.
class PresentJournal : public eIVideoRegisterInit {
public:
    PresentJournal() { Register(); }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    const char* GetName() const override { return "PresentJournal"; }
    void Flip() override { m_presents.push_back(FakeFrameClock::Now()); }

    std::vector<uint64_t> m_presents;
};
