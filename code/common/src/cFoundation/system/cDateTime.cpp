/*
 * Holds a calendar time as whole seconds in 32 bits, sets it from the system clock under one
 * process-wide lock, and stores it in blocks as a single unsigned int.
 */
#include "cFoundation/system/cDateTime.h"

#include "cFoundation/system/cLock.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <ctime>

namespace {

// Built on first use, so Now() works from static initialisers of any library.
const cLock& CalendarLock()
{
    static const cLock lock;
    return lock;
}

} // namespace

cDateTime cDateTime::Now()
{
    cDateTime now;
    now.SetNow();
    return now;
}

void cDateTime::SetNow()
{
    const cAutoLock hold(CalendarLock());
    // Unsigned 32 bits count seconds from 1970 into the year 2106, then wrap to zero.
    m_seconds = static_cast<uint32_t>(std::time(nullptr));
}

void cDateTime::Write(cWriteBlock& block) const
{
    block.Write(static_cast<unsigned int>(m_seconds));
}

void cDateTime::Read(cReadBlock& block)
{
    unsigned int seconds = 0;
    block.Read(seconds);
    m_seconds = seconds;
}
