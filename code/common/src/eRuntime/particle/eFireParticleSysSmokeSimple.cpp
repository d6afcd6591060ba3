/*
 * Runs a smoke system of camera-facing, rolling squares that rise from a box around the emitter.
 * Live records fill the front of an array sized by the template, and the slots behind them are
 * free. An update advances and retires particles, then may spawn one, then sorts the rest back to
 * front, which is the order drawing needs for blending. Positions are in world space, so drawing
 * uses an identity frame.
 */
#include "eRuntime/particle/eFireParticleSysSmokeSimple.h"

#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cRandom.h"
#include "eRuntime/particle/eFireParticleSysSmokeSimpleTemplate.h"
#include "eRuntime/render/device/eDynamicVertChunk.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eParticleSystemMtl.h"
#include "eRuntime/view/eCamera.h"
#include "mAlgebra/mBasis.h"
#include "mAlgebra/mVec2.h"

#include <algorithm>
#include <cmath>

template class cReflected<eFireParticleSysSmokeSimple, eFireParticleSys>;

namespace {

constexpr float kFullTurn = 360.0f; // degrees

} // namespace

eFireParticleSysSmokeSimple& eFireParticleSysSmokeSimple::operator=(const eFireParticleSysSmokeSimple& source)
{
    eFireParticleSys::operator=(source);
    m_particles = source.m_particles;
    // Keeps the live count within the array that was just copied.
    m_nLiveCount = std::min(source.m_nLiveCount, m_particles.GetSize());
    m_fSpawnTimer = source.m_fSpawnTimer;
    return *this;
}

void eFireParticleSysSmokeSimple::Reset(cMemPool* pool, bool full)
{
    eFireParticleSys::Reset(pool, full);
    m_nLiveCount = 0;
    m_fSpawnTimer = 0.0f;
    const eFireParticleSysSmokeSimpleTemplate* const smoke = GetSmokeTemplate();
    m_particles.Clear();
    // Without a smoke template the array stays empty, and Update returns before using it.
    m_particles.SetSize(smoke != nullptr ? smoke->GetNeededParticles() : 0, SParticleSmokeSimple {});
}

// Returns true on every path, so the manager never deletes a smoke system because of its update.
bool eFireParticleSysSmokeSimple::Update(float seconds)
{
    const eFireParticleSysSmokeSimpleTemplate* const smoke = GetSmokeTemplate();
    if (smoke == nullptr) {
        return true;
    }
    const int needed = smoke->GetNeededParticles();
    // The template's need can grow after Reset when its birth rate or lifetime changes. The array
    // is only ever enlarged here, so live records are kept.
    if (m_particles.GetSize() < needed) {
        m_particles.SetSize(needed, SParticleSmokeSimple {});
    }
    for (int i = 0; i < m_nLiveCount;) {
        SParticleSmokeSimple& particle = m_particles[i];
        UpdateParticle(*smoke, &particle, seconds);
        if (particle.age >= particle.lifetime) {
            // The last live record replaces the dead one, and i stays put so that the moved record
            // gets its own update in this pass.
            particle = m_particles[--m_nLiveCount];
        } else {
            ++i;
        }
    }
    m_fSpawnTimer += seconds;
    // At most one particle is born per call and the timer restarts from zero, so 30 updates a
    // second give at most 30 births whatever the birth rate. The interval is drawn last, so no
    // random number is used up while emission is off or the array is full.
    if (GetEmitEnable() && m_nLiveCount < m_particles.GetSize() && m_fSpawnTimer > DrawBirthInterval(*smoke)) {
        SpawnParticle(*smoke);
        m_fSpawnTimer = 0.0f;
    }
    // Also keeps element 0 from being addressed in an empty array.
    if (m_nLiveCount > 1) {
        SortBackToFront(&m_particles[0], m_nLiveCount);
    }
    return true;
}

// The caller must have made sure of a free slot; Update does so by comparing the live count with
// the array size.
void eFireParticleSysSmokeSimple::SpawnParticle(const eFireParticleSysSmokeSimpleTemplate& smoke)
{
    SParticleSmokeSimple& particle = m_particles[m_nLiveCount];
    // A tolerance of 0.25 gives a factor from 0.75 to 1.25, so the sign of the roll rate still
    // decides the direction.
    particle.rollFactor = 1.0f + (1.0f - 2.0f * Random().NextUnit()) * smoke.GetRollRateTol();
    particle.angle = Random().NextUnit() * kFullTurn;
    particle.size = GetFloatWithTolClamp(Random(), smoke.GetSizeStart(), smoke.GetSizeTol());
    particle.lifetime = GetFloatWithTol(Random(), smoke.GetParticleLifetime(), smoke.GetParticleLifetimeTol());
    particle.age = 0.0f;
    particle.velocity = mVec3(0.0f, 0.0f, GetFloatWithTolClamp(Random(), smoke.GetSpeedStart(), smoke.GetSpeedTol()));
    particle.position.Add(GetLocalToWorld().origin, DrawOffsetInBox(smoke.GetEmitterSize()));
    particle.color = smoke.GetColorStart();
    // Transparent until the first update works out the fade.
    particle.color.SetAlpha(uint8_t(0));
    ++m_nLiveCount;
}

void eFireParticleSysSmokeSimple::UpdateParticle(const eFireParticleSysSmokeSimpleTemplate& smoke,
                                                 SParticleSmokeSimple* particle, float seconds)
{
    SParticleSmokeSimple& p = *particle;
    const float f = p.age / p.lifetime;
    // Share of the lifetime covered by this step. Speed and size grow by this share of their total
    // change instead of being recomputed, which preserves each particle's random offset from
    // birth: over 4 seconds, a 0.1 second step gives 0.025, so a size going from 10 to 50 gains 1.
    const float k = seconds / p.lifetime;
    p.color.Lerp(smoke.GetColorStart(), smoke.GetColorEnd(), f);
    const float alpha = float(p.color.GetAlpha());
    // Fading in wins where the two fades overlap. With a 2 second fade, age 0.5 and alpha 200 give
    // 50. The test also rules out dividing by a zero fade time, as the age is never negative.
    if (smoke.GetFadeInTime() > p.age) {
        p.color.SetAlpha(cTruncateTo<uint8_t>(p.age / smoke.GetFadeInTime() * alpha));
    } else if (p.age > p.lifetime - smoke.GetFadeOutTime()) {
        p.color.SetAlpha(cTruncateTo<uint8_t>((p.lifetime - p.age) / smoke.GetFadeOutTime() * alpha));
    }
    p.velocity.z += (smoke.GetSpeedEnd() - smoke.GetSpeedStart()) * k;
    p.position.AddScaled(p.position, p.velocity, seconds);
    const float rollRate = smoke.GetRollRateStart() + (smoke.GetRollRateEnd() - smoke.GetRollRateStart()) * f;
    p.angle = WrapDegrees(p.angle + rollRate * p.rollFactor * seconds);
    p.size += (smoke.GetSizeEnd() - smoke.GetSizeStart()) * k;
    p.age += seconds;
}

void eFireParticleSysSmokeSimple::Draw(const eDrawInfo& drawInfo) const
{
    // The type check is what makes the material cast further down valid.
    if (m_nLiveCount == 0 || drawInfo.material == nullptr || !drawInfo.material->IsA(eParticleSystemMtl::Type())) {
        return;
    }
    eDynamicVertChunk chunk;
    if (!chunk.BeginQuads(m_nLiveCount, GetRadius(), mVec3::Zero())) {
        return;
    }
    const eCamera& camera = *drawInfo.camera;
    const mBasis& view = camera.GetCameraToWorld().basis;
    for (int i = 0; i < m_nLiveCount; ++i) {
        const SParticleSmokeSimple& p = m_particles[i];
        mBasis roll;
        // Rolls the camera's side and up axes about its view direction, so the square keeps facing
        // the camera at any angle.
        roll.SetAxisAngle(view[1], p.angle);
        mVec3 side;
        side.Xform(view[0], roll);
        side.Scale(p.size);
        mVec3 up;
        up.Xform(view[2], roll);
        up.Scale(p.size);
        eColor color = p.color;
        // Scales the particle's alpha by the draw opacity and returns to byte range: 200 at
        // opacity 0.5 becomes about 100.
        color.SetAlpha(cTruncateTo<uint8_t>(eColor::ChannelToFloat(p.color.GetAlpha()) * drawInfo.opacity * 255.0f));
        // The corner starts half a side left and half an up below the centre, then walks lower
        // left, lower right, upper left, upper right. The v coordinate is 1 along the lower edge.
        mVec3 corner = p.position;
        corner.AddScaled(corner, side, -0.5f);
        corner.AddScaled(corner, up, -0.5f);
        chunk.SetQuad0(corner, color, mVec2(0.0f, 1.0f));
        corner.Add(side);
        chunk.SetQuad1(corner, color, mVec2(1.0f, 1.0f));
        corner.Sub(side);
        corner.Add(up);
        chunk.SetQuad2(corner, color, mVec2(0.0f, 0.0f));
        corner.Add(side);
        chunk.SetQuad3(corner, color, mVec2(1.0f, 0.0f));
    }
    chunk.End(nullptr);
    static_cast<const eParticleSystemMtl*>(drawInfo.material)
        ->ApplyDynamic(camera, mOCS::Identity(), GetScale(), 1.0f);
    chunk.Draw();
}

void eFireParticleSysSmokeSimple::Clone(const eFireParticleSys& source, const mOCS& frame)
{
    eFireParticleSys::Clone(source, frame);
    // The cast is unchecked, so the source must be a smoke system too.
    const auto& same = static_cast<const eFireParticleSysSmokeSimple&>(source);
    m_particles = same.m_particles;
    m_nLiveCount = std::min(same.m_nLiveCount, m_particles.GetSize());
    m_fSpawnTimer = same.m_fSpawnTimer;
    // Free slots are shifted as well; that has no effect, since SpawnParticle sets the position
    // afresh.
    for (int i = 0; i < m_particles.GetSize(); ++i) {
        m_particles[i].position.Add(frame.origin);
    }
}

bool eFireParticleSysSmokeSimple::HasParticleRoom() const
{
    const eFireParticleSysSmokeSimpleTemplate* const smoke = GetSmokeTemplate();
    // Turns false once the template needs more slots than the array has, until it is resized.
    return m_particles.GetSize() >= (smoke != nullptr ? smoke->GetNeededParticles() : 0);
}

// Gives null for a missing template or one of another type, so callers have to test the result.
const eFireParticleSysSmokeSimpleTemplate* eFireParticleSysSmokeSimple::GetSmokeTemplate() const
{
    const eFireParticleSysTemplate* const fireTemplate = GetFireTemplate();
    return fireTemplate != nullptr && fireTemplate->IsA(eFireParticleSysSmokeSimpleTemplate::Type())
        ? static_cast<const eFireParticleSysSmokeSimpleTemplate*>(fireTemplate)
        : nullptr;
}

float eFireParticleSysSmokeSimple::DrawBirthInterval(const eFireParticleSysSmokeSimpleTemplate& smoke) const
{
    // The rate becomes seconds between births, 20 a second giving 0.05, before the tolerance
    // varies it.
    return GetFloatWithTolClamp(Random(), 1.0f / float(smoke.GetBirthRate()), smoke.GetBirthRateTol());
}

