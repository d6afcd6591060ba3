#pragma once

// Running the launcher whole from a test program, and reading what it logged: its output, line
// by line, and its exit code. Used by the programs that check the sample maps (tests/pc/).

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace starter_run {

struct Run {
    std::string output; // standard output and error, as they came
    int exitCode = -1; // -1 when it did not exit by itself
};

// starter run with options (in the environment this program has), to its end.
inline Run RunStarter(const std::string& starter, const std::string& options)
{
    Run run;
    const std::string command = "'" + starter + "' " + options + " 2>&1";
    FILE* const pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer {};
    for (size_t read; (read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        run.output.append(buffer.data(), read);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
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

} // namespace starter_run
