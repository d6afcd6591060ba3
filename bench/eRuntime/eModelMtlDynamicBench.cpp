// The cost of the per-draw constants of model materials: 10,000 draws of one model kind,
// each with its own frame, through the kind's ApplyDynamic (the shared transforms and
// lighting into every model family's block, then the kind's colours), against a plain loop
// that computes the same floats and stores them into the same rows of the same blocks. The
// device's programs are switched off while it runs, so nothing is uploaded: only the filling
// is measured.

#include "support/QueuedGeom.h"
#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eDynamicLightModelMtl.h"
#include "eRuntime/render/material/eOnePassModelMtl.h"
#include "eRuntime/render/material/eReflectionModelMtl.h"
#include "eRuntime/render/material/eRefractionModelMtl.h"
#include "eRuntime/render/material/eShadowFillModelMtl.h"
#include "eRuntime/render/material/eShadowVolumeModelMtl.h"
#include "eRuntime/render/material/eSilhouetteModelMtl.h"
#include "eRuntime/render/material/eTwoPassModelMtl.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "mAlgebra/mMatrix4.h"
#include "mAlgebra/mOCS.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kDraws = 10000;
constexpr float kPositionScale = 1.0f / 128.0f;
// Maps a colour byte to the range 0 to 1: 255 gives 1 and 51 gives 0.2.
constexpr float kToUnit = 1.0f / 255.0f;

class bGeom : public QueuedGeom {
public:
    // Empty because this geometry only fills the record's geom pointer; the benchmarks apply
    // constants and draw nothing.
    void Draw(const eDrawInfo& /*drawInfo*/) const override {}
};

// The draws of one frame: frames turning and moving, lights and tints varying.
struct bScene {
    bScene()
    {
        camera.SetCameraToWorld(mOCS(mVec3(1, -20, 3), mBasis::Identity()), true);
        camera.SetAmbient(eColor(0x00202020u));
        // Called once the camera is placed, because PlainFill reads the world-to-projection matrix
        // from it.
        camera.UpdateWorldToProj();
        for (int i = 0; i < kDraws; ++i) {
            mBasis basis;
            basis.SetH(static_cast<float>(i % 360));
            // The position pair repeats after 3,700 draws (100 times 37), but together with the
            // 360 headings the pattern takes 66,600 to repeat. No two of the 10,000 draws
            // therefore have the same inputs.
            frames.emplace_back(mVec3(static_cast<float>(i % 100), static_cast<float>(i % 37), 1.0f), basis);
            // The product wraps in 32 bits and its low 24 bits become the colour. Draw 0 gets
            // black, 0xFF000000, and draw 1 gets 0xFF3779B1. The multiplier is odd, so the colours
            // do not repeat within the 10,000 draws.
            lights.push_back(eColor(0xFF000000u | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFFu)));
        }
        // The record points at members of this same object, so a copied or moved scene would still
        // refer to the old one. The benchmarks build it in place and keep it there.
        record.geom = &geom;
        record.camera = &camera;
        record.color = eColor(0xFFFFE0C0u);
        record.opacity = 0.75f;
        record.opacity2 = 200;
    }

    bGeom geom;
    eCamera camera;
    eDrawInfo record;
    // Runs parallel to lights: entry i of both belongs to draw i.
    std::vector<mOCS> frames;
    std::vector<eColor> lights;
};

// Hides the device's programs while it lives.
class bNoPrograms {
public:
    // Clears the whole flag word and not single bits, so the old value has to be kept for the
    // destructor to put back.
    bNoPrograms() : m_saved(eVideoPlatform::s_nCapFlags) { eVideoPlatform::s_nCapFlags = 0; }
    ~bNoPrograms() { eVideoPlatform::s_nCapFlags = m_saved; }
    // Not copyable, since a second copy would restore the flags again, possibly at a later and
    // wrong moment.
    bNoPrograms(const bNoPrograms&) = delete;
    bNoPrograms& operator=(const bNoPrograms&) = delete;

private:
    uint32_t m_saved;
};

// Names a destination by its block and first row. A matrix stored there also takes the three rows
// that follow.
struct bRows {
    eShaderConstantBlock* block;
    uint32_t row;
};

void Store(const bRows& to, const mMatrix4& m)
{
    // Copies 64 bytes, which is 16 floats or four rows of four. This relies on the matrix elements
    // and the block's rows each being contiguous.
    std::memcpy(to.block->GetRow(to.row), &m[0], 64);
}

// Taking a reference to an array of exactly four floats lets the compiler refuse any other length,
// so the 16-byte copy cannot read past the source.
void Store(const bRows& to, const float (&row)[4])
{
    std::memcpy(to.block->GetRow(to.row), row, 16);
}

// What the shared step and a kind's colours compute, written straight into the rows.
void PlainFill(const bScene& scene, const mOCS& frame, eColor light, eColor emissive, bool twoPass, eColor diffuse,
               eColor diffuse2)
{
    // The tables are static, so the row lookups by name are done once and not for each draw. This
    // one lists nine vertex blocks, and each of them gets the projection matrix on each call,
    // whichever kind is being compared.
    static const bRows projection[] = {
        {&g_ShadowVolumeVertexConstants, kShadowVolumeVertexLayout.Row("localToProjection")},
        {&g_ShadowFillVertexConstants, kShadowFillVertexLayout.Row("localToProjection")},
        {&g_OnePassVertexConstants, kOnePassVertexLayout.Row("localToProjection")},
        {&g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("localToProjection")},
        {&g_SilhouetteVertexConstants, kSilhouetteVertexLayout.Row("localToProjection")},
        {&g_DynamicLightVertexConstants, kDynamicLightVertexLayout.Row("localToProjection")},
        {&g_ProjectedVertexConstants, kProjectedVertexLayout.Row("localToProjection")},
        {&g_ReflectionVertexConstants, kReflectionVertexLayout.Row("localToProjection")},
        {&g_RefractionVertexConstants, kRefractionVertexLayout.Row("localToProjection")},
    };
    // Six of the nine blocks: shadow volume, shadow fill and silhouette are not given a camera
    // matrix here.
    static const bRows toCamera[] = {
        {&g_OnePassVertexConstants, kOnePassVertexLayout.Row("localToCamera")},
        {&g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("localToCamera")},
        {&g_DynamicLightVertexConstants, kDynamicLightVertexLayout.Row("localToCamera")},
        {&g_ProjectedVertexConstants, kProjectedVertexLayout.Row("localToCamera")},
        {&g_ReflectionVertexConstants, kReflectionVertexLayout.Row("localToCamera")},
        {&g_RefractionVertexConstants, kRefractionVertexLayout.Row("localToCamera")},
    };
    // The same matrix goes by different row names, localToCameraNS, localToCameraNoS and
    // localToCameraUnscaled, so each entry has to use the spelling of its own layout.
    static const bRows unscaled[] = {
        {&g_OnePassVertexConstants, kOnePassVertexLayout.Row("localToCameraNS")},
        {&g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("localToCameraNS")},
        {&g_DynamicLightVertexConstants, kDynamicLightVertexLayout.Row("localToCameraNoS")},
        {&g_RefractionVertexConstants, kRefractionVertexLayout.Row("localToCameraUnscaled")},
    };
    // Each entry holds its rows in the order direction, ambient, light colour. The loop that
    // stores them goes by index, so a new entry must keep that order.
    static const bRows lit[][3] = {
        {{&g_OnePassVertexConstants, kOnePassVertexLayout.Row("lightDir")},
            {&g_OnePassVertexConstants, kOnePassVertexLayout.Row("materialAmbient")},
            {&g_OnePassVertexConstants, kOnePassVertexLayout.Row("lightColor")}},
        {{&g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("lightDir")},
            {&g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("materialAmbient")},
            {&g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("lightColor")}},
        {{&g_SilhouetteVertexConstants, kSilhouetteVertexLayout.Row("lightDir")},
            {&g_SilhouetteVertexConstants, kSilhouetteVertexLayout.Row("materialAmbient")},
            {&g_SilhouetteVertexConstants, kSilhouetteVertexLayout.Row("lightColor")}},
        {{&g_ReflectionVertexConstants, kReflectionVertexLayout.Row("lightDir")},
            {&g_ReflectionVertexConstants, kReflectionVertexLayout.Row("materialAmbient")},
            {&g_ReflectionVertexConstants, kReflectionVertexLayout.Row("lightColor")}},
        {{&g_RefractionVertexConstants, kRefractionVertexLayout.Row("lightDir")},
            {&g_RefractionVertexConstants, kRefractionVertexLayout.Row("materialAmbient")},
            {&g_RefractionVertexConstants, kRefractionVertexLayout.Row("lightColor")}},
    };
    const eCamera& camera = scene.camera;
    const mMatrix4 world(frame);
    mMatrix4 m;
    // The position scale is folded into the matrix, so a stored coordinate of 128 counts as 1. The
    // matrix m is reused for the next two results, so each must be stored before the next is
    // computed.
    m.ScaleXformTranspose(kPositionScale, kPositionScale, kPositionScale, world, camera.GetWorldToProjection());
    for (const bRows& to : projection) {
        Store(to, m);
    }
    m.ScaleXformTranspose(kPositionScale, kPositionScale, kPositionScale, world, camera.GetWorldToCamera());
    for (const bRows& to : toCamera) {
        Store(to, m);
    }
    // Leaves out the position scale, unlike the two matrices above.
    m.XformTranspose(world, camera.GetWorldToCamera());
    for (const bRows& to : unscaled) {
        Store(to, m);
    }
    // A direction of length 1, since three times 0.57735 squared is 1.
    const mVec3 d(-0.57735f, 0.57735f, -0.57735f);
    // The dot products with the frame's three axes express the direction in the frame's own axes.
    // An unturned frame gives d back unchanged.
    const float dir[4] = {frame.basis[0].Dot(d), frame.basis[1].Dot(d), frame.basis[2].Dot(d), 1.0f};
    const mVec3& ambientIn = camera.GetAmbient();
    const eColor tint = scene.record.color;
    const float l[3] = {light.GetRed() * kToUnit, light.GetGreen() * kToUnit, light.GetBlue() * kToUnit};
    // The sum is clamped before the tint is applied, so the tint can only lower a channel. In draw
    // 1 the red light is 55/255, or 0.216; 0.6 of it is 0.129, and the emissive 16/255 adds 0.063,
    // giving 0.192 on top of the camera's ambient. The red tint of 255 leaves that as it is, while
    // the blue tint of 192 limits blue to 0.753.
    const float ambient[4] = {
        std::clamp(ambientIn.x + emissive.GetRed() * kToUnit + 0.6f * l[0], 0.0f, 1.0f) * tint.GetRed() * kToUnit,
        std::clamp(ambientIn.y + emissive.GetGreen() * kToUnit + 0.6f * l[1], 0.0f, 1.0f) * tint.GetGreen() * kToUnit,
        std::clamp(ambientIn.z + emissive.GetBlue() * kToUnit + 0.6f * l[2], 0.0f, 1.0f) * tint.GetBlue() * kToUnit,
        tint.GetAlpha() * kToUnit};
    // The other part of the light: 0.6 went into the ambient term and 0.4 goes here, so a full
    // channel is divided without gain or loss.
    const float directional[4] = {0.4f * l[0], 0.4f * l[1], 0.4f * l[2], 0.0f};
    for (const auto& rows : lit) {
        Store(rows[0], dir);
        Store(rows[1], ambient);
        Store(rows[2], directional);
    }
    const float opacity = scene.record.opacity;
    // The record's opacity scales alpha only. With the white diffuse colour passed by the plain
    // loop, alpha is 1 times 0.75, or 0.75.
    const float colour[4] = {diffuse.GetRed() * kToUnit, diffuse.GetGreen() * kToUnit, diffuse.GetBlue() * kToUnit,
        diffuse.GetAlpha() * kToUnit * opacity};
    // The one-pass case ends here, so just one of the two materialColor rows is written in a call.
    if (!twoPass) {
        Store({&g_OnePassVertexConstants, kOnePassVertexLayout.Row("materialColor")}, colour);
        return;
    }
    Store({&g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("materialColor")}, colour);
    // The second colour takes its alpha from the record's second opacity, so the two passes can
    // fade separately.
    const float colour2[4] = {diffuse2.GetRed() * kToUnit, diffuse2.GetGreen() * kToUnit,
        diffuse2.GetBlue() * kToUnit, diffuse2.GetAlpha() * kToUnit * scene.record.GetOpacity2()};
    // Goes into a pixel block, whereas the other rows in this function go into vertex blocks.
    Store({&g_TwoPassPixelConstants, kTwoPassPixelLayout.Row("materialColor2")}, colour2);
}

template <class Material>
void BM_ModelMtlApplyDynamic(benchmark::State& state)
{
    const bScene scene;
    // Declared before the material is made and destroyed after it: the delete at the end runs
    // while the pool still exists.
    cDynamicMemPool pool("bench model materials", 64 * 1024, 0);
    Material* const material = Material::New(&pool, nullptr);
    // The same emissive colour that the plain loop passes to PlainFill, so both sides compute with
    // equal input.
    material->SetEmissiveColor(eColor(0x00100800u));
    // Lives until the function returns, so the flags are cleared for the whole timed loop and come
    // back on leaving.
    const bNoPrograms noPrograms;
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i) {
            material->ApplyDynamic(scene.record, scene.frames[static_cast<size_t>(i)], kPositionScale,
                eModelMtl::kDynamic_Transforms, scene.lights[static_cast<size_t>(i)]);
        }
        // Together with the clobber this makes the compiler treat the blocks as read after each
        // round, so it cannot drop the stores as unused.
        benchmark::DoNotOptimize(g_OnePassVertexConstants.GetData());
        benchmark::ClobberMemory();
    }
    // One item is one draw, so the rates of the engine and plain runs compare directly.
    state.SetItemsProcessed(state.iterations() * kDraws);
    delete material;
}

template <bool TwoPass>
void BM_ModelMtlPlainLoop(benchmark::State& state)
{
    // Needs no bNoPrograms, because PlainFill only copies floats into the blocks and makes no
    // device call.
    const bScene scene;
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i) {
            // White for both diffuse colours, which leaves the alphas equal to the two opacities
            // of the record.
            PlainFill(scene, scene.frames[static_cast<size_t>(i)], scene.lights[static_cast<size_t>(i)],
                eColor(0x00100800u), TwoPass, eColor(0xFFFFFFFFu), eColor(0xFFFFFFFFu));
        }
        // Names the one-pass block even when TwoPass is true; the clobber on the next line covers
        // the other global blocks.
        benchmark::DoNotOptimize(g_OnePassVertexConstants.GetData());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kDraws);
}

} // namespace

// The engine and plain runs of a kind share a name up to the last part, so a filter on that prefix
// runs the pair together.
BENCHMARK(BM_ModelMtlApplyDynamic<eOnePassModelMtl>)->Name("ModelMtlDynamic/OnePass/engine");
BENCHMARK(BM_ModelMtlPlainLoop<false>)->Name("ModelMtlDynamic/OnePass/plain");
BENCHMARK(BM_ModelMtlApplyDynamic<eTwoPassModelMtl>)->Name("ModelMtlDynamic/TwoPass/engine");
// Compared with the one-pass loop, this adds one more row per draw, the second colour in the pixel
// block; the shared matrices and lighting are the same.
BENCHMARK(BM_ModelMtlPlainLoop<true>)->Name("ModelMtlDynamic/TwoPass/plain");
// The other kinds add their colours (and the silhouette its offset) to the same shared
// step; the one-pass plain loop is their yardstick.
BENCHMARK(BM_ModelMtlApplyDynamic<eReflectionModelMtl>)->Name("ModelMtlDynamic/Reflection/engine");
BENCHMARK(BM_ModelMtlApplyDynamic<eRefractionModelMtl>)->Name("ModelMtlDynamic/Refraction/engine");
BENCHMARK(BM_ModelMtlApplyDynamic<eSilhouetteModelMtl>)->Name("ModelMtlDynamic/Silhouette/engine");
BENCHMARK(BM_ModelMtlApplyDynamic<eDynamicLightModelMtl>)->Name("ModelMtlDynamic/DynamicLight/engine");
BENCHMARK(BM_ModelMtlApplyDynamic<eShadowVolumeModelMtl>)->Name("ModelMtlDynamic/ShadowVolume/engine");
BENCHMARK(BM_ModelMtlApplyDynamic<eShadowFillModelMtl>)->Name("ModelMtlDynamic/ShadowFill/engine");
