#pragma once

// cMinWait: a scope that lasts at least a given time. Its destructor holds the calling
// thread, yielding, until that time has passed since construction. Used on one thread.

#include <cstdint>

class cMinWait {
public:
    explicit cMinWait(double seconds);
    ~cMinWait();
    cMinWait(const cMinWait&) = delete;
    cMinWait& operator=(const cMinWait&) = delete;

private:
    const double m_seconds; // minimum lifetime in seconds; 0 or less waits not at all
    const uint64_t m_startTicks; // clock ticks at construction
};
