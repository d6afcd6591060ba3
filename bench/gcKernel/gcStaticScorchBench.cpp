// The static scorch at its limits: map start reading and binding a scorch file of 3,100
// objects and 74,400 vertex entries over 31 models (the exporter's own file) and registering
// the objects with the overlap finder, then map end; and a heat request offered to all 3,100
// objects. Counter: the share of a 1/30 s frame, in per cent. No peer: the goals are absolute (map start,
// with the surfaces, under 50 ms; a request well under a frame).

#include "ScorchBenchModels.h"
#include "support/DataFileTestSupport.h"

#include "gcKernel/fire/gcStaticScorchMgr.h"
#include "gcKernel/fire/gcSweepAndPrune.h"

#include "cFoundation/memory/cDynamicMemPool.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr double kFrameSeconds = 1.0 / 30.0;

// The models, their scorch file in a data folder of its own, a finder and a manager.
class ScorchScene {
public:
    ScorchScene()
    {
        AddScorchModels(m_world);
        m_mgr->BuildScorchData(&m_world.World(), 0);
    }

    gcStaticScorchMgr& Mgr() { return *m_mgr; }
    const eWorld* World() { return &m_world.World(); }

private:
    TemporaryDataFolder m_data;
    cDynamicMemPool m_pool {"gcStaticScorchBench", 1u << 24, 0};
    gcSweepAndPrune m_finder {5136, 90000, &m_pool};
    StaticModelWorldBuilder m_world {0x5C5};
    std::unique_ptr<gcStaticScorchMgr> m_mgr = std::make_unique<gcStaticScorchMgr>(&m_pool, &m_finder);
};

// The share of a frame, in per cent, that each of iterations taking seconds in all took.
double FramePercent(double seconds, benchmark::IterationCount iterations)
{
    return iterations > 0 ? 100.0 * seconds / double(iterations) / kFrameSeconds : 0.0;
}

void BM_StaticScorchMapStart(benchmark::State& state)
{
    ScorchScene scene;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Mgr().OnMapStarted(scene.World(), 0);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        if (scene.Mgr().GetObjectCount() != gcStaticScorchMgr::kMaxObjects) {
            state.SkipWithError("the scorch file was not bound");
        }
        scene.Mgr().OnMapEnded();
        state.ResumeTiming();
    }
    state.counters["frame%"] = FramePercent(seconds, state.iterations());
}
BENCHMARK(BM_StaticScorchMapStart)->Unit(benchmark::kMillisecond);

void BM_StaticScorchApplyHeat(benchmark::State& state)
{
    ScorchScene scene;
    scene.Mgr().OnMapStarted(scene.World(), 0);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scene.Mgr().ApplyHeat(1.0f, mVec3(100.0f, 0.0f, 10.0f), 3.0f);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["frame%"] = FramePercent(seconds, state.iterations());
    scene.Mgr().OnMapEnded();
}
BENCHMARK(BM_StaticScorchApplyHeat)->Unit(benchmark::kMicrosecond);

} // namespace
