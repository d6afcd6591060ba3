// Skinning on the processor against the same skinning written plainly with Eigen: one frame
// is 100 models of 10,000 vertices with four bones each, every model with its own 64 bone
// matrices, written as packed 16-byte vertices into a buffer as large as the frame's
// output. Both sides read the same stored skin vertices and follow the same rule (each
// bone's transform weighted, w3 = 1 - (w0 + w1 + w2), positions × the position scale and
// normals × 16384 saturated to 16 bits). Each reports its time per vertex; the ratio of
// the pair is the figure to watch.

#include "eRuntime/geom/eStaticMeshVisData.h"
#include "eRuntime/model/eDynamicMeshVisData.h"
#include "eRuntime/model/eSkinBlender.h"

#include "mAlgebra/mOCS.h"
#include "mAlgebra/mQuat.h"

#include <Eigen/Geometry>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kModels = 100;
constexpr int kVerts = 10000;
constexpr int kBones = 64;
constexpr float kPositionScale = 1024.0f;

// A mesh of four-bone vertices spread over a few units, weights that leave a share for
// the fourth bone.
struct bSkinMesh {
    bSkinMesh() : verts(kVerts), texCoords(kVerts)
    {
        for (int i = 0; i < kVerts; ++i) {
            eDynamicMeshSkinVert& vert = verts[size_t(i)];
            vert.pos[0] = int16_t((i * 37) % 4000 - 2000);
            vert.pos[1] = int16_t((i * 91) % 4000 - 2000);
            vert.pos[2] = int16_t((i * 13) % 4000);
            vert.normal[0] = int8_t(i % 64 - 32);
            vert.normal[1] = int8_t(48 - i % 32);
            vert.normal[2] = 20;
            vert.bone0 = uint8_t(i % kBones);
            vert.bone1 = uint8_t((i + 7) % kBones);
            vert.bone2 = uint8_t((i + 19) % kBones);
            vert.bone3 = uint8_t((i + 40) % kBones);
            vert.weights[0] = uint8_t(100 + i % 60);
            vert.weights[1] = uint8_t(50 + i % 30);
            vert.weights[2] = uint8_t(20 + i % 20);
            texCoords[size_t(i)] = {int16_t(i % 1024), int16_t(-(i % 512))};
        }
        source.verts = verts.data();
        source.texCoords = texCoords.data();
        source.groupCounts[3] = kVerts;
        source.invPositionScale = 1.0f / kPositionScale;
        source.positionScale = kPositionScale;
    }

    std::vector<eDynamicMeshSkinVert> verts;
    std::vector<eDynamicMeshTexCoord> texCoords;
    eSkinBlender::eSource source;
};

// Bone b of model m: a turn about a tilted axis and a small move, as a pose gives.
mOCS BoneFrame(int m, int b)
{
    const float angle = float(m * kBones + b) * 0.01f;
    const mVec3 axis(0.3f, 0.5f, 0.81f);
    const float s = std::sin(angle * 0.5f);
    const mQuat turn(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
    mOCS frame;
    frame.basis.SetQuat(turn);
    frame.origin = mVec3(float(b) * 0.01f, float(m) * 0.001f, 0.1f);
    return frame;
}

struct bOurs {
    bOurs() : bones(size_t(kModels) * eSkinBlender::kBoneTableSize, mOCS::Identity())
    {
        for (int m = 0; m < kModels; ++m) {
            for (int b = 0; b < kBones; ++b) {
                bones[size_t(m * eSkinBlender::kBoneTableSize + b)] = BoneFrame(m, b);
            }
        }
    }
    std::vector<mOCS> bones;
};

// The peer's bones: column-vector form of the same frames, p' = R·p + t.
struct bEigenBone {
    Eigen::Matrix3f rotation;
    Eigen::Vector3f translation;
};

struct bEigen {
    bEigen() : bones(size_t(kModels) * kBones)
    {
        for (int m = 0; m < kModels; ++m) {
            for (int b = 0; b < kBones; ++b) {
                const mOCS frame = BoneFrame(m, b);
                bEigenBone& bone = bones[size_t(m * kBones + b)];
                for (int r = 0; r < 3; ++r) {
                    for (int c = 0; c < 3; ++c) {
                        bone.rotation(c, r) = frame.basis[r][c];
                    }
                }
                bone.translation = Eigen::Vector3f(frame.origin.x, frame.origin.y, frame.origin.z);
            }
        }
    }
    std::vector<bEigenBone> bones;
};

int16_t Saturate(float value)
{
    return int16_t(std::clamp(value, -32768.0f, 32767.0f));
}

void SkinPlainly(const bSkinMesh& mesh, const bEigenBone* bones, eStaticMeshCompactVertex* out)
{
    for (int i = 0; i < kVerts; ++i) {
        const eDynamicMeshSkinVert& vert = mesh.verts[size_t(i)];
        const Eigen::Vector3f p = Eigen::Vector3f(vert.pos[0], vert.pos[1], vert.pos[2]) / kPositionScale;
        const Eigen::Vector3f n = Eigen::Vector3f(vert.normal[0], vert.normal[1], vert.normal[2]) / 64.0f;
        float w[4] = {vert.weights[0] / 255.0f, vert.weights[1] / 255.0f, vert.weights[2] / 255.0f, 0.0f};
        w[3] = 1.0f - (w[0] + w[1] + w[2]);
        const uint8_t index[4] = {vert.bone0, vert.bone1, vert.bone2, vert.bone3};
        Eigen::Vector3f skinned = Eigen::Vector3f::Zero();
        Eigen::Vector3f turned = Eigen::Vector3f::Zero();
        for (int b = 0; b < 4; ++b) {
            const bEigenBone& bone = bones[index[b]];
            skinned += w[b] * (bone.rotation * p + bone.translation);
            turned += w[b] * (bone.rotation * n);
        }
        eStaticMeshCompactVertex& vertex = out[i];
        for (int c = 0; c < 3; ++c) {
            vertex.position[c] = Saturate(skinned[c] * kPositionScale);
            vertex.normal[c] = Saturate(turned[c] * 16384.0f);
        }
        vertex.u = mesh.texCoords[size_t(i)].u;
        vertex.v = mesh.texCoords[size_t(i)].v;
    }
}

void BM_Skin_Ours(benchmark::State& state)
{
    const bSkinMesh mesh;
    const bOurs ours;
    std::vector<eStaticMeshCompactVertex> out(size_t(kModels) * kVerts);
    for (auto _ : state) {
        for (int m = 0; m < kModels; ++m) {
            eSkinBlender::BlendPacked(mesh.source, &ours.bones[size_t(m * eSkinBlender::kBoneTableSize)],
                &out[size_t(m * kVerts)]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kModels * kVerts);
}

void BM_Skin_Eigen(benchmark::State& state)
{
    const bSkinMesh mesh;
    const bEigen peer;
    std::vector<eStaticMeshCompactVertex> out(size_t(kModels) * kVerts);
    for (auto _ : state) {
        for (int m = 0; m < kModels; ++m) {
            SkinPlainly(mesh, &peer.bones[size_t(m * kBones)], &out[size_t(m * kVerts)]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kModels * kVerts);
}

} // namespace

BENCHMARK(BM_Skin_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Skin_Eigen)->Unit(benchmark::kMillisecond);
