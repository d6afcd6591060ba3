/*
 * Formats a message into a fixed buffer and hands it to one process-wide reporter, or prints it to
 * standard error while none is installed. One mutex guards the reporter together with its user
 * pointer and stays held during the call, so a reporter must not itself report or install another.
 */
#include "settings/osSettingsReport.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

constexpr int kReportSize = 512; // 511 characters and the terminator, as the foundation's log

struct Reporting {
    std::mutex lock;
    osSettingsReporter reporter = nullptr;
    void* user = nullptr;
};

Reporting& State()
{
    static Reporting state;
    return state;
}

} // namespace

osSettingsReporter osSettingsSetReporter(osSettingsReporter reporter, void* user)
{
    Reporting& state = State();
    const std::lock_guard hold(state.lock);
    const osSettingsReporter previous = state.reporter;
    state.reporter = reporter;
    state.user = user;
    return previous;
}

void osSettingsReport(osSettingsReportKind kind, const char* format, ...)
{
    char text[kReportSize];
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut to fit; a formatting error still delivers a message, but an empty one.
    if (std::vsnprintf(text, sizeof(text), format, arguments) < 0) {
        text[0] = '\0';
    }
    va_end(arguments);
    Reporting& state = State();
    const std::lock_guard hold(state.lock);
    if (state.reporter != nullptr) {
        state.reporter(state.user, kind, text);
    } else {
        std::fprintf(stderr, "%s\n", text);
    }
}
