#pragma once

// eFireParticleQuads: what the kinds of fire particle system share when they draw: the
// batch of one quad per particle record that the flames and gas jets draw (a record's
// texture rectangle, its colour faded by the draw's opacity, the draw record's particle
// material), the camera-facing squares turned by their roll of the burning objects and
// the gas jets, and for the water kinds one camera-facing quad with the whole texture or
// one of its 2 x 2 variants, a random variant, and the close of the batch. Stateless;
// main thread, inside a frame, as the batch.

#include "cFoundation/system/cFloatToInt.h"
#include "eRuntime/render/device/eDynamicVertChunk.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eParticleSystemMtl.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eColor.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec3.h"

#include <cmath>
#include <cstdint>

class cRandomSequence;
class eFireParticleSys;

class eFireParticleQuads {
public:
    // The variants of a texture read as 2 x 2: 0 is u 0.5 to 1, v 0.5 to 1; 1 is u 0.5 to 1,
    // v 0 to 0.5; 2 is u 0 to 0.5, v 0 to 0.5; 3 is u 0 to 0.5, v 0.5 to 1. kWholeTexture
    // spans u and v from 0 to 1.
    static constexpr int kQuadrantCount = 4;
    static constexpr int kWholeTexture = -1;

    // A rectangle of the texture; v grows downwards.
    struct TextureSpan {
        float uLow, uHigh, vLow, vHigh;
    };

    // A variant from one fresh draw of random: 0 up to r 0.25, 1 up to 0.5, 2 below 0.75,
    // 3 from there.
    static int PickQuadrant(cRandomSequence& random);

    // The corner, corner + right, corner + up and corner + both, with (u low, v high),
    // (u high, v high), (u low, v low), (u high, v low) of quadrant.
    static void WriteQuad(eDynamicVertChunk& chunk, const mVec3& corner, const mVec3& right, const mVec3& up,
                          uint32_t colour, int quadrant);
    // The same with the texture rectangle span.
    static void WriteQuad(eDynamicVertChunk& chunk, const mVec3& corner, const mVec3& right, const mVec3& up,
                          uint32_t colour, const TextureSpan& span);

    // White with alpha (0 to 1) in the alpha byte, truncated.
    static uint32_t White(float alpha);

    // Ends the batch and draws it with the draw record's particle material, given the
    // camera, the identity frame (the vertices are in world space), the system's scale and
    // opacity 1 (the opacity is in the vertex colours). Nothing is drawn without a
    // particle material.
    static void Finish(eDynamicVertChunk& chunk, const eDrawInfo& drawInfo, const eFireParticleSys& system);

    // One quad per record of records[0..count), in order, in one batch of radius:
    // corners(record, &corner, &x, &y) places it at corner, corner + x, corner + y and
    // corner + x + y, with (leftU, bottomV), (rightU, bottomV), (leftU, topV), (rightU,
    // topV) of the record; its colour is the record's with the alpha byte
    // trunc(alpha / 255 x opacity x 255). draw's material is applied with frame and
    // scale, then the batch drawn. Nothing without records, camera or particle material,
    // or when the batch cannot begin.
    template <class Record, class Corners>
    static void DrawRecords(const Record* records, int count, float radius, const mOCS& frame, float scale,
                            const eDrawInfo& draw, Corners&& corners);

    // Camera-facing squares of side size centred on each record's world position, turned
    // by its roll (degrees) about the camera's forward axis, in one batch as DrawRecords.
    template <class Record>
    static void DrawRolledSquares(const Record* records, int count, float radius, float scale, const eDrawInfo& draw);
};

template <class Record, class Corners>
void eFireParticleQuads::DrawRecords(const Record* records, int count, float radius, const mOCS& frame, float scale,
                                     const eDrawInfo& draw, Corners&& corners)
{
    if (count <= 0 || draw.camera == nullptr || draw.material == nullptr ||
        !draw.material->IsA(eParticleSystemMtl::Type())) {
        return;
    }
    eDynamicVertChunk chunk;
    if (!chunk.BeginQuads(count, radius, mVec3::Zero())) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        const Record& record = records[i];
        mVec3 corner;
        mVec3 x;
        mVec3 y;
        corners(record, &corner, &x, &y);
        eColor colour = record.colour;
        colour.SetAlpha(cTruncateToRange<uint8_t>(float(colour.GetAlpha()) / 255.0f * draw.opacity * 255.0f, 0, 255));
        WriteQuad(chunk, corner, x, y, colour, TextureSpan {record.leftU, record.rightU, record.topV, record.bottomV});
    }
    chunk.End(nullptr);
    static_cast<const eParticleSystemMtl*>(draw.material)->ApplyDynamic(*draw.camera, frame, scale, 1.0f);
    chunk.Draw();
}

template <class Record>
void eFireParticleQuads::DrawRolledSquares(const Record* records, int count, float radius, float scale,
                                           const eDrawInfo& draw)
{
    if (draw.camera == nullptr) {
        return;
    }
    constexpr float kRadiansPerDegree = 0.017453292f;
    const mBasis& view = draw.camera->GetCameraToWorld().basis;
    DrawRecords(records, count, radius, mOCS::Identity(), scale, draw,
        [&](const Record& record, mVec3* corner, mVec3* x, mVec3* y) {
            const float radians = record.roll * kRadiansPerDegree;
            const float cosine = std::cos(radians) * record.size;
            const float sine = std::sin(radians) * record.size;
            x->AddScaled(view[0], cosine, view[2], sine);
            y->AddScaled(view[0], -sine, view[2], cosine);
            corner->AddScaled(record.position, 1.0f, *x, -0.5f, *y, -0.5f);
        });
}
