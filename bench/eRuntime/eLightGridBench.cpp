// Light-grid lookups against a brute-force search of the same samples: a room of 40 × 40 × 6
// units lit by a sample every unit, slightly jittered (9,600 samples), in a k-d tree of at
// most 8 samples a leaf split at the median of the widest axis. Both sides answer the same
// question for the same 1,000,000 random points in the room (box test, room frame, nearest
// sample within 32 units); each reports its time per lookup, and the ratio of the two is the
// figure to watch.

#include "eRuntime/world/eLightGrid.h"

#include "mAlgebra/mBox.h"
#include "mAlgebra/mOCS.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int kSizeX = 40;
constexpr int kSizeY = 40;
constexpr int kSizeZ = 6;
constexpr int kLeafSamples = 8;
constexpr int kPoints = 1000000;

// Builds the tree over samples[first, first + count), which it reorders, into node `at`.
void Build(eLightGrid& grid, std::vector<eLightGridSample>& samples, int first, int count, int at,
           std::vector<eLightGridNode>& nodes)
{
    if (count <= kLeafSamples) {
        nodes[size_t(at)] = eLightGridNode::MakeLeaf(unsigned(count), unsigned(first));
        return;
    }
    const auto begin = samples.begin() + first;
    const auto end = begin + count;
    int axis = 0;
    int widest = -1;
    for (int a = 0; a < 3; ++a) {
        const auto [low, high] = std::minmax_element(begin, end,
            [a](const eLightGridSample& l, const eLightGridSample& r) { return l.pos[a] < r.pos[a]; });
        if (high->pos[a] - low->pos[a] > widest) {
            widest = high->pos[a] - low->pos[a];
            axis = a;
        }
    }
    const int half = count / 2;
    std::nth_element(begin, begin + half, end,
        [axis](const eLightGridSample& l, const eLightGridSample& r) { return l.pos[axis] < r.pos[axis]; });
    const int children = int(nodes.size());
    nodes.resize(nodes.size() + 2);
    nodes[size_t(at)] = eLightGridNode::MakeSplit(unsigned(axis), unsigned(children), (begin + half)->pos[axis]);
    Build(grid, samples, first, half, children, nodes);
    Build(grid, samples, first + half, count - half, children + 1, nodes);
}

struct LitRoom {
    LitRoom()
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
        std::vector<eLightGridSample> samples;
        for (int z = 0; z < kSizeZ; ++z) {
            for (int y = 0; y < kSizeY; ++y) {
                for (int x = 0; x < kSizeX; ++x) {
                    eLightGridSample sample;
                    const float at[3] = {float(x) + 0.5f, float(y) + 0.5f, float(z) + 0.5f};
                    for (int a = 0; a < 3; ++a) {
                        sample.pos[a] = int16_t((at[a] + jitter(random)) * 7.0f);
                    }
                    sample.colour = uint16_t(random());
                    samples.push_back(sample);
                }
            }
        }
        std::vector<eLightGridNode> nodes(1);
        Build(grid, samples, 0, int(samples.size()), 0, nodes);
        grid.SetNumNodes(int(nodes.size()));
        grid.SetNumSamples(int(samples.size()));
        std::copy(nodes.begin(), nodes.end(), grid.GetNode(0));
        std::copy(samples.begin(), samples.end(), grid.GetSample(0));
        frame.basis.MakeIdentity();
        frame.origin = mVec3(100.0f, -20.0f, 3.0f);
        box = mBox(frame.origin, mVec3(100.0f + kSizeX, -20.0f + kSizeY, 3.0f + kSizeZ));
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        points.reserve(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            points.emplace_back(box.min.x + unit(random) * kSizeX, box.min.y + unit(random) * kSizeY,
                                box.min.z + unit(random) * kSizeZ);
        }
    }

    eLightGrid grid {nullptr};
    mOCS frame;
    mBox box;
    std::vector<mVec3> points;
};

const LitRoom& Room()
{
    static const LitRoom room;
    return room;
}

// The same answer as eLightGrid::Lookup, searching every sample.
bool LookupBruteForce(const LitRoom& room, const mVec3& worldPos, eColor* out)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (room.box.min[axis] > worldPos[axis] || worldPos[axis] > room.box.max[axis]) {
            return false;
        }
    }
    mVec3 offset;
    offset.Sub(worldPos, room.frame.origin);
    mVec3 local;
    local.XformInv(offset, room.frame.basis);
    float best = eLightGrid::kMaxLookupDistanceSq;
    int bestIndex = -1;
    const int count = room.grid.GetNumSamples();
    for (int i = 0; i < count; ++i) {
        mVec3 toSample;
        toSample.Sub(room.grid.GetSample(i)->GetPos(), local);
        const float distSq = toSample.Dot(toSample);
        if (best > distSq) {
            best = distSq;
            bestIndex = i;
        }
    }
    if (bestIndex < 0) {
        return false;
    }
    *out = room.grid.GetSample(bestIndex)->GetColor();
    return true;
}

template <class LookupFn>
void RunLookups(benchmark::State& state, LookupFn&& lookup)
{
    const LitRoom& room = Room();
    size_t next = 0;
    for (auto _ : state) {
        eColor colour;
        benchmark::DoNotOptimize(lookup(room, room.points[next], &colour));
        benchmark::DoNotOptimize(colour);
        next = next + 1 == room.points.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// Whether the tree and the brute force give the same colour for the first points.
bool BothAgree(const LitRoom& room)
{
    for (int i = 0; i < 1000; ++i) {
        eColor tree;
        eColor all;
        if (room.grid.Lookup(room.frame, room.box, room.points[size_t(i)], &tree) !=
                LookupBruteForce(room, room.points[size_t(i)], &all) ||
            uint32_t(tree) != uint32_t(all)) {
            return false;
        }
    }
    return true;
}

void BM_LightGridLookup(benchmark::State& state)
{
    if (!BothAgree(Room())) {
        state.SkipWithError("the tree and the brute force disagree");
        return;
    }
    RunLookups(state, [](const LitRoom& room, const mVec3& p, eColor* out) {
        return room.grid.Lookup(room.frame, room.box, p, out);
    });
}
BENCHMARK(BM_LightGridLookup);

void BM_LightGridLookupBruteForce(benchmark::State& state)
{
    RunLookups(state, LookupBruteForce);
}
BENCHMARK(BM_LightGridLookupBruteForce);

} // namespace
