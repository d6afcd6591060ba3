// The fire system's overlap finder against a brute-force peer finding the same pairs:
// 1,000 boxes of 1 to 3 metres in a 40-metre cube, each swinging on its own path (a
// period of kFrames frames, so every run starts where the last one ended), moved every
// frame. Ours moves each box in the finder, which keeps the pair set; the peer tests every
// two boxes each frame and lists the overlapping pairs. Before timing, both sides' pair
// counts are compared on every frame; a mismatch fails the row.

#include "gcKernel/fire/gcFireObject.h"
#include "gcKernel/fire/gcSweepAndPrune.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cNamed.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int kBoxes = 1000;
constexpr int kFrames = 64;

// Nothing burns here: the finder only needs something to hold.
class QuietObject : public gcFireObject {
public:
    cBase* GetFireBase() override { return &m_named; }
    void ApplyEmittedHeat(float /*heat*/, const mVec3& /*centre*/, float /*radius*/) override {}
    bool IsSurface() const override { return false; }
    bool IsConnected(gcFireObject* /*other*/) override { return true; }

private:
    cNamed m_named {nullptr};
};

// Every box on every frame, boxes[frame * kBoxes + i].
std::vector<mBox> MakePaths()
{
    std::mt19937 random(1000u);
    std::uniform_real_distribution<float> position(0.0f, 40.0f);
    std::uniform_real_distribution<float> size(1.0f, 3.0f);
    std::uniform_real_distribution<float> swing(-2.0f, 2.0f);
    std::vector<mBox> boxes(size_t(kFrames) * kBoxes);
    for (int i = 0; i < kBoxes; ++i) {
        const mVec3 base(position(random), position(random), position(random));
        const mVec3 extent(size(random), size(random), size(random));
        const mVec3 amplitude(swing(random), swing(random), swing(random));
        for (int frame = 0; frame < kFrames; ++frame) {
            const float phase = std::sin(6.2831853f * float(frame) / float(kFrames));
            mVec3 min = amplitude;
            min *= phase;
            min += base;
            mVec3 max = min;
            max += extent;
            boxes[size_t(frame) * kBoxes + size_t(i)] = mBox(min, max);
        }
    }
    return boxes;
}

const std::vector<mBox>& Paths()
{
    static const std::vector<mBox> paths = MakePaths();
    return paths;
}

const mBox* Frame(int frame) { return &Paths()[size_t(frame) * kBoxes]; }

bool Overlap(const mBox& a, const mBox& b)
{
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y &&
           a.min.z <= b.max.z && a.max.z >= b.min.z;
}

// The finder with every box registered at frame 0.
class MovingFinder {
public:
    MovingFinder() : m_finder(kBoxes, 90000, &m_pool), m_objects(kBoxes)
    {
        for (int i = 0; i < kBoxes; ++i) {
            m_finder.AddObject(Frame(0)[i], &m_objects[size_t(i)]);
        }
    }
    // The pairs after frame.
    int Step(int frame)
    {
        const mBox* const boxes = Frame(frame);
        for (int i = 0; i < kBoxes; ++i) {
            m_finder.UpdateObject(i, boxes[i]);
        }
        return m_finder.GetPairs().GetEntryCount() / 2;
    }

private:
    cDynamicMemPool m_pool {"gcSweepAndPruneBench", 1u << 23, 0};
    gcSweepAndPrune m_finder;
    std::vector<QuietObject> m_objects;
};

class BruteForce {
public:
    BruteForce() { m_pairs.reserve(45000); }
    int Step(int frame)
    {
        const mBox* const boxes = Frame(frame);
        m_pairs.clear();
        for (int i = 0; i < kBoxes; ++i) {
            for (int j = i + 1; j < kBoxes; ++j) {
                if (Overlap(boxes[i], boxes[j])) {
                    m_pairs.emplace_back(i, j);
                }
            }
        }
        return int(m_pairs.size());
    }

private:
    std::vector<std::pair<int, int>> m_pairs;
};

bool SidesAgree()
{
    MovingFinder ours;
    BruteForce peer;
    for (int frame = 0; frame < kFrames; ++frame) {
        if (ours.Step(frame) != peer.Step(frame)) {
            return false;
        }
    }
    return true;
}

void BM_SweepAndPruneMoving1000(benchmark::State& state)
{
    if (!SidesAgree()) {
        state.SkipWithError("the finder's pairs differ from brute force");
        return;
    }
    MovingFinder finder;
    int pairs = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            pairs = finder.Step(frame);
        }
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = pairs;
}
BENCHMARK(BM_SweepAndPruneMoving1000)->Unit(benchmark::kMillisecond);

void BM_BruteForceMoving1000(benchmark::State& state)
{
    BruteForce peer;
    int pairs = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            pairs = peer.Step(frame);
        }
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = pairs;
}
BENCHMARK(BM_BruteForceMoving1000)->Unit(benchmark::kMillisecond);

} // namespace
