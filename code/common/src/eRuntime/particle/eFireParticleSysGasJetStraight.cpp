#include "eRuntime/particle/eFireParticleSysGasJetStraight.h"

#include "cFoundation/system/cRandom.h"
#include "eRuntime/particle/eFireParticleQuads.h"
#include "eRuntime/particle/eFireParticleSysGasJetStraightTemplate.h"
#include "eRuntime/view/eCamera.h"

#include <algorithm>
#include <cmath>

template class cReflected<eFireParticleSysGasJetStraight, eFireParticleSys>;

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kMostQuadLength = 1.0f; // world units a quad reaches ahead of its particle

} // namespace

eFireParticleSysGasJetStraight::eFireParticleSysGasJetStraight(cBase* owner)
    : cReflected(owner)
{
}

eFireParticleSysGasJetStraight::~eFireParticleSysGasJetStraight() = default;

void eFireParticleSysGasJetStraight::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool eFireParticleSysGasJetStraight::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}

void eFireParticleSysGasJetStraight::Reset(cMemPool* pool, bool full)
{
    eFireParticleSys::Reset(pool, full);
    const eFireParticleSysGasJetStraightTemplate* const settings = GetStraightTemplate();
    m_particles.Reset(settings != nullptr ? settings->GetNeededParticles() : 0);
}

bool eFireParticleSysGasJetStraight::Update(float seconds)
{
    const eFireParticleSysGasJetStraightTemplate* const settings = GetStraightTemplate();
    if (settings == nullptr) {
        return true;
    }
    m_particles.GrowTo(settings->GetNeededParticles());
    m_particles.UpdateLive([&](SParticleGasJet& particle) { UpdateParticle(*settings, &particle, seconds); });
    if (m_particles.TakeBirth(seconds, GetEmitEnable(), settings->GetBirthRate())) {
        SpawnParticle(*settings);
    }
    SortBackToFront(m_particles.GetRecords(), m_particles.GetLiveCount());
    return true;
}

void eFireParticleSysGasJetStraight::SpawnParticle(const eFireParticleSysGasJetStraightTemplate& settings)
{
    SParticleGasJet& particle = m_particles.AddLive();
    particle.size = GetFloatWithTolClamp(settings.GetSizeStart(), settings.GetSizeTol());
    particle.age = 0.0f;
    particle.lifetime = GetFloatWithTol(settings.GetParticleLifetime(), settings.GetParticleLifetimeTol());
    const float a = (1.0f - 2.0f * cIRandUnit()) * settings.GetConeAngle() * kRadiansPerDegree;
    const float b = (1.0f - 2.0f * cIRandUnit()) * settings.GetConeAngle() * kRadiansPerDegree;
    const float speed = GetFloatWithTolClamp(settings.GetSpeedStart(), settings.GetSpeedTol());
    particle.velocity.Set(-std::sin(b) * std::cos(a) * speed, std::cos(b) * std::cos(a) * speed, std::sin(a) * speed);
    particle.position = GetLocalToWorld().origin;
    particle.colour = settings.GetColorStart();
    particle.colour.SetAlpha(uint8_t(0));
    const float randomColumn = cIRandUnit();
    eGasJetParticles<SParticleGasJet>::StartFrames(particle, settings, randomColumn, cIRandUnit());
}

// A particle whose lifetime is not above 0 only ages: it is removed in this update.
void eFireParticleSysGasJetStraight::UpdateParticle(const eFireParticleSysGasJetStraightTemplate& settings,
                                                    SParticleGasJet* particle, float seconds)
{
    if (!(particle->lifetime > 0.0f)) {
        particle->age += seconds;
        return;
    }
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
            flight.AddScaled(axes[0], p.velocity.x, axes[1], p.velocity.y, axes[2], p.velocity.z);
            flight.Normalize();
            mVec3 side;
            side.Cross(forward, flight);
            side.Normalize();
            const float half = p.size * 0.5f;
            const float length = std::min(half, kMostQuadLength);
            corner->AddScaled(p.position, 1.0f, side, -half, flight, length);
            x->Scale(flight, -length);
            y->Scale(side, p.size);
        });
}

void eFireParticleSysGasJetStraight::Clone(const eFireParticleSys& source, const mOCS& frame)
{
    eFireParticleSys::Clone(source, frame);
    if (source.IsA(Type())) {
        m_particles.CloneFrom(static_cast<const eFireParticleSysGasJetStraight&>(source).m_particles, frame);
    }
}

const eFireParticleSysGasJetStraightTemplate* eFireParticleSysGasJetStraight::GetStraightTemplate() const
{
    const eGeomTemplate* const geomTemplate = GetTemplate();
    return geomTemplate != nullptr && geomTemplate->IsA(eFireParticleSysGasJetStraightTemplate::Type())
        ? static_cast<const eFireParticleSysGasJetStraightTemplate*>(geomTemplate)
        : nullptr;
}
