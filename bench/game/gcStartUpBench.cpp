// Start-up up to the first presented frame: the game launcher on the sample data against the
// least SDL2 and OpenGL program that opens the same window and presents one cleared frame.
// Each run launches the program afresh, offscreen, with a preloaded library that reports the
// first presented frame down a pipe and ends the process there; the time runs from the launch
// to that report, so neither side's shut-down is counted.

#include <benchmark/benchmark.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kTimeoutMs = 20000; // a program that shows no frame in this time fails the run

// The environment of the launched program: ours, offscreen, with the report library preloaded
// and the pipe's end named.
std::vector<std::string> ChildEnvironment(int reportFd)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        if (text.rfind("LD_PRELOAD=", 0) != 0 && text.rfind("SDL_VIDEODRIVER=", 0) != 0
            && text.rfind("SDL_AUDIODRIVER=", 0) != 0) {
            env.push_back(text);
        }
    }
    env.push_back("LD_PRELOAD=" EM_FIRST_PRESENT_LIBRARY);
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("EM_FIRST_PRESENT_FD=" + std::to_string(reportFd));
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Seconds from the launch of program to its first presented frame; negative when it ended or
// timed out without one.
double SecondsToFirstFrame(std::vector<std::string> args)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return -1.0;
    }
    std::vector<std::string> env = ChildEnvironment(fds[1]);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const bool launched = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0;
    close(fds[1]);
    char presented = 0;
    bool reported = false;
    if (launched) {
        pollfd wait {fds[0], POLLIN, 0};
        reported = poll(&wait, 1, kTimeoutMs) == 1 && read(fds[0], &presented, 1) == 1;
    }
    const auto end = std::chrono::steady_clock::now();
    close(fds[0]);
    if (launched) {
        if (!reported) {
            kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return reported ? std::chrono::duration<double>(end - start).count() : -1.0;
}

void RunLaunches(benchmark::State& state, const std::vector<std::string>& args)
{
    for (auto _ : state) {
        const double seconds = SecondsToFirstFrame(args);
        if (seconds < 0.0) {
            state.SkipWithError("the program presented no frame");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_StartUpToFirstFrame(benchmark::State& state)
{
    RunLaunches(state, {EM_STARTER_PROGRAM, "/windowed", "/width=" + std::to_string(kWidth),
                           "/height=" + std::to_string(kHeight)});
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BareWindowFirstFrame(benchmark::State& state)
{
    RunLaunches(state, {EM_BARE_WINDOW_PROGRAM, std::to_string(kWidth), std::to_string(kHeight)});
}
BENCHMARK(BM_BareWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
