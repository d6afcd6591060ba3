/*
 * Makes a scope last at least the given seconds: the destructor yields until they have passed
 * since construction.
 */
#include "cFoundation/cMinWait.h"

#include "cFoundation/cClock.h"
#include "cFoundation/cThread.h"

cMinWait::cMinWait(double seconds) : m_seconds(seconds), m_startTicks(cGetTimeTicks()) { }

cMinWait::~cMinWait()
{
    while (cTicksToSeconds(cGetTimeTicks() - m_startTicks) < m_seconds) {
        cThread::Yield();
    }
}
