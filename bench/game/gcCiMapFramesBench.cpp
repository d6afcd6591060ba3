// The whole CI map, frame by frame: the game run headless on the sample data's CI map by
// emCiMapFrames (bench/drivers/CiMapFrames.cpp), which records every map frame's phases in
// the main thread's CPU time, five runs one after another. The map is deterministic (a fixed
// update time, the same timers), so frame n does the same work in each run: each frame counts
// with its median over the runs, which keeps a hitch that every run has and drops one a
// neighbour on the shared machine caused. Of those frames, the update (the game's frame
// update: entities, physics, fire, particles, scripts) and the draw (the world culled and
// drawn, the overlay; the present after it is apart), median and worst, against the frame
// time of the update rate the game ran at, and the worst against the median; both with the
// map's first second (its loading hitches: the fire manager builds its surfaces there) and
// without it. No peer does the same work. The goals (the counters): update and draw at most
// 25 % of a frame ("budget/median", the budget over the median frame, at least 1 to meet it)
// and the worst frame within 2x of the median ("median/worst", at least 1/2).

#include "gcKernel/debug/gcProfiler.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 5;
constexpr double kFrameBudget = 0.25; // of a frame, update and draw together
constexpr double kSettleSeconds = 1.0; // the map's first second, reported apart

using Phases = std::array<double, gcProfiler::kNumScopes>; // seconds, by scope

struct MapRun {
    double period = 0.0; // seconds of a frame at the update rate the game ran
    std::vector<Phases> frames;
};

// One run of the driver; no frames when it failed or wrote none.
MapRun RunMap(const std::filesystem::path& file)
{
    const std::string program = EM_CI_MAP_FRAMES_PROGRAM;
    const std::string path = file.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid
        || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    MapRun run;
    std::ifstream in(file);
    std::string word;
    if (!(in >> word >> run.period) || word != "period" || !(run.period > 0.0)) {
        return {};
    }
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Phases phases {};
        if (std::all_of(phases.begin(), phases.end(), [&](double& value) { return bool(fields >> value); })) {
            run.frames.push_back(phases);
        }
    }
    return run;
}

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Each frame's phases, each its median over the runs; as many frames as the shortest run.
std::vector<Phases> MedianFrames(const std::vector<MapRun>& runs)
{
    size_t count = runs.front().frames.size();
    for (const MapRun& run : runs) {
        count = std::min(count, run.frames.size());
    }
    std::vector<Phases> frames(count);
    for (size_t frame = 0; frame < count; ++frame) {
        for (int scope = 0; scope < gcProfiler::kNumScopes; ++scope) {
            std::vector<double> values;
            for (const MapRun& run : runs) {
                values.push_back(run.frames[frame][scope]);
            }
            frames[frame][scope] = Median(values);
        }
    }
    return frames;
}

// The median and the worst of what(frame) over frames from first on, in milliseconds, as
// counters "<name>_median_ms" and "<name>_worst_ms"; the worst's frame number as
// "<name>_worst_frame". Returns the median and the worst in seconds.
template <class What>
std::pair<double, double> Report(benchmark::State& state, const std::string& name, const std::vector<Phases>& frames,
                                 size_t first, What&& what)
{
    std::vector<double> values;
    for (size_t frame = first; frame < frames.size(); ++frame) {
        values.push_back(what(frames[frame]));
    }
    const auto worst = std::max_element(values.begin(), values.end());
    const double median = Median(values);
    state.counters[name + "_median_ms"] = median * 1e3;
    state.counters[name + "_worst_ms"] = *worst * 1e3;
    state.counters[name + "_worst_frame"] = double(first + size_t(worst - values.begin()) + 1);
    return {median, *worst};
}

void BM_CiMapFrames(benchmark::State& state)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "ci-map-frames.txt";
    std::vector<MapRun> runs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        runs.push_back(RunMap(file));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (runs.back().frames.empty()) {
            state.SkipWithError("the CI map did not run to its end, or recorded no frame");
            return;
        }
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    const std::vector<Phases> frames = MedianFrames(runs);
    const double period = runs.front().period;
    const size_t settle = std::min(frames.size() - 1, size_t(kSettleSeconds / period + 0.5));
    const auto phase = [](gcProfiler::gcScope scope) { return [scope](const Phases& p) { return p[scope]; }; };
    const auto updateAndDraw = [](const Phases& p) { return p[gcProfiler::FrameUpdate] + p[gcProfiler::Draw]; };

    state.counters["frames"] = double(frames.size());
    state.counters["frame_period_ms"] = period * 1e3;
    Report(state, "update", frames, 0, phase(gcProfiler::FrameUpdate));
    Report(state, "draw", frames, 0, phase(gcProfiler::Draw));
    Report(state, "present", frames, 0, phase(gcProfiler::GpuWait));
    Report(state, "fire", frames, 0, phase(gcProfiler::Fire));
    Report(state, "entities", frames, 0, phase(gcProfiler::Entities));
    Report(state, "particles", frames, 0, phase(gcProfiler::FireParticles));
    const auto [median, worst] = Report(state, "frame", frames, 0, updateAndDraw);
    const auto [settledMedian, settledWorst] = Report(state, "after_1s_frame", frames, settle, updateAndDraw);
    state.counters["frame_share"] = median / period;
    state.counters["budget/median"] = kFrameBudget * period / median;
    state.counters["median/worst"] = median / worst;
    state.counters["after_1s_median/worst"] = settledMedian / settledWorst;
}
BENCHMARK(BM_CiMapFrames)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
