/*
 * Makes a scope last at least m_seconds: the destructor yields until that time has passed since
 * construction.
 */
#include "cFoundation/system/cMinWait.h"

#include "cFoundation/system/cClock.h"
#include "cFoundation/system/cThread.h"

cMinWait::cMinWait(double seconds) : m_seconds(seconds), m_startTicks(cGetTimeTicks()) { }

cMinWait::~cMinWait()
{
    while (cTicksToSeconds(cGetTimeTicks() - m_startTicks) < m_seconds) {
        cThread::Yield();
    }
}
