#include "gcKernel/kernel/gcCrashMarker.h"

#include "gcKernel/kernel/gcUserDataFolder.h"

#include "cFoundation/system/cLog.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr const char* kDumpsFolder = "/QVEmberlake/Dumps";
constexpr int kAltStackSize = 64 * 1024; // bytes, beyond what the handler takes

// Everything the handler needs, fixed at installation: it reads these and writes only into
// s_path past s_nameAt.
char s_folder[gcCrashMarker::kPathSize]; // <data>/QVEmberlake/Dumps
char s_path[gcCrashMarker::kPathSize]; // the folder, '/', then the name written at the crash
int s_nameAt = 0; // where the name goes in s_path
int64_t s_utcOffset = 0; // seconds east of UTC when the handler was installed
alignas(16) char s_altStack[kAltStackSize];

void WriteDigits(char* out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// Only async-signal-safe calls: clock_gettime, mkdir, open, close, raise.
void OnCrash(int signal)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    gcCrashMarker::FormatName(gcCrashMarker::ToLocalTime(now.tv_sec, s_utcOffset), s_path + s_nameAt);
    mkdir(s_folder, 0755);
    const int file = open(s_path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file >= 0) {
        close(file);
    }
    // The handler was reset on entry: the signal, blocked until this returns, ends the process.
    raise(signal);
}

int64_t LocalOffsetNow()
{
    const time_t now = time(nullptr);
    tm local {};
    return localtime_r(&now, &local) != nullptr ? local.tm_gmtoff : 0;
}

} // namespace

bool gcCrashMarker::Install()
{
    char data[kPathSize];
    if (!gcGetUserDataFolder(data, kPathSize)) {
        return false;
    }
    const int folderLength = std::snprintf(s_folder, sizeof(s_folder), "%s%s", data, kDumpsFolder);
    if (folderLength < 0 || folderLength + 1 + kNameLength >= kPathSize) {
        cLogWarn_("gcCrashMarker: [%s%s] is too long a folder for crash markers.", data, kDumpsFolder);
        s_folder[0] = '\0';
        return false;
    }
    std::memcpy(s_path, s_folder, static_cast<size_t>(folderLength));
    s_path[folderLength] = '/';
    s_nameAt = folderLength + 1;
    s_path[s_nameAt] = '\0';
    s_utcOffset = LocalOffsetNow();

    stack_t stack {};
    stack.ss_sp = s_altStack;
    stack.ss_size = sizeof(s_altStack);
    if (sigaltstack(&stack, nullptr) != 0) {
        cLogWarn_("gcCrashMarker: no alternate stack for the crash handler.");
        return false;
    }
    struct sigaction action {};
    action.sa_handler = &OnCrash;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : kCrashSignals) {
        sigaction(signal, &action, nullptr);
    }
    return true;
}

// Days to civil dates after the proleptic Gregorian calendar, in 400-year eras.
gcCrashMarker::gcLocalTime gcCrashMarker::ToLocalTime(int64_t seconds, int64_t offsetSeconds)
{
    constexpr int64_t kSecondsPerDay = 86400;
    const int64_t local = seconds + offsetSeconds;
    int64_t days = local / kSecondsPerDay;
    int64_t inDay = local % kSecondsPerDay;
    if (inDay < 0) {
        inDay += kSecondsPerDay;
        --days;
    }
    days += 719468; // from 1970-01-01 to 0000-03-01
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153; // from March
    gcLocalTime time {};
    time.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    time.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    time.year = static_cast<int>(yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0));
    time.hour = static_cast<int>(inDay / 3600);
    time.minute = static_cast<int>(inDay / 60 % 60);
    time.second = static_cast<int>(inDay % 60);
    return time;
}

// "qvemberlake_%04d-%02d-%02d_%02d-%02d-%02d.dmp", written without the formatting library.
void gcCrashMarker::FormatName(const gcLocalTime& time, char* out)
{
    static constexpr char kTemplate[] = "qvemberlake_0000-00-00_00-00-00.dmp";
    static_assert(sizeof(kTemplate) == kNameLength + 1, "the name's length follows its template");
    std::memcpy(out, kTemplate, sizeof(kTemplate));
    const auto field = [](int value, int width) {
        int limit = 1;
        for (int i = 0; i < width; ++i) {
            limit *= 10;
        }
        return value < 0 ? 0 : value % limit;
    };
    WriteDigits(out + 12, field(time.year, 4), 4);
    WriteDigits(out + 17, field(time.month, 2), 2);
    WriteDigits(out + 20, field(time.day, 2), 2);
    WriteDigits(out + 23, field(time.hour, 2), 2);
    WriteDigits(out + 26, field(time.minute, 2), 2);
    WriteDigits(out + 29, field(time.second, 2), 2);
}
