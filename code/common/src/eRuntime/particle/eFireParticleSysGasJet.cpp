/*
 * Runs a gas jet of rolling squares. Spawning fills a record at the emitter with randomised size,
 * speed, lifetime and spin; each update then sets its look, spread velocity, position and roll
 * from its age. Shared gas jet helpers handle the sheet frames, look and movement.
 */
#include "eRuntime/particle/eFireParticleSysGasJet.h"

#include "cFoundation/system/cRandom.h"
#include "eRuntime/particle/eFireParticleQuads.h"

template class cReflected<eFireParticleSysGasJet,
    eGasJetParticleSys<eFireParticleSysGasJet, SParticleGasJetSpinning, eFireParticleSysGasJetTemplate>>;

eFireParticleSysGasJet::eFireParticleSysGasJet(cBase* owner)
    : cReflected(owner)
{
}

eFireParticleSysGasJet::~eFireParticleSysGasJet() = default;

void eFireParticleSysGasJet::SpawnParticle(const eFireParticleSysGasJetTemplate& settings)
{
    SParticleGasJet& particle = m_particles.AddLive();
    // The sign picks the spin direction and the tolerance varies its rate: a tolerance of 0.2
    // gives a factor from 0.8 to 1.2, or from -1.2 to -0.8.
    const float side = Random().NextUnit() > 0.5f ? 1.0f : -1.0f;
    particle.rollFactor = side + (1.0f - 2.0f * Random().NextUnit()) * settings.GetRollRateTol();
    particle.roll = Random().NextUnit() * 360.0f;
    particle.size = GetFloatWithTolClamp(Random(), settings.GetSizeStart(), settings.GetSizeTol());
    particle.age = 0.0f;
    particle.lifetime = GetFloatWithTol(Random(), settings.GetParticleLifetime(), settings.GetParticleLifetimeTol());
    particle.velocity.Set(0.0f, GetFloatWithTolClamp(Random(), settings.GetSpeedStart(), settings.GetSpeedTol()), 0.0f);
    particle.position = GetLocalToWorld().origin;
    // Born at the emitter, so the horizontal offset (and the spread it drives) is zero.
    particle.spreadDirection.Set(GetLocalToWorld().origin.x - particle.position.x,
        GetLocalToWorld().origin.y - particle.position.y, 0.0f);
    particle.spreadDirection.Normalize();
    particle.colour = settings.GetColorStart();
    particle.colour.SetAlpha(uint8_t(0));
    // Drawn in its own statement because C++ leaves the order of argument evaluation open; two
    // draws inside the call could swap and change the result for a given seed.
    const float randomColumn = Random().NextUnit();
    eGasJetParticles<SParticleGasJet>::StartFrames(particle, settings, randomColumn, Random().NextUnit());
}

void eFireParticleSysGasJet::UpdateParticle(const eFireParticleSysGasJetTemplate& settings, SParticleGasJet* particle,
                                            float seconds)
{
    // Taken before the age advances, so a new particle's first step uses the start values.
    const float f = particle->age / particle->lifetime;
    eGasJetParticles<SParticleGasJet>::AnimateLook(*particle, settings, f, seconds);
    const float spreadSpeed =
        settings.GetSpreadSpeedStart() + (settings.GetSpreadSpeedEnd() - settings.GetSpreadSpeedStart()) * f;
    // The jet's own speed lies along y, so the level spread direction's x and y map to velocity x
    // and z. Both are overwritten at every step, while y is not touched here.
    particle->velocity.x = particle->spreadDirection.x * spreadSpeed;
    particle->velocity.z = particle->spreadDirection.y * spreadSpeed;
    eGasJetParticles<SParticleGasJet>::Move(*particle, settings, GetLocalToWorld(), seconds);
    const float rollRate =
        settings.GetRollRateStart() + (settings.GetRollRateEnd() - settings.GetRollRateStart()) * f;
    // The signed factor from birth turns the shared rate into this particle's own; wrapping keeps
    // the angle from growing without limit.
    particle->roll = WrapDegrees(particle->roll + rollRate * particle->rollFactor * seconds);
    particle->age += seconds;
}

void eFireParticleSysGasJet::Draw(const eDrawInfo& drawInfo) const
{
    eFireParticleQuads::DrawRolledSquares(m_particles.GetRecords(), m_particles.GetLiveCount(), GetRadius(), GetScale(),
        drawInfo);
}
