/*
 * Runs a gas jet whose particles fly out in a narrow cone and are drawn as streaks along their
 * flight. Spawning picks a direction around the emitter's y axis, updates advance look, position
 * and age, and drawing builds a camera-facing quad for each particle. Velocities are held in the
 * emitter's axes, positions in world space.
 */
#include "eRuntime/particle/eFireParticleSysGasJetStraight.h"

#include "cFoundation/system/cRandom.h"
#include "eRuntime/particle/eFireParticleQuads.h"
#include "eRuntime/view/eCamera.h"

#include <algorithm>
#include <cmath>

template class cReflected<eFireParticleSysGasJetStraight,
    eGasJetParticleSys<eFireParticleSysGasJetStraight, SParticleGasJetStraight, eFireParticleSysGasJetStraightTemplate>>;

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kMostQuadLength = 1.0f; // world units a quad reaches ahead of its particle

} // namespace

eFireParticleSysGasJetStraight::eFireParticleSysGasJetStraight(cBase* owner)
    : cReflected(owner)
{
}

eFireParticleSysGasJetStraight::~eFireParticleSysGasJetStraight() = default;

void eFireParticleSysGasJetStraight::SpawnParticle(const eFireParticleSysGasJetStraightTemplate& settings)
{
    SParticleGasJet& particle = m_particles.AddLive();
    particle.size = GetFloatWithTolClamp(Random(), settings.GetSizeStart(), settings.GetSizeTol());
    particle.age = 0.0f;
    particle.lifetime = GetFloatWithTol(Random(), settings.GetParticleLifetime(), settings.GetParticleLifetimeTol());
    // The two angles tilt the flight away from y, each within the cone angle either way. The
    // vector built from them has length 1 before scaling, so tilting never changes the speed: with
    // a at 0, b at 10 degrees and speed 10 it is about (-1.74, 9.85, 0).
    const float a = (1.0f - 2.0f * Random().NextUnit()) * settings.GetConeAngle() * kRadiansPerDegree;
    const float b = (1.0f - 2.0f * Random().NextUnit()) * settings.GetConeAngle() * kRadiansPerDegree;
    const float speed = GetFloatWithTolClamp(Random(), settings.GetSpeedStart(), settings.GetSpeedTol());
    particle.velocity.Set(-std::sin(b) * std::cos(a) * speed, std::cos(b) * std::cos(a) * speed, std::sin(a) * speed);
    particle.position = GetLocalToWorld().origin;
    particle.colour = settings.GetColorStart();
    particle.colour.SetAlpha(uint8_t(0));
    // A separate statement fixes which draw comes first; inside one call the order would be up to
    // the compiler.
    const float randomColumn = Random().NextUnit();
    eGasJetParticles<SParticleGasJet>::StartFrames(particle, settings, randomColumn, Random().NextUnit());
}

void eFireParticleSysGasJetStraight::UpdateParticle(const eFireParticleSysGasJetStraightTemplate& settings,
                                                    SParticleGasJet* particle, float seconds)
{
    const float f = particle->age / particle->lifetime;
    eGasJetParticles<SParticleGasJet>::AnimateLook(*particle, settings, f, seconds);
    eGasJetParticles<SParticleGasJet>::Move(*particle, settings, GetLocalToWorld(), seconds);
    particle->age += seconds;
}

// Each quad is as wide as its particle and reaches from it forward along its flight by
// half its size, at most kMostQuadLength: its first corner is ahead on the left, the second
// beside the particle on the left, the third ahead on the right.
void eFireParticleSysGasJetStraight::Draw(const eDrawInfo& drawInfo) const
{
    if (drawInfo.camera == nullptr) {
        return;
    }
    const mVec3& forward = drawInfo.camera->GetCameraToWorld().basis[1];
    const mBasis& axes = GetLocalToWorld().basis;
    eFireParticleQuads::DrawRecords(m_particles.GetRecords(), m_particles.GetLiveCount(), GetRadius(),
        mOCS::Identity(), GetScale(), drawInfo, [&](const SParticleGasJet& p, mVec3* corner, mVec3* x, mVec3* y) {
            mVec3 flight;
            // Turns the velocity into world space with the emitter's present axes, so turning the
            // emitter also turns the quads already in flight.
            flight.AddScaled(axes[0], p.velocity.x, axes[1], p.velocity.y, axes[2], p.velocity.z);
            flight.Normalize();
            mVec3 side;
            // Perpendicular to both the view direction and the flight, which keeps the quad's
            // width facing the camera.
            side.Cross(forward, flight);
            side.Normalize();
            const float half = p.size * 0.5f;
            // Size 1 reaches 0.5 ahead; size 6 would reach 3 but stops at 1, while its width stays
            // 6.
            const float length = std::min(half, kMostQuadLength);
            corner->AddScaled(p.position, 1.0f, side, -half, flight, length);
            // Negative because the first corner is the far end: this edge leads back to the
            // particle.
            x->Scale(flight, -length);
            y->Scale(side, p.size);
        });
}
