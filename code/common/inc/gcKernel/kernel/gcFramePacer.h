#pragma once

// gcFramePacer: holds a loop that draws no frame of its own (the game loop's idle step, a
// wait without a device to flip) to one pass per frame period, so it does not spin. Each
// Wait sleeps until the next frame is due; a loop that fell more than a period behind starts
// counting again from now rather than racing to catch up. The clock and the sleep can be
// replaced for tests. One loop's, on one thread.

class cTimeValue;

class gcFramePacer {
public:
    using cNowFunc = double (*)(); // seconds
    using cSleepFunc = void (*)(double seconds);

    // period in seconds, > 0; null functions take the system's monotonic clock and sleep.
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
