/*
 * Runs a flame system whose particles sit in world space: each is placed around the emitter's
 * current origin and does not depend on it for its position afterwards. The flame base does the
 * simulation step, then the live records are sorted for blending and drawn as rolled squares.
 */
#include "eRuntime/particle/eFireParticleSysFireDynObj.h"

#include "cFoundation/system/cRandom.h"
#include "eRuntime/particle/eFireParticleQuads.h"
#include "eRuntime/particle/eFlameParticleSysTemplate.h"

template class cReflected<eFireParticleSysFireDynObj, eFlameParticleSys<SParticleFireDynObj>>;

bool eFireParticleSysFireDynObj::Update(float seconds)
{
    eFlameParticleSys::Update(seconds);
    SortBackToFront(GetLiveParticles(), m_nLive);
    return true;
}

void eFireParticleSysFireDynObj::Clone(const eFireParticleSys& source, const mOCS& frame)
{
    eFlameParticleSys::Clone(source, frame);
    // Positions are absolute, so a copy has to be shifted by the new frame's origin.
    for (int i = 0; i < m_nLive; ++i) {
        m_particles[i].position.Add(frame.origin);
    }
}

void eFireParticleSysFireDynObj::Draw(const eDrawInfo& draw) const
{
    eFireParticleQuads::DrawRolledSquares(GetLiveParticles(), m_nLive, GetRadius(), GetScale(), draw);
}

void eFireParticleSysFireDynObj::PlaceParticle(const eFlameParticleSysTemplate& flame, SParticleFireDynObj* record) const
{
    const mVec3& centre = GetLocalToWorld().origin;
    record->position.Add(centre, DrawOffsetInBox(flame.GetEmitterSize()));
    // Points level towards the vertical axis through the emitter: born 3 right and 4 ahead gives
    // (-0.6, -0.8, 0).
    record->convergeDirection = mVec3(centre.x - record->position.x, centre.y - record->position.y, 0.0f);
    record->convergeDirection.Normalize(); // zero when born on the axis
}
