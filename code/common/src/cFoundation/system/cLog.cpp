/*
 * Formats printf-style messages and hands them to one process-wide callback, at first a sink that
 * writes to stderr. The variadic entry points differ only in the kind they pass to Deliver, which
 * formats and calls back under the lock. cLogSetCallback takes the same lock, so a callback is
 * never paired with another one's user pointer.
 */
#include "cFoundation/system/cLog.h"

#include "cFoundation/system/cLock.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr int kLogBufferSize = 512; // 511 characters and the terminator

struct LogState {
    cLock lock;
    cLogCallback callback = cLogDefaultSink;
    void* user = nullptr;
};

// Built on first use, so logging works from static initialisers of any library.
LogState& State()
{
    static LogState state;
    return state;
}

// The tags are all ten characters wide, so message texts line up; raw messages get none.
const char* PrefixOf(cLogType kind)
{
    switch (kind) {
    case cLogType_Info: return "[Info   ] ";
    case cLogType_Warning: return "[Warning] ";
    case cLogType_Error: return "[Error]   ";
    case cLogType_Raw: break;
    }
    return "";
}

void Deliver(cLogType kind, const char* format, va_list args)
{
    LogState& state = State();
    // Held during the callback as well, so messages arrive one at a time. A callback may log in
    // turn, because cLock lets its holder in again.
    const cAutoLock hold(state.lock);
    char text[kLogBufferSize];
    // Longer messages are cut to 511 characters. A negative result means the formatting failed,
    // and an empty text is delivered.
    if (std::vsnprintf(text, sizeof(text), format, args) < 0) {
        text[0] = '\0';
    }
    if (state.callback != nullptr) {
        state.callback(state.user, kind, text);
    }
}

} // namespace

void cLogDefaultSink(void*, cLogType kind, const char* text)
{
    std::fputs(PrefixOf(kind), stderr);
    std::fputs(text, stderr);
    std::fputs("\n", stderr);
}

// Only the old callback is returned, so whoever wants to restore it later must know its user
// pointer. A null callback silences the log.
cLogCallback cLogSetCallback(cLogCallback callback, void* user)
{
    LogState& state = State();
    const cAutoLock hold(state.lock);
    const cLogCallback previous = state.callback;
    state.callback = callback;
    state.user = user;
    return previous;
}

// Variadic functions cannot forward their arguments, so each entry point opens its
// own va_list and hands it to Deliver.
void cLogInfo_(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Deliver(cLogType_Info, format, args);
    va_end(args);
}

void cLogWarn_(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Deliver(cLogType_Warning, format, args);
    va_end(args);
}

void cLogError_(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Deliver(cLogType_Error, format, args);
    va_end(args);
}

void cLogRaw_(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Deliver(cLogType_Raw, format, args);
    va_end(args);
}
