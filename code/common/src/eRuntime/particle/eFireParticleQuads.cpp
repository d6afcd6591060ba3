/*
 * Writes textured particle quads into a dynamic vertex chunk and draws them with the particle
 * system's material. A quad shows either the whole texture or one quarter of it, which
 * PickQuadrant chooses at random. The quads have to be written before Finish, which ends the chunk
 * and draws it.
 */
#include "eRuntime/particle/eFireParticleQuads.h"

#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cRandomSequence.h"
#include "eRuntime/particle/eFireParticleSys.h"
#include "eRuntime/render/device/eDynamicVertChunk.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eParticleSystemMtl.h"
#include "eRuntime/view/eColor.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec2.h"
#include "mAlgebra/mVec3.h"

namespace {

using TextureSpan = eFireParticleQuads::TextureSpan;

constexpr TextureSpan kQuadrantSpans[eFireParticleQuads::kQuadrantCount] = {
    {0.5f, 1.0f, 0.5f, 1.0f},
    {0.5f, 1.0f, 0.0f, 0.5f},
    {0.0f, 0.5f, 0.0f, 0.5f},
    {0.0f, 0.5f, 0.5f, 1.0f},
};
constexpr TextureSpan kWholeSpan {0.0f, 1.0f, 0.0f, 1.0f};

} // namespace

int eFireParticleQuads::PickQuadrant(cRandomSequence& random)
{
    const float r = random.NextUnit();
    // 0.25 and 0.5 still belong to the lower quadrant, while 0.75 already gives 3.
    return r <= 0.25f ? 0 : r <= 0.5f ? 1 : r < 0.75f ? 2 : 3;
}

void eFireParticleQuads::WriteQuad(eDynamicVertChunk& chunk, const mVec3& corner, const mVec3& right,
                                   const mVec3& up, uint32_t colour, int quadrant)
{
    // An index outside the table, such as -1, selects the whole texture.
    WriteQuad(chunk, corner, right, up, colour,
        quadrant >= 0 && quadrant < kQuadrantCount ? kQuadrantSpans[quadrant] : kWholeSpan);
}

void eFireParticleQuads::WriteQuad(eDynamicVertChunk& chunk, const mVec3& corner, const mVec3& right,
                                   const mVec3& up, uint32_t colour, const TextureSpan& span)
{
    // corner takes the high v and the side toward up the low v, so the image's v runs against up.
    mVec3 position = corner;
    chunk.SetQuad0(position, colour, mVec2(span.uLow, span.vHigh));
    position.Add(corner, right);
    chunk.SetQuad1(position, colour, mVec2(span.uHigh, span.vHigh));
    position.Add(corner, up);
    chunk.SetQuad2(position, colour, mVec2(span.uLow, span.vLow));
    // position is still corner plus up here, so adding right reaches the corner opposite the
    // first.
    position.Add(right);
    chunk.SetQuad3(position, colour, mVec2(span.uHigh, span.vLow));
}

uint32_t eFireParticleQuads::White(float alpha)
{
    // alpha is expected within 0 to 1; 0.5 gives 127.5, cut to 127.
    return eColor(cTruncateTo<uint8_t>(alpha * 255.0f), 255, 255, 255);
}

void eFireParticleQuads::Finish(eDynamicVertChunk& chunk, const eDrawInfo& drawInfo, const eFireParticleSys& system)
{
    // The chunk is ended even when the material turns out unsuitable and nothing is drawn.
    chunk.End(nullptr);
    if (drawInfo.material == nullptr || !drawInfo.material->IsA(eParticleSystemMtl::Type())) {
        return;
    }
    // The type test above makes this cast valid. The identity frame adds no placement, so the
    // quads' corners must already be in their final positions.
    static_cast<const eParticleSystemMtl*>(drawInfo.material)
        ->ApplyDynamic(*drawInfo.camera, mOCS::Identity(), system.GetScale(), 1.0f);
    chunk.Draw();
}
