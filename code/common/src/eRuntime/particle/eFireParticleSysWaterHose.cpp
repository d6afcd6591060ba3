/*
 * Draws one segment of a water jet as a row of camera-facing quads from this system's position
 * towards the next one. Reset copies the template's settings with one random size factor. Update
 * ages the segment, working out its size and alpha and recording its position. Draw spreads the
 * quads between the two positions and blends their size from the present value towards that of the
 * previous update.
 */
#include "eRuntime/particle/eFireParticleSysWaterHose.h"

#include "cFoundation/system/cRandom.h"
#include "eRuntime/particle/eFireParticleQuads.h"
#include "eRuntime/particle/eFireParticleSysWaterHoseTemplate.h"
#include "eRuntime/render/device/eDynamicVertChunk.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/view/eCamera.h"

template class cReflected<eFireParticleSysWaterHose, eFireParticleSys>;

eFireParticleSysWaterHose& eFireParticleSysWaterHose::operator=(const eFireParticleSysWaterHose& source)
{
    eFireParticleSys::operator=(source);
    m_vPos = source.m_vPos;
    // A source that points at its own position must not leave the copy pointing into the source,
    // so that case is aimed at the copy's own member. Other targets are shared.
    m_pNextPos = source.m_pNextPos == &source.m_vPos ? &m_vPos : source.m_pNextPos;
    m_nCount = source.m_nCount;
    m_fFadeTime = source.m_fFadeTime;
    m_fOpaqueTime = source.m_fOpaqueTime;
    m_fAlpha = source.m_fAlpha;
    m_fSize = source.m_fSize;
    m_fPrevSize = source.m_fPrevSize;
    m_fEndSize = source.m_fEndSize;
    m_fStartSize = source.m_fStartSize;
    m_fAge = source.m_fAge;
    m_bUseQuads = source.m_bUseQuads;
    return *this;
}

// The pointer is kept, not the value, so the target must outlive its use here. Null falls back to
// the own position, which gives the segment no length.
void eFireParticleSysWaterHose::SetNextPos(const mVec3* next) { m_pNextPos = next != nullptr ? next : &m_vPos; }

void eFireParticleSysWaterHose::Reset(cMemPool* pool, bool full)
{
    const auto* const hoseTemplate = static_cast<const eFireParticleSysWaterHoseTemplate*>(GetFireTemplate());
    const float tolerance = hoseTemplate != nullptr ? hoseTemplate->GetSizeTol() : 0.0f;
    // The tolerance is a percentage: 20 with a roll of 0 gives 1.2, and with a roll of 0.5 gives
    // 1. One factor scales both sizes, so their ratio stays that of the template.
    const float factor = 1.0f + (1.0f - 2.0f * Random().NextUnit()) * (tolerance * 0.01f);
    eFireParticleSys::Reset(pool, full);
    m_vPos = mVec3(0.0f, 0.0f, 0.0f);
    m_pNextPos = &m_vPos;
    m_fAge = 0.0f;
    m_fAlpha = 1.0f;
    if (hoseTemplate == nullptr) {
        // A count of 0 makes Draw return before it divides by the count.
        m_nCount = 0;
        return;
    }
    m_nCount = hoseTemplate->GetCount();
    m_fFadeTime = hoseTemplate->GetFadeTime();
    m_fOpaqueTime = hoseTemplate->GetOpagueTime();
    m_fEndSize = hoseTemplate->GetSizeEnd() * factor;
    m_fStartSize = hoseTemplate->GetSizeStart() * factor;
    m_fSize = m_fStartSize;
    m_fPrevSize = m_fStartSize;
    m_bUseQuads = hoseTemplate->IsUsingQuads();
}

bool eFireParticleSysWaterHose::Update(float seconds)
{
    m_fAge += seconds;
    const float total = m_fFadeTime + m_fOpaqueTime;
    // When the sum of both times is 0 this fails for any age from 0 up, so the division by it is
    // not reached.
    if (total > m_fAge) {
        m_fPrevSize = m_fSize;
        m_fSize = m_fStartSize + (m_fEndSize - m_fStartSize) * m_fAge / total;
        if (m_fAge > m_fOpaqueTime) {
            // With 1 s opaque and 1 s fading, an age of 1.5 gives 0.5. Getting here needs an age
            // between the opaque time and the total, so the fade time is above zero.
            m_fAlpha = 1.0f - (m_fAge - m_fOpaqueTime) / m_fFadeTime;
        }
    } else {
        // The segment turns invisible but Update still returns true, so it does not end itself by
        // age.
        m_fAlpha = 0.0f;
    }
    m_vPos = GetLocalToWorld().origin;
    return true;
}

void eFireParticleSysWaterHose::Draw(const eDrawInfo& drawInfo) const
{
    if (m_nCount <= 0) {
        return;
    }
    const mBasis& view = drawInfo.camera->GetCameraToWorld().basis;
    const mVec3& right = view[0];
    const mVec3& up = view[2];
    mVec3 position = GetLocalToWorld().origin;
    mVec3 step;
    step.Sub(*m_pNextPos, position);
    step.Scale(1.0f / float(m_nCount));
    float size = m_fSize;
    // The last quad stops one step short of the previous size: 4 quads with sizes 2 now and 1.6
    // before are drawn at 2, 1.9, 1.8 and 1.7.
    const float sizeStep = (m_fSize - m_fPrevSize) / float(m_nCount);

    eDynamicVertChunk chunk;
    if (!chunk.BeginQuads(m_nCount, GetRadius(), position)) {
        return;
    }
    const uint32_t colour = eFireParticleQuads::White(m_fAlpha * drawInfo.opacity);
    for (int i = 0; i < m_nCount; ++i) {
        const int quadrant =
            m_bUseQuads ? eFireParticleQuads::PickQuadrant(Random()) : eFireParticleQuads::kWholeTexture;
        mVec3 edgeRight;
        edgeRight.Scale(right, size);
        mVec3 edgeUp;
        edgeUp.Scale(up, size);
        mVec3 corner;
        // The position is the quad's centre; half of each edge is taken off to reach the corner
        // from which the quad is spanned.
        corner.AddScaled(position, 1.0f, edgeRight, -0.5f, edgeUp, -0.5f);
        eFireParticleQuads::WriteQuad(chunk, corner, edgeRight, edgeUp, colour, quadrant);
        position.Add(step);
        size -= sizeStep;
    }
    eFireParticleQuads::Finish(chunk, drawInfo, *this);
}
