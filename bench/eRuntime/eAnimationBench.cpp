// Animation sampling and blending against the same work written plainly with Eigen
// quaternions: 100 skeletons of 64 bones, each posed by three layers (weights 1, 0.5 and
// 0.25, oldest first) of three 60-frame animations, over 1,000 updates of 10 ticks. Both
// sides read the same 16-bit keys of per-frame rotation, position and scale tracks and
// follow the same rule: the two frames around the time, slerp of their rotations and lerp
// of positions and scales, then into the pose (weight 1 replaces, else slerp and lerp by
// the weight). Each reports its time per bone and layer; the ratio of the pair is the
// figure to watch.

#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/anim/eAnimationKey.h"

#include "support/AnimationTestSupport.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cDynamicMemPool.h"

#include <Eigen/Geometry>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSkeletons = 100;
constexpr int kBones = 64;
constexpr int kLayers = 3;
constexpr int kUpdates = 1000;
constexpr int kTicksPerUpdate = 10;
constexpr int kFrames = 60;
constexpr int kFrameLength = 20; // ticks
constexpr float kLayerWeights[kLayers] = {1.0f, 0.5f, 0.25f};

// Animation a turns bone n about its own axis by (a + 1)·4k + n degrees at frame k and moves
// and scales it a little per frame.
StoredAnimation MakeAnimation(int a)
{
    StoredAnimation stored;
    stored.frameLength = kFrameLength;
    stored.frames = kFrames;
    stored.hasScaleKeys = true;
    stored.positionScale = 1.0f / 256.0f;
    stored.scaleScale = 1.0f / 1024.0f;
    stored.nodeFlags.assign(kBones, 0);
    for (int n = 0; n < kBones; ++n) {
        const Eigen::Vector3f axis = Eigen::Vector3f(float(n % 3) + 0.5f, 1.0f, float(n % 5) - 2.0f).normalized();
        for (int k = 0; k < kFrames; ++k) {
            const float half = (float((a + 1) * 4 * k + n)) * 0.5f * 0.017453292f;
            const Eigen::Vector3f v = axis * std::sin(half);
            stored.rotationKeys.push_back(StoredAnimation::Rotation(mQuat(v.x(), v.y(), v.z(), std::cos(half))));
            stored.positionKeys.push_back(
                stored.Position(mVec3(float(n) * 0.1f, float(k) * 0.05f, float(a) + float(k) * 0.01f)));
            stored.scaleKeys.push_back(stored.Scale(mVec3(1.0f + float(k) * 0.01f)));
        }
    }
    return stored;
}

struct Scene {
    std::array<StoredAnimation, kLayers> stored;
    cDynamicMemPool pool {"eAnimationBench", 4 * 1024 * 1024, 0};
    std::array<eAnimation*, kLayers> ours {};

    Scene()
    {
        const std::string path = (std::filesystem::temp_directory_path() / "eAnimationBench.anm").string();
        for (int a = 0; a < kLayers; ++a) {
            stored[a] = MakeAnimation(a);
            {
                cFile file;
                file.Create(path.c_str());
                stored[a].Write(file);
                file.Close(false);
            }
            cFile file;
            ours[a] = eAnimation::New(&pool, nullptr);
            if (!file.Open(path.c_str()) || !ours[a]->Read(file, &pool)) {
                ours[a] = nullptr;
            }
        }
        std::filesystem::remove(path);
    }
    ~Scene()
    {
        for (eAnimation* animation : ours) {
            delete animation;
        }
    }
};

Scene& SharedScene()
{
    static Scene scene;
    return scene;
}

int TimeOf(int update, int skeleton) { return update * kTicksPerUpdate + skeleton * 7; }

void BM_Sample_Ours(benchmark::State& state)
{
    Scene& scene = SharedScene();
    for (const eAnimation* animation : scene.ours) {
        if (animation == nullptr) {
            state.SkipWithError("an animation did not load");
            return;
        }
    }
    std::vector<eAnimationKey> poses(kSkeletons * kBones);
    for (auto _ : state) {
        for (int update = 0; update < kUpdates; ++update) {
            for (int s = 0; s < kSkeletons; ++s) {
                for (int layer = 0; layer < kLayers; ++layer) {
                    scene.ours[layer]->Apply(TimeOf(update, s), kLayerWeights[layer], &poses[s * kBones], nullptr,
                                             false);
                }
            }
            benchmark::DoNotOptimize(poses.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kUpdates * kSkeletons * kLayers * kBones);
}

// The same sampling, written plainly over Eigen's types.
struct EigenKey {
    Eigen::Quaternionf rotation = Eigen::Quaternionf::Identity();
    Eigen::Vector3f position = Eigen::Vector3f::Zero();
    Eigen::Vector3f scale = Eigen::Vector3f::Ones();
};

Eigen::Quaternionf DecodeRotation(const StoredAnimation::RotationKey& k)
{
    constexpr float kUnit = 1.0f / 16384.0f;
    return Eigen::Quaternionf(float(k[3]) * kUnit, float(k[0]) * kUnit, float(k[1]) * kUnit, float(k[2]) * kUnit);
}

Eigen::Vector3f DecodeVector(const StoredAnimation::VectorKey& k, float unit)
{
    return Eigen::Vector3f(float(k[0]) * unit, float(k[1]) * unit, float(k[2]) * unit);
}

void ApplyEigen(const StoredAnimation& stored, int t, float weight, EigenKey* pose)
{
    const int length = stored.frameLength * (stored.frames - 1);
    const int adjusted = t % length;
    const float f = float(adjusted) / float(stored.frameLength);
    const int key0 = int(f);
    const int key1 = adjusted != length ? key0 + 1 : key0;
    const float fraction = f - float(key0);
    const bool exact = weight == 1.0f;
    for (int n = 0; n < kBones; ++n) {
        const int first = n * stored.frames + key0;
        const int second = n * stored.frames + key1;
        const Eigen::Quaternionf rotation =
            DecodeRotation(stored.rotationKeys[first]).slerp(fraction, DecodeRotation(stored.rotationKeys[second]));
        const Eigen::Vector3f a = DecodeVector(stored.positionKeys[first], stored.positionScale);
        const Eigen::Vector3f position = a + (DecodeVector(stored.positionKeys[second], stored.positionScale) - a) * fraction;
        const Eigen::Vector3f s = DecodeVector(stored.scaleKeys[first], stored.scaleScale);
        const Eigen::Vector3f scale = s + (DecodeVector(stored.scaleKeys[second], stored.scaleScale) - s) * fraction;
        EigenKey& key = pose[n];
        if (exact) {
            key.rotation = rotation;
            key.position = position;
            key.scale = scale;
        } else {
            key.rotation = key.rotation.slerp(weight, rotation);
            key.position += (position - key.position) * weight;
            key.scale += (scale - key.scale) * weight;
        }
    }
}

void BM_Sample_Eigen(benchmark::State& state)
{
    const Scene& scene = SharedScene();
    std::vector<EigenKey> poses(kSkeletons * kBones);
    for (auto _ : state) {
        for (int update = 0; update < kUpdates; ++update) {
            for (int s = 0; s < kSkeletons; ++s) {
                for (int layer = 0; layer < kLayers; ++layer) {
                    ApplyEigen(scene.stored[layer], TimeOf(update, s), kLayerWeights[layer], &poses[s * kBones]);
                }
            }
            benchmark::DoNotOptimize(poses.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kUpdates * kSkeletons * kLayers * kBones);
}

BENCHMARK(BM_Sample_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sample_Eigen)->Unit(benchmark::kMillisecond);

} // namespace
