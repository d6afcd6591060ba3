/*
 * Draws a fog spray as camera-facing quads strung from the nozzle towards this system's position.
 * Update picks a new texture quarter and angle for each slot, and Draw reads them by the same slot
 * numbers. The template's Spray decides at which distances quads stand, both for counting and for
 * placing them. A system normally lasts for one successful update; the one marked as last spawned
 * stays on while its near end moves away from the nozzle. SetHosePos has to follow Reset, since
 * Reset clears the pointer and Draw shows nothing without it.
 */
#include "eRuntime/particle/eFireParticleSysWaterHoseFog.h"

#include "cFoundation/system/cRandom.h"
#include "eRuntime/particle/eFireParticleQuads.h"
#include "eRuntime/render/device/eDynamicVertChunk.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/view/eCamera.h"
#include "mAlgebra/mBasis.h"

#include <algorithm>
#include <cmath>

template class cReflected<eFireParticleSysWaterHoseFog, eFireParticleSys>;

// Shared by all instances and indexed by stream number, so a newly made system on a stream still
// avoids the quarters its predecessor used.
int32_t eFireParticleSysWaterHoseFog::s_anPrevQuad[kStreamCount][kMaxQuads] = {};

eFireParticleSysWaterHoseFog& eFireParticleSysWaterHoseFog::operator=(const eFireParticleSysWaterHoseFog& source)
{
    eFireParticleSys::operator=(source);
    m_vHosePos = source.m_vHosePos;
    m_pHosePos = source.m_pHosePos;
    m_nStreamNum = source.m_nStreamNum;
    m_nUpdates = source.m_nUpdates;
    m_fDensityEnd = source.m_fDensityEnd;
    m_fDensityStart = source.m_fDensityStart;
    m_fEndSize = source.m_fEndSize;
    m_fStartSize = source.m_fStartSize;
    m_fHeadingSpeed = source.m_fHeadingSpeed;
    m_fPitchSpeed = source.m_fPitchSpeed;
    m_fTurnSpeedScale = source.m_fTurnSpeedScale;
    m_fTurnCurveScale = source.m_fTurnCurveScale;
    m_fOpacityEnd = source.m_fOpacityEnd;
    m_fOpacityStart = source.m_fOpacityStart;
    m_fOpaqueLength = source.m_fOpaqueLength;
    m_fMinLength = source.m_fMinLength;
    m_fMaxLength = source.m_fMaxLength;
    m_bLastSpawned = source.m_bLastSpawned;
    std::copy(std::begin(source.m_afAngles), std::end(source.m_afAngles), std::begin(m_afAngles));
    return *this;
}

// Keeps both the pointer, which follows a moving nozzle, and a copy of its present value. Null
// clears the pointer but leaves the last copy.
void eFireParticleSysWaterHoseFog::SetHosePos(const mVec3* hose)
{
    m_pHosePos = hose;
    if (hose != nullptr) {
        m_vHosePos = *hose;
    }
}

// Without a template the fields a template gives keep their values.
void eFireParticleSysWaterHoseFog::Reset(cMemPool* pool, bool full)
{
    const auto* const fogTemplate = static_cast<const eFireParticleSysWaterHoseFogTemplate*>(GetFireTemplate());
    const float tolerance = fogTemplate != nullptr ? fogTemplate->GetSizeTol() : 0.0f;
    // A percentage as tolerance: 10 with a roll of 0 gives 1.1. The roll is made even without a
    // template.
    const float factor = 1.0f + (1.0f - 2.0f * Random().NextUnit()) * (tolerance * 0.01f);
    eFireParticleSys::Reset(pool, full);
    m_pHosePos = nullptr;
    m_fHeadingSpeed = 0.0f;
    m_fPitchSpeed = 0.0f;
    m_fMinLength = 0.0f;
    m_nUpdates = 0;
    m_nStreamNum = 0;
    m_bLastSpawned = false;
    if (fogTemplate == nullptr) {
        return;
    }
    m_fDensityEnd = fogTemplate->GetDensityEnd();
    m_fDensityStart = fogTemplate->GetDensityStart();
    m_fEndSize = fogTemplate->GetSizeEnd() * factor;
    m_fStartSize = fogTemplate->GetSizeStart() * factor;
    m_fTurnSpeedScale = fogTemplate->GetTurnSpeedScale();
    m_fTurnCurveScale = fogTemplate->GetTurnCurveScale();
    m_fOpacityEnd = fogTemplate->GetOpacityEnd();
    m_fOpacityStart = fogTemplate->GetOpacityStart();
    m_fOpaqueLength = fogTemplate->GetOpaqueLength();
    m_fMaxLength = fogTemplate->GetMaxLength();
}

bool eFireParticleSysWaterHoseFog::Update(float /*seconds*/)
{
    ++m_nUpdates;
    int32_t* const row = GetQuadRow();
    for (int slot = 0; slot < kMaxQuads; ++slot) {
        int quadrant = 0;
        // Rolls again until the quarter differs from the one this row held, so no slot repeats its
        // picture from one update to the next.
        do {
            quadrant = int(4.0f * Random().NextUnit());
        } while (quadrant == row[slot]);
        row[slot] = quadrant;
        m_afAngles[slot] = 360.0f * Random().NextUnit();
    }
    if (m_bLastSpawned) {
        // Grows by 1 for each update, whatever the time step. With a maximum length of 5, four
        // updates return true and the fifth returns false.
        m_fMinLength += 1.0f;
        return m_fMaxLength > m_fMinLength;
    }
    // True for the first update after Reset and false from the second on.
    return m_nUpdates < 2;
}

void eFireParticleSysWaterHoseFog::Draw(const eDrawInfo& drawInfo) const
{
    if (m_pHosePos == nullptr) {
        return;
    }
    const mVec3& nozzle = *m_pHosePos;
    mVec3 direction; // from the spray's end towards the nozzle
    // The last spawned system takes its direction from the stored copy of the nozzle position,
    // while the others use the live one. The quads are placed from the live position in both
    // cases.
    direction.Sub(m_bLastSpawned ? m_vHosePos : nozzle, GetLocalToWorld().origin);
    float length = direction.Length();
    if (length > 0.0f) {
        direction.Scale(1.0f / length);
    } else {
        // With both points in one place the direction is a zero vector, so the quads start at the
        // nozzle and just the bend moves them apart.
        length = m_fMaxLength;
    }
    const eFireParticleSysWaterHoseFogTemplate::Spray spray = GetSpray();
    // Count uses the same walk and the same length test as the loop below, so the quads announced
    // to the chunk match those written.
    const int count = std::min(spray.Count(m_fMinLength, length), kMaxQuads);
    eDynamicVertChunk chunk;
    if (count == 0 || !chunk.BeginQuads(count, GetRadius(), GetLocalToWorld().origin)) {
        return;
    }

    const mBasis& view = drawInfo.camera->GetCameraToWorld().basis;
    const mVec3& right = view[0];
    const mVec3& forward = view[1];
    const mVec3& up = view[2];
    const int32_t* const row = GetQuadRow();
    const auto* const fogTemplate = static_cast<const eFireParticleSysWaterHoseFogTemplate*>(GetFireTemplate());
    const bool randomRotation = fogTemplate != nullptr && fogTemplate->GetUseRandomRotation();
    int slot = 0;
    spray.Walk(m_fMinLength, [&](float distance) {
        // Leaving the callback skips this distance without stopping the walk. The slot test keeps
        // the writes within the announced count when kMaxQuads has cut it.
        if (distance > length || slot == count) {
            return;
        }
        // Grows as distance to the power of 1 plus the curve scale: distance 2, curve 1 and speed
        // scale 0.5 give 0.5 * 2 * 2 = 2.
        const float bend = m_fTurnSpeedScale * distance * std::pow(distance, m_fTurnCurveScale);
        mVec3 centre;
        // The direction points back to the nozzle, hence the negative distance. The bend then
        // shifts the centre sideways and vertically in the camera's plane.
        centre.AddScaled(nozzle, direction, -distance);
        centre.AddScaled(centre, 1.0f, right, m_fHeadingSpeed * bend, up, -m_fPitchSpeed * bend);

        float opacity = m_fOpacityStart;
        if (distance > m_fOpaqueLength) {
            // Falls linearly beyond the opaque length: from 1 to 0 with an opaque length of 2 and
            // a maximum of 6, distance 4 gives 0.5.
            opacity -= (m_fOpacityStart - m_fOpacityEnd) * (distance - m_fOpaqueLength) /
                       (m_fMaxLength - m_fOpaqueLength);
        }
        const float side = m_fStartSize + (m_fEndSize - m_fStartSize) * distance / m_fMaxLength;
        mVec3 edgeRight = right;
        mVec3 edgeUp = up;
        if (randomRotation) {
            mBasis turn;
            // Turning about the camera's forward axis spins the quad while it keeps facing the
            // camera.
            turn.SetAxisAngle(forward, m_afAngles[slot]);
            edgeRight.Xform(right, turn);
            edgeUp.Xform(up, turn);
        }
        edgeRight.Scale(side);
        edgeUp.Scale(side);
        mVec3 corner;
        corner.AddScaled(centre, 1.0f, edgeRight, -0.5f, edgeUp, -0.5f);
        eFireParticleQuads::WriteQuad(chunk, corner, edgeRight, edgeUp,
            eFireParticleQuads::White(drawInfo.opacity * opacity), row[slot]);
        ++slot;
    });
    eFireParticleQuads::Finish(chunk, drawInfo, *this);
}

int32_t* eFireParticleSysWaterHoseFog::GetQuadRow() const
{
    // Clamping keeps an out-of-range stream number inside the table; such streams share the first
    // or last row.
    return s_anPrevQuad[std::clamp(m_nStreamNum, 0, kStreamCount - 1)];
}
