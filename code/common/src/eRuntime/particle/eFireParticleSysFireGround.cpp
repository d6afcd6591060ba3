/*
 * Runs a flame system whose particles are kept relative to the emitter, so they follow it when it
 * moves. Placement works around a local origin, and the draw frame carries the records to the
 * emitter's world position and turns them with the camera.
 */
#include "eRuntime/particle/eFireParticleSysFireGround.h"

#include "cFoundation/system/cRandom.h"
#include "eRuntime/particle/eFireParticleQuads.h"
#include "eRuntime/particle/eFlameParticleSysTemplate.h"
#include "mAlgebra/mBasis.h"

template class cReflected<eFireParticleSysFireGround, eFlameParticleSys<SParticleFireGround>>;

namespace {

constexpr float kMaxHeading = 30.0f; // degrees either way

} // namespace

mOCS eFireParticleSysFireGround::GetDrawFrame() const
{
    const mVec3& f = s_vCamForward;
    // Only the emitter's origin is used, not its rotation. A camera looking along +y gives side
    // axis (1, 0, 0).
    return mOCS(GetLocalToWorld().origin, mBasis(mVec3(f.y, -f.x, 0.0f), f, mVec3(0.0f, 0.0f, 1.0f)));
}

// With heading and roll 0 a square stands upright in the local x-z plane, facing along y.
void eFireParticleSysFireGround::Draw(const eDrawInfo& draw) const
{
    eFireParticleQuads::DrawRecords(GetLiveParticles(), m_nLive, GetRadius(), GetDrawFrame(), GetScale(), draw,
        [](const SParticleFireGround& record, mVec3* corner, mVec3* x, mVec3* y) {
            mBasis turn;
            turn.SetHR(record.heading, record.roll);
            x->Scale(turn[0], record.size);
            y->Scale(turn[2], record.size);
            // Backing off half of both edges makes the position the square's centre.
            corner->AddScaled(record.position, 1.0f, *x, -0.5f, *y, -0.5f);
        });
}

void eFireParticleSysFireGround::PlaceParticle(const eFlameParticleSysTemplate& flame, SParticleFireGround* record) const
{
    record->position = DrawOffsetInBox(flame.GetEmitterSize());
    record->convergeDirection = mVec3(-record->position.x, -record->position.y, 0.0f);
    record->convergeDirection.Normalize(); // zero when born on the axis
    // A draw of 0.25 gives 15 degrees, 1 gives -30.
    record->heading = (1.0f - 2.0f * Random().NextUnit()) * kMaxHeading;
}
