#include "gcKernel/kernel/gcCrashMarker.h"

#include "gcKernel/kernel/gcUserDataFolder.h"

#include "cFoundation/system/cLog.h"

#include <execinfo.h>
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
constexpr char kPartSuffix[] = ".tmp"; // of a dump being written
constexpr int kDumpLineSize = 128; // bytes of the dump's signal line

// Everything the handler needs, fixed at installation: it reads these and writes only into
// s_path and s_partPath past s_nameAt, and into s_frames.
char s_folder[gcCrashMarker::kPathSize]; // <data>/QVEmberlake/Dumps
char s_path[gcCrashMarker::kPathSize]; // the folder, '/', then the name written at the crash
char s_partPath[gcCrashMarker::kPathSize + sizeof(kPartSuffix)]; // the same with kPartSuffix
int s_nameAt = 0; // where the name goes in s_path
int64_t s_utcOffset = 0; // seconds east of UTC when the handler was installed
void* s_frames[gcCrashMarker::kMaxFrames];
alignas(16) char s_altStack[kAltStackSize];

void WriteDigits(char* out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// A line of text built without the formatting library.
class DumpLine {
public:
    void Text(const char* text)
    {
        while (*text != '\0' && m_length < kDumpLineSize) {
            m_text[m_length++] = *text++;
        }
    }
    void Decimal(int value)
    {
        char digits[12];
        int count = 0;
        unsigned int rest = value < 0 ? 0u - unsigned(value) : unsigned(value);
        do {
            digits[count++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (value < 0) {
            digits[count++] = '-';
        }
        while (count > 0 && m_length < kDumpLineSize) {
            m_text[m_length++] = digits[--count];
        }
    }
    void Hex(uintptr_t value)
    {
        Text("0x");
        for (int shift = int(sizeof(value)) * 8 - 4; shift >= 0 && m_length < kDumpLineSize; shift -= 4) {
            m_text[m_length++] = "0123456789abcdef"[(value >> shift) & 0xF];
        }
    }
    const char* Get() const { return m_text; }
    int GetLength() const { return m_length; }

private:
    char m_text[kDumpLineSize];
    int m_length = 0;
};

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// Every byte of text, or false.
bool WriteAll(int file, const char* text, int length)
{
    while (length > 0) {
        const ssize_t written = write(file, text, static_cast<size_t>(length));
        if (written <= 0) {
            return false;
        }
        text += written;
        length -= static_cast<int>(written);
    }
    return true;
}

// The title, the signal line and the stack into file; false when a write fell short.
bool WriteDump(int file, int signal, const siginfo_t* info)
{
    DumpLine line;
    line.Text(gcCrashMarker::kTitle);
    line.Text("\n");
    line.Text(SignalName(signal));
    line.Text(" (");
    line.Decimal(signal);
    line.Text(") at address ");
    line.Hex(reinterpret_cast<uintptr_t>(info != nullptr ? info->si_addr : nullptr));
    line.Text("\nstack:\n");
    if (!WriteAll(file, line.Get(), line.GetLength())) {
        return false;
    }
    const int frames = backtrace(s_frames, gcCrashMarker::kMaxFrames);
    backtrace_symbols_fd(s_frames, frames, file);
    return WriteAll(file, "end\n", 4);
}

// Only async-signal-safe calls: clock_gettime, mkdir, open, write, fsync, close, rename,
// unlink, raise, and the stack walker loaded at installation.
void OnCrash(int signal, siginfo_t* info, void* /*context*/)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    char* const name = s_path + s_nameAt;
    gcCrashMarker::FormatName(gcCrashMarker::ToLocalTime(now.tv_sec, s_utcOffset), name);
    std::memcpy(s_partPath + s_nameAt, name, gcCrashMarker::kNameLength);
    std::memcpy(s_partPath + s_nameAt + gcCrashMarker::kNameLength, kPartSuffix, sizeof(kPartSuffix));
    mkdir(s_folder, 0755);
    const int file = open(s_partPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file >= 0) {
        const bool whole = WriteDump(file, signal, info) && fsync(file) == 0;
        const bool closed = close(file) == 0;
        if (!whole || !closed || rename(s_partPath, s_path) != 0) {
            unlink(s_partPath);
        }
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
    std::memcpy(s_partPath, s_path, static_cast<size_t>(s_nameAt) + 1);
    s_utcOffset = LocalOffsetNow();
    backtrace(s_frames, 1); // loads the stack walker now: loading it in the handler would allocate

    stack_t stack {};
    stack.ss_sp = s_altStack;
    stack.ss_size = sizeof(s_altStack);
    if (sigaltstack(&stack, nullptr) != 0) {
        cLogWarn_("gcCrashMarker: no alternate stack for the crash handler.");
        return false;
    }
    struct sigaction action {};
    action.sa_sigaction = &OnCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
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
