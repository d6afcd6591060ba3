/*
 * Holds a loop to a fixed period: each Wait sleeps until a deadline and moves it on by one period,
 * with the clock and the sleep replaceable by function pointers.
 */
#include "gcKernel/kernel/gcFramePacer.h"

#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/system/cClock.h"
#include "cFoundation/system/cTimeValue.h"

#include <chrono>
#include <thread>

namespace {

void SleepSeconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// A frame at 60 Hz, when the engine names no update time.
constexpr double kFallbackPeriod = 1.0 / 60.0;

} // namespace

gcFramePacer::cNowFunc gcFramePacer::s_pNow = &cGetTimeSeconds;
gcFramePacer::cSleepFunc gcFramePacer::s_pSleep = &SleepSeconds;

gcFramePacer::gcFramePacer(double period, cNowFunc now, cSleepFunc sleep)
    : m_period(period > 0.0 ? period : kFallbackPeriod)
    , m_now(now != nullptr ? now : s_pNow)
    , m_sleep(sleep != nullptr ? sleep : s_pSleep)
    , m_next(m_now() + m_period)
{
}

gcFramePacer gcFramePacer::ForUpdateTime()
{
    return gcFramePacer(eConfigBase::GetUpdateTime().GetSeconds());
}

void gcFramePacer::Wait()
{
    const double now = m_now();
    if (now < m_next) {
        m_sleep(m_next - now);
        m_next += m_period;
    } else if (now - m_next > m_period) {
        // More than a period late, so the schedule restarts instead of rushing missed frames. With
        // period 10 and m_next 100, now 115 gives 125, but now 105 gives 110.
        m_next = now + m_period;
    } else {
        m_next += m_period;
    }
}
