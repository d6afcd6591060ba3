// The fire system's overlap finder against Bullet's btAxisSweep3 and a brute-force peer, on
// the same seeded scenes: 100, 1,000 and 5,136 boxes of 1 to 3 metres at the density of
// 1,000 in a 40-metre cube, either each moving 0.1 m a frame along its own line (there and
// back over kFrames frames, so every run starts where the last one ended), or teleporting:
// each frame one box in kTeleportShare jumps to a fresh place (a respawn) and the others
// stay; and a map start, 1,300 boxes registered at once. Ours moves
// each box in the finder, which keeps the pair set; Bullet moves each proxy (setAabb) and
// keeps its pair cache; the brute force tests every two boxes each frame. Before timing,
// ours is checked against the brute force on every frame of the scene; a mismatch fails
// the row. Bullet's 16-bit quantised boxes are a little larger, so its pair count may be
// a little higher.

#include "gcKernel/fire/gcFireObject.h"
#include "gcKernel/fire/gcSweepAndPrune.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cNamed.h"

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <btBulletCollisionCommon.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int kFrames = 64;
constexpr int kMaxObjects = 5136;
constexpr int kMaxPairEntries = 90000;
constexpr int kMapStartObjects = 1300;
constexpr int kTeleportShare = 50; // one box in 50 jumps each teleporting frame

enum Motion { kMoving = 0, kTeleporting = 1 };

// Nothing burns here: the finder only needs a fire object whose reflected part is a cNamed.
class QuietObject : public cNamed, public gcFireObject {
public:
    QuietObject() : cNamed(nullptr) {}

    cBase* GetFireBase() override { return this; }
    void ApplyEmittedHeat(float /*heat*/, const mVec3& /*centre*/, float /*radius*/) override {}
    bool IsSurface() const override { return false; }
    bool IsConnected(gcFireObject* /*other*/) override { return true; }
};

// Every box on every frame, boxes[frame * count + i], and the scene's bounds.
struct Scene {
    int count = 0;
    float side = 0.0f; // metres
    std::vector<mBox> boxes;

    const mBox* Frame(int frame) const { return &boxes[size_t(frame) * size_t(count)]; }
};

Scene MakeScene(int count, Motion motion)
{
    Scene scene;
    scene.count = count;
    scene.side = 40.0f * std::cbrt(float(count) / 1000.0f);
    std::mt19937 random(uint32_t(count) * 2u + uint32_t(motion));
    std::uniform_real_distribution<float> position(0.0f, scene.side);
    std::uniform_real_distribution<float> size(1.0f, 3.0f);
    std::normal_distribution<float> direction(0.0f, 1.0f);
    scene.boxes.resize(size_t(kFrames) * size_t(count));
    for (int i = 0; i < count; ++i) {
        const mVec3 extent(size(random), size(random), size(random));
        mVec3 base(position(random), position(random), position(random));
        mVec3 step(direction(random), direction(random), direction(random));
        step.Scale(0.1f / std::sqrt(step.Dot(step)));
        for (int frame = 0; frame < kFrames; ++frame) {
            mVec3 min = base;
            if (motion == kTeleporting) {
                if ((i + frame) % kTeleportShare == 0) {
                    base = mVec3(position(random), position(random), position(random));
                }
                min = base;
            } else {
                const int leg = frame < kFrames / 2 ? frame : kFrames - frame;
                min.AddScaled(step, float(leg));
            }
            mVec3 max = min;
            max += extent;
            scene.boxes[size_t(frame) * size_t(count) + size_t(i)] = mBox(min, max);
        }
    }
    return scene;
}

const Scene& GetScene(int count, Motion motion)
{
    static std::map<std::pair<int, int>, Scene> scenes;
    auto found = scenes.find({count, motion});
    if (found == scenes.end()) {
        found = scenes.emplace(std::make_pair(count, int(motion)), MakeScene(count, motion)).first;
    }
    return found->second;
}

bool Overlap(const mBox& a, const mBox& b)
{
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y &&
           a.min.z <= b.max.z && a.max.z >= b.min.z;
}

// The finder with every box of the scene registered at frame 0.
class OurFinder {
public:
    explicit OurFinder(const Scene& scene)
        : m_scene(scene), m_finder(kMaxObjects, kMaxPairEntries, &m_pool), m_objects(size_t(scene.count))
    {
        for (int i = 0; i < scene.count; ++i) {
            m_finder.AddObject(scene.Frame(0)[i], &m_objects[size_t(i)]);
        }
    }
    // The pairs after frame.
    int Step(int frame)
    {
        const mBox* const boxes = m_scene.Frame(frame);
        for (int i = 0; i < m_scene.count; ++i) {
            m_finder.UpdateObject(i, boxes[i]);
        }
        return m_finder.GetPairs().GetEntryCount() / 2;
    }

private:
    const Scene& m_scene;
    cDynamicMemPool m_pool {"gcSweepAndPruneBench", 1u << 24, 0};
    gcSweepAndPrune m_finder;
    std::vector<QuietObject> m_objects;
};

btVector3 Bt(const mVec3& v) { return btVector3(v.x, v.y, v.z); }

// Bullet's sweep and prune over the scene's bounds with its default pair cache.
class BulletFinder {
public:
    explicit BulletFinder(const Scene& scene)
        : m_scene(scene), m_dispatcher(&m_configuration),
          m_broadphase(btVector3(-4.0f, -4.0f, -4.0f), btVector3(scene.side + 8.0f, scene.side + 8.0f,
                       scene.side + 8.0f), kMaxObjects)
    {
        for (int i = 0; i < scene.count; ++i) {
            const mBox& box = scene.Frame(0)[i];
            m_proxies.push_back(m_broadphase.createProxy(Bt(box.min), Bt(box.max), BOX_SHAPE_PROXYTYPE, nullptr,
                                                         1, -1, &m_dispatcher));
        }
    }
    int Step(int frame)
    {
        const mBox* const boxes = m_scene.Frame(frame);
        for (int i = 0; i < m_scene.count; ++i) {
            m_broadphase.setAabb(m_proxies[size_t(i)], Bt(boxes[i].min), Bt(boxes[i].max), &m_dispatcher);
        }
        return m_broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
    }

private:
    const Scene& m_scene;
    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher;
    btAxisSweep3 m_broadphase;
    std::vector<btBroadphaseProxy*> m_proxies;
};

class BruteForce {
public:
    explicit BruteForce(const Scene& scene) : m_scene(scene) {}
    int Step(int frame)
    {
        const mBox* const boxes = m_scene.Frame(frame);
        int pairs = 0;
        for (int i = 0; i < m_scene.count; ++i) {
            for (int j = i + 1; j < m_scene.count; ++j) {
                pairs += Overlap(boxes[i], boxes[j]) ? 1 : 0;
            }
        }
        return pairs;
    }

private:
    const Scene& m_scene;
};

bool AgreesWithBruteForce(const Scene& scene)
{
    OurFinder ours(scene);
    BruteForce peer(scene);
    for (int frame = 0; frame < kFrames; ++frame) {
        if (ours.Step(frame) != peer.Step(frame)) {
            return false;
        }
    }
    return true;
}

template <class Finder>
void RunScene(benchmark::State& state, bool check)
{
    const Scene& scene = GetScene(int(state.range(0)), Motion(state.range(1)));
    if (check && !AgreesWithBruteForce(scene)) {
        state.SkipWithError("the finder's pairs differ from brute force");
        return;
    }
    Finder finder(scene);
    int pairs = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            pairs = finder.Step(frame);
        }
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = pairs;
}

void Scenes(benchmark::internal::Benchmark* bench)
{
    for (const int motion : {kMoving, kTeleporting}) {
        for (const int count : {100, 1000, kMaxObjects}) {
            bench->Args({count, motion});
        }
    }
    bench->ArgNames({"boxes", "teleport"})->Unit(benchmark::kMillisecond);
}

void BM_SweepAndPruneScene(benchmark::State& state) { RunScene<OurFinder>(state, true); }
BENCHMARK(BM_SweepAndPruneScene)->Apply(Scenes);

void BM_BulletAxisSweepScene(benchmark::State& state) { RunScene<BulletFinder>(state, false); }
BENCHMARK(BM_BulletAxisSweepScene)->Apply(Scenes);

void BM_BruteForceMoving1000(benchmark::State& state)
{
    BruteForce peer(GetScene(1000, kMoving));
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

// A map start: 1,300 boxes into an empty finder at once (ours registers them in one sorted
// pass, without pairs among them, as the surfaces do; Bullet adds proxy by proxy).
void BM_SweepAndPruneMapStart(benchmark::State& state)
{
    const Scene& scene = GetScene(kMapStartObjects, kMoving);
    cDynamicMemPool pool {"gcSweepAndPruneBench", 1u << 24, 0};
    gcSweepAndPrune finder(kMaxObjects, kMaxPairEntries, &pool);
    std::vector<QuietObject> objects(kMapStartObjects);
    std::vector<gcSweepAndPrune::sNewObject> added(kMapStartObjects);
    for (auto _ : state) {
        finder.Clear();
        for (int i = 0; i < kMapStartObjects; ++i) {
            added[size_t(i)] = {scene.Frame(0)[i], &objects[size_t(i)], -1};
        }
        finder.AddObjects(added.data(), kMapStartObjects);
        benchmark::DoNotOptimize(added.back().index);
    }
}
BENCHMARK(BM_SweepAndPruneMapStart)->Unit(benchmark::kMicrosecond);

void BM_BulletAxisSweepMapStart(benchmark::State& state)
{
    const Scene& scene = GetScene(kMapStartObjects, kMoving);
    for (auto _ : state) {
        btDefaultCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher(&configuration);
        btAxisSweep3 broadphase(btVector3(-4.0f, -4.0f, -4.0f),
                                btVector3(scene.side + 8.0f, scene.side + 8.0f, scene.side + 8.0f), kMaxObjects);
        for (int i = 0; i < kMapStartObjects; ++i) {
            const mBox& box = scene.Frame(0)[i];
            broadphase.createProxy(Bt(box.min), Bt(box.max), BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, &dispatcher);
        }
        benchmark::DoNotOptimize(broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
    }
}
BENCHMARK(BM_BulletAxisSweepMapStart)->Unit(benchmark::kMicrosecond);

} // namespace
