#pragma once

// How the contact-stage benchmarks run a scene on one engine, the same for all three. An
// engine's world type is built from (scene, sleeping) and offers Frame() (1/60 s in two
// sub-steps), Poses(), AllAsleep() and Push(body, impulse); a pair finder is built from the
// scene and offers FindPairs(frame). At most one world of an engine lives at a time, as
// our physics keeps one store of contact records. Rows are named "<scene>/<engine>" with the engines
// "ePhysics", "Bullet" and "ODE", so that the ratio table of the program's main can pair
// them; the counters pen_mm, drift_mm, sleep_s and fallen are the figures it compares.

#include "ContactScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace contactbench {

// A timed world is built afresh every this many frames, so that the rows time the same span
// of the scene's life however many iterations the library runs.
constexpr int kTimedFrames = 240;
// Penetration and drift are taken over this many frames.
constexpr int kMeasuredFrames = 600;
// A scene not asleep after this many frames reports sleep_s = -1.
constexpr int kSleepFrameCap = 1200;

template <class World>
int FramesToSleep(World* world)
{
    int frames = 0;
    while (!world->AllAsleep() && frames < kSleepFrameCap) {
        world->Frame();
        ++frames;
    }
    return world->AllAsleep() ? frames : -1;
}

// The seconds from the scene's start until all of it sleeps, as "sleep_s".
template <class World>
void MeasureSleep(benchmark::State& state, const ContactScene& scene)
{
    World world(scene, true);
    const int frames = FramesToSleep(&world);
    state.counters["sleep_s"] = frames < 0 ? -1.0 : static_cast<double>(frames) * kFrameSeconds;
}

// The deepest penetration over the measured frames, stepped with the given sleeping, as
// "pen_mm"; the poses at their end.
template <class World>
std::vector<mOCS> MeasurePenetration(benchmark::State& state, const ContactScene& scene, bool sleeping)
{
    World world(scene, sleeping);
    float deepest = 0.0f;
    for (int frame = 0; frame < kMeasuredFrames; ++frame) {
        world.Frame();
        deepest = std::max(deepest, MaxPenetration(scene, world.Poses()));
    }
    state.counters["pen_mm"] = 1000.0f * deepest;
    return world.Poses();
}

// Each iteration is one frame; a fresh world every kTimedFrames frames, built untimed.
template <class World>
void TimeFrames(benchmark::State& state, const ContactScene& scene, bool sleeping)
{
    std::unique_ptr<World> world;
    int frame = kTimedFrames;
    for (auto _ : state) {
        if (frame == kTimedFrames) {
            state.PauseTiming();
            world.reset();
            world = std::make_unique<World>(scene, sleeping);
            frame = 0;
            state.ResumeTiming();
        }
        world->Frame();
        ++frame;
    }
}

// A stack: timed and measured awake (our world sleeps a still body after four sub-steps,
// which would leave nothing to time), the top box's drift at the end of the measured
// frames, and the time it takes to fall asleep from its start.
template <class World>
void RunStack(benchmark::State& state, const ContactScene& scene)
{
    state.counters["drift_mm"] = 1000.0f * TopDrift(scene, MeasurePenetration<World>(state, scene, false));
    MeasureSleep<World>(state, scene);
    TimeFrames<World>(state, scene, false);
}

// A drop: timed, measured and put to sleep as a game runs it, sleeping on; the bodies that
// fell through the ground by the end of the measured frames.
template <class World>
void RunDrop(benchmark::State& state, const ContactScene& scene)
{
    state.counters["fallen"] = CountFallenThrough(scene, MeasurePenetration<World>(state, scene, true));
    MeasureSleep<World>(state, scene);
    TimeFrames<World>(state, scene, true);
}

// The frame in which a small push on the top body wakes the sleeping scene; between
// iterations the scene is stepped untimed until it sleeps again. A scene still awake after
// kSleepFrameCap frames fails the row, so that no ordinary awake frame is timed as a wake.
template <class World>
void RunWake(benchmark::State& state, const ContactScene& scene)
{
    World world(scene, true);
    const int top = static_cast<int>(scene.bodies.size()) - 1;
    for (auto _ : state) {
        state.PauseTiming();
        const bool asleep = FramesToSleep(&world) >= 0;
        state.ResumeTiming();
        if (!asleep) {
            state.SkipWithError("the scene did not fall asleep before the push");
            break;
        }
        world.Push(top, mVec3(0.0f, 0.0f, 0.2f * scene.bodies[top].mass));
        world.Frame();
    }
}

// Each iteration moves the cloud on one frame and finds its pairs. Over the timed frames:
// "pairs", the pairs found a frame; "overlaps", the boxes that truly overlap a frame,
// counted afterwards and the same for every engine; "s_per_pair", the time per pair found,
// which sets each engine's time against what it hands on to its narrow phase.
template <class Finder>
void RunPairFinding(benchmark::State& state, const ContactScene& scene)
{
    Finder finder(scene);
    int frame = 0;
    int64_t found = 0;
    for (auto _ : state) {
        found += finder.FindPairs(++frame);
    }
    int64_t overlaps = 0;
    for (int counted = 1; counted <= frame; ++counted) {
        overlaps += CountCloudOverlaps(scene, counted);
    }
    using benchmark::Counter;
    state.counters["pairs"] = Counter(static_cast<double>(found), Counter::kAvgIterations);
    state.counters["overlaps"] = Counter(static_cast<double>(overlaps), Counter::kAvgIterations);
    state.counters["s_per_pair"] = Counter(static_cast<double>(found), Counter::kIsRate | Counter::kInvert);
}

// Registers fn as the row "<scene>/<engine>", timed in milliseconds.
template <class Fn>
benchmark::internal::Benchmark* AddRow(const std::string& scene, const char* engine, Fn fn)
{
    return benchmark::RegisterBenchmark((scene + "/" + engine).c_str(), fn)->Unit(benchmark::kMillisecond);
}

} // namespace contactbench
