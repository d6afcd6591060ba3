#pragma once

// eFireParticleQuads: what the water kinds of fire particle system share when they draw:
// one camera-facing quad written into a vertex batch with the whole texture or one of its
// 2 x 2 variants, a random variant, and the close of the batch through the draw record's
// particle material. Stateless; main thread, inside a frame, as the batch.

#include <cstdint>

class eDynamicVertChunk;
class eFireParticleSys;
class mVec3;
struct eDrawInfo;

class eFireParticleQuads {
public:
    // The variants of a texture read as 2 x 2: 0 is u 0.5 to 1, v 0.5 to 1; 1 is u 0.5 to 1,
    // v 0 to 0.5; 2 is u 0 to 0.5, v 0 to 0.5; 3 is u 0 to 0.5, v 0.5 to 1. kWholeTexture
    // spans u and v from 0 to 1.
    static constexpr int kQuadrantCount = 4;
    static constexpr int kWholeTexture = -1;

    // A variant from one fresh draw of cIRand: 0 up to r 0.25, 1 up to 0.5, 2 below 0.75,
    // 3 from there.
    static int PickQuadrant();

    // The corner, corner + right, corner + up and corner + both, with (u low, v high),
    // (u high, v high), (u low, v low), (u high, v low) of quadrant.
    static void WriteQuad(eDynamicVertChunk& chunk, const mVec3& corner, const mVec3& right, const mVec3& up,
                          uint32_t colour, int quadrant);

    // White with alpha (0 to 1) in the alpha byte, truncated.
    static uint32_t White(float alpha);

    // Ends the batch and draws it with the draw record's particle material, given the
    // camera, the identity frame (the vertices are in world space), the system's scale and
    // opacity 1 (the opacity is in the vertex colours). Nothing is drawn without a
    // particle material.
    static void Finish(eDynamicVertChunk& chunk, const eDrawInfo& drawInfo, const eFireParticleSys& system);
};
