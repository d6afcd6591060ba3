#pragma once

// gcCrashMarker: the handler that leaves a time-stamped crash dump
// "qvemberlake_YYYY-MM-DD_hh-mm-ss.dmp" in <user data folder>/QVEmberlake/Dumps when the
// process crashes (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), and then lets the signal end
// the process. The dump is a short text: a title line, the signal and the faulting address,
// and the crashing thread's stack as the C library names it. It is written whole or not at
// all: written beside its name (".tmp" added), flushed to disk, and only then renamed, so a
// dump that could not be written whole leaves nothing. The handler runs on an alternate
// stack of its own and makes async-signal-safe calls only: the folder's path and the local
// time's offset are fixed, and the stack walker loaded, when it is installed. Only the last
// folder level is made, so without a QVEmberlake folder no dump is left. Installed once by
// the main thread at start-up.

#include <cstdint>

class gcCrashMarker {
public:
    static constexpr int kPathSize = 256; // bytes of the marker's whole path, terminator included
    static constexpr int kNameLength = 35; // characters of a marker's file name
    static constexpr const char* kTitle = "QV: Emberlake crash dump"; // a dump's first line
    static constexpr int kMaxFrames = 64; // of the stack a dump names

    // The fields of a local time a marker is named by.
    struct gcLocalTime {
        int year;
        int month; // 1 to 12
        int day; // 1 to 31
        int hour;
        int minute;
        int second;
    };

    // Installs the handler for the crash signals. False, logged, with nothing installed,
    // when the user data folder cannot be named or the marker's path would not fit.
    static bool Install();

    // The local time of seconds since 1970 at an offset east of UTC; no library call, so a
    // signal handler may use it.
    static gcLocalTime ToLocalTime(int64_t seconds, int64_t offsetSeconds);
    // The marker's file name for time into out (kNameLength + 1 bytes or more); fields
    // outside their widths are cut to them.
    static void FormatName(const gcLocalTime& time, char* out);
};
