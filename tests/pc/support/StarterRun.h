#pragma once

// Running the launcher whole from a test program, and reading what it logged: its output, line
// by line (with what the device layer's frame capture logs of its presents), and its exit code. A StarterProcess is the launcher started by fork and exec, its
// standard output and error read through one pipe, so that a program can wait for a line,
// signal it and then collect its end; RunStarter runs it to its end in one call. Used by the
// programs that check the sample maps (tests/pc/); one thread each.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace starter_run {

struct Run {
    std::string output; // standard output and error, as they came
    int exitCode = -1; // -1 when it did not exit by itself
};

// The launcher running in a process of its own, with the environment this program has.
class StarterProcess {
public:
    // starter started with options, split at spaces; IsStarted says whether it was.
    StarterProcess(const std::string& starter, const std::string& options)
    {
        std::vector<std::string> words {starter};
        std::istringstream split(options);
        for (std::string word; split >> word;) {
            words.push_back(word);
        }
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            execv(starter.c_str(), argv.data());
            _exit(127);
        }
        close(fds[1]);
        if (m_pid < 0) {
            close(fds[0]);
            return;
        }
        m_output = fds[0];
        m_open = true;
    }
    ~StarterProcess()
    {
        if (m_pid > 0) { // never collected: it must not outlive the check
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0) {
            close(m_output);
        }
    }
    StarterProcess(const StarterProcess&) = delete;
    StarterProcess& operator=(const StarterProcess&) = delete;

    bool IsStarted() const { return m_pid > 0 && m_output >= 0; }
    pid_t GetPid() const { return m_pid; }

    // Reads output until a line holding part has come, the output ends, or seconds pass;
    // true for the first.
    bool WaitForLineHolding(const std::string& part, double seconds)
    {
        const auto deadline = Clock::now() + ToDuration(seconds);
        while (!HoldsLine(part)) {
            if (!ReadSome(deadline)) {
                return HoldsLine(part);
            }
        }
        return true;
    }

    // Reads the output to its end and collects the exit; when that takes more than seconds
    // the process is killed and the run's exit code is -1.
    Run Finish(double seconds)
    {
        const auto deadline = Clock::now() + ToDuration(seconds);
        while (ReadSome(deadline)) {
        }
        Run run;
        run.output = m_text;
        if (m_pid <= 0) {
            return run;
        }
        int status = 0;
        if (m_open) { // still writing at the deadline
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        } else if (waitpid(m_pid, &status, 0) == m_pid && WIFEXITED(status)) {
            run.exitCode = WEXITSTATUS(status);
        }
        m_pid = -1;
        return run;
    }

private:
    using Clock = std::chrono::steady_clock;

    static Clock::duration ToDuration(double seconds)
    {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }

    // Whether a whole line read so far holds part.
    bool HoldsLine(const std::string& part) const
    {
        const size_t at = m_text.find(part);
        return at != std::string::npos && m_text.find('\n', at) != std::string::npos;
    }

    // Reads what the output holds, waiting for it until deadline; false once it has ended
    // or the deadline has passed.
    bool ReadSome(Clock::time_point deadline)
    {
        if (!m_open) {
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        pollfd wait {m_output, POLLIN, 0};
        if (poll(&wait, 1, int(std::min<long long>(left, 1000))) <= 0) {
            return true; // nothing yet (or a signal): the deadline decides
        }
        std::array<char, 4096> buffer {};
        const ssize_t read = ::read(m_output, buffer.data(), buffer.size());
        if (read < 0 && errno == EINTR) {
            return true;
        }
        if (read <= 0) {
            m_open = false;
            return false;
        }
        m_text.append(buffer.data(), size_t(read));
        return true;
    }

    pid_t m_pid = -1;
    int m_output = -1; // the pipe's reading end
    bool m_open = false; // from the start until the output ends
    std::string m_text; // all it wrote so far
};

// starter run with options (in the environment this program has), to its end.
inline Run RunStarter(const std::string& starter, const std::string& options)
{
    constexpr double kNoEnd = 24.0 * 3600.0; // the test's own timeout ends a run that hangs
    StarterProcess process(starter, options);
    return process.Finish(kNoEnd);
}

// The output's lines, without their ends.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

inline int CountLinesHolding(const std::vector<std::string>& lines, const std::string& part)
{
    return int(std::count_if(lines.begin(), lines.end(),
        [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

// Lines that end with ending: a log line after its kind's prefix.
inline int CountLinesEndingWith(const std::vector<std::string>& lines, const std::string& ending)
{
    return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.size() >= ending.size() && line.compare(line.size() - ending.size(), ending.size(), ending) == 0;
    }));
}

// The number of the one line that ends a log line of message ("Log: <message>: <number>");
// false when no line or more than one holds it.
inline bool LoggedNumber(const std::vector<std::string>& lines, const char* message, double* number)
{
    const std::string prefix = std::string("Log: ") + message + ": ";
    int found = 0;
    for (const std::string& line : lines) {
        const size_t at = line.find(prefix);
        if (at != std::string::npos) {
            *number = std::strtod(line.c_str() + at + prefix.size(), nullptr);
            ++found;
        }
    }
    return found == 1;
}

// The presents the device layer's frame capture logged as written before the first line that
// holds part: when every present from the first is asked for, the capture numbers them from 1
// without a gap. None when no line holds part, or window of them came before it.
inline std::optional<int> CapturedPresentsBefore(const std::vector<std::string>& lines, const std::string& part,
                                                 int window)
{
    int captured = 0;
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) {
            return captured < window ? std::optional<int>(captured) : std::nullopt;
        }
        captured += line.find("osGpuFrameCapture: frame ") != std::string::npos ? 1 : 0;
    }
    return std::nullopt;
}

// The presents of the whole run, as the frame capture logs them when the run ended before a
// frame it was asked for; none without that line.
inline std::optional<long> PresentedFrames(const std::vector<std::string>& lines)
{
    const std::string prefix = "osGpuFrameCapture: the run ended after ";
    for (const std::string& line : lines) {
        const size_t at = line.find(prefix);
        if (at != std::string::npos) {
            return std::strtol(line.c_str() + at + prefix.size(), nullptr, 10);
        }
    }
    return std::nullopt;
}

} // namespace starter_run
