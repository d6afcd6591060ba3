#pragma once

// gcFramePacer: holds a loop that draws no frame of its own (the game loop's idle step, a
// wait without a device to flip) to one pass per frame period, so it does not spin. Each
// Wait sleeps until the next frame is due; a loop that fell more than a period behind starts
// counting again from now rather than racing to catch up. The clock and the sleep can be
// replaced, for one pacer or for every pacer made from then on (a test that runs the game
// faster than its frame time). One loop's, on one thread.

class cTimeValue;

class gcFramePacer {
public:
    using cNowFunc = double (*)(); // seconds
    using cSleepFunc = void (*)(double seconds);

    // What a pacer made without its own clock and sleep takes: the system's monotonic clock
    // and sleep; tests put their own in.
    static cNowFunc s_pNow;
    static cSleepFunc s_pSleep;

    // period in seconds, > 0; null functions take s_pNow and s_pSleep.
    explicit gcFramePacer(double period, cNowFunc now = nullptr, cSleepFunc sleep = nullptr);
    // The engine's update time as the period.
    static gcFramePacer ForUpdateTime();

    // Sleeps until the next frame is due.
    void Wait();

private:
    double m_period;
    cNowFunc m_now;
    cSleepFunc m_sleep;
    double m_next; // seconds on m_now's clock when the next frame is due
};
