#include "eRuntime/particle/eFireParticleSysGasJet.h"

#include "cFoundation/system/cRandom.h"
#include "eRuntime/particle/eFireParticleSysGasJetTemplate.h"
#include "eRuntime/view/eCamera.h"

#include <cmath>

template class cReflected<eFireParticleSysGasJet, eFireParticleSys>;

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;


} // namespace

eFireParticleSysGasJet::eFireParticleSysGasJet(cBase* owner)
    : cReflected(owner)
{
}

eFireParticleSysGasJet::~eFireParticleSysGasJet() = default;

eFireParticleSysGasJet& eFireParticleSysGasJet::operator=(const eFireParticleSysGasJet& source)
{
    const int slot = GetMgrIdx();
    eFireParticleSys::operator=(source);
    SetMgrIdx(slot);
    m_particles = source.m_particles;
    return *this;
}

void eFireParticleSysGasJet::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool eFireParticleSysGasJet::Read(cFile& file, cMemPool* pool) { return ReadBlock(file, pool, kVersion, kVersion); }

void eFireParticleSysGasJet::Reset(cMemPool* pool, bool full)
{
    eFireParticleSys::Reset(pool, full);
    const eFireParticleSysGasJetTemplate* const settings = GetGasJetTemplate();
    m_particles.Reset(settings != nullptr ? settings->GetNeededParticles() : 0);
}

bool eFireParticleSysGasJet::Update(float seconds)
{
    const eFireParticleSysGasJetTemplate* const settings = GetGasJetTemplate();
    if (settings == nullptr) {
        return true;
    }
    m_particles.GrowTo(settings->GetNeededParticles());
    m_particles.UpdateLive([&](SParticleGasJet& particle) { UpdateParticle(&particle, seconds); });
    if (m_particles.TakeBirth(seconds, GetEmitEnable(), settings->GetBirthRate())) {
        SpawnParticle();
    }
    SortBackToFront(m_particles.GetRecords(), m_particles.GetLiveCount());
    return true;
}

void eFireParticleSysGasJet::SpawnParticle()
{
    const eFireParticleSysGasJetTemplate& settings = *GetGasJetTemplate();
    SParticleGasJet& particle = m_particles.AddLive();
    const float side = cIRandUnit() > 0.5f ? 1.0f : -1.0f;
    particle.rollFactor = side + (1.0f - 2.0f * cIRandUnit()) * settings.GetRollRateTol();
    particle.angle = cIRandUnit() * 360.0f;
    particle.size = GetFloatWithTolClamp(settings.GetSizeStart(), settings.GetSizeTol());
    particle.age = 0.0f;
    particle.lifetime = GetFloatWithTol(settings.GetParticleLifetime(), settings.GetParticleLifetimeTol());
    particle.velocity.Set(0.0f, GetFloatWithTolClamp(settings.GetSpeedStart(), settings.GetSpeedTol()), 0.0f);
    particle.position = GetLocalToWorld().origin;
    // Born at the emitter, so the horizontal offset (and the spread it drives) is zero.
    particle.spreadDirection.Set(GetLocalToWorld().origin.x - particle.position.x,
        GetLocalToWorld().origin.y - particle.position.y, 0.0f);
    particle.spreadDirection.Normalize();
    particle.colour = settings.GetColorStart();
    particle.colour.SetAlpha(uint8_t(0));
    const float randomColumn = cIRandUnit();
    eGasJetParticles<SParticleGasJet>::StartFrames(particle, settings, randomColumn, cIRandUnit());
}

// A particle whose lifetime is not above 0 only ages: it is removed in this update.
void eFireParticleSysGasJet::UpdateParticle(SParticleGasJet* particle, float seconds)
{
    if (!(particle->lifetime > 0.0f)) {
        particle->age += seconds;
        return;
    }
    const eFireParticleSysGasJetTemplate& settings = *GetGasJetTemplate();
    const float f = particle->age / particle->lifetime;
    eGasJetParticles<SParticleGasJet>::AnimateLook(*particle, settings, f, seconds);
    const float spreadSpeed =
        settings.GetSpreadSpeedStart() + (settings.GetSpreadSpeedEnd() - settings.GetSpreadSpeedStart()) * f;
    particle->velocity.x = particle->spreadDirection.x * spreadSpeed;
    particle->velocity.z = particle->spreadDirection.y * spreadSpeed;
    eGasJetParticles<SParticleGasJet>::Move(*particle, settings, GetLocalToWorld(), seconds);
    const float rollRate =
        settings.GetRollRateStart() + (settings.GetRollRateEnd() - settings.GetRollRateStart()) * f;
    particle->angle = WrapDegrees(particle->angle + rollRate * particle->rollFactor * seconds);
    particle->age += seconds;
}

void eFireParticleSysGasJet::Draw(const eDrawInfo& drawInfo) const
{
    if (drawInfo.camera == nullptr) {
        return;
    }
    const mBasis& view = drawInfo.camera->GetCameraToWorld().basis;
    m_particles.DrawQuads(drawInfo, GetRadius(), GetScale(), [&](eDynamicVertChunk& chunk, const SParticleGasJet& p) {
        const float radians = p.angle * kRadiansPerDegree;
        const float half = p.size * 0.5f;
        mVec3 right;
        right.AddScaled(view[0], std::cos(radians) * half, view[2], std::sin(radians) * half);
        mVec3 up;
        up.AddScaled(view[0], -std::sin(radians) * half, view[2], std::cos(radians) * half);
        const uint32_t colour = eGasJetParticles<SParticleGasJet>::DrawColour(p, drawInfo.opacity);
        mVec3 corner;
        corner.AddScaled(p.position, 1.0f, right, -1.0f, up, -1.0f);
        chunk.SetQuad0(corner, colour, mVec2(p.left, p.bottom));
        corner.AddScaled(p.position, 1.0f, right, 1.0f, up, -1.0f);
        chunk.SetQuad1(corner, colour, mVec2(p.right, p.bottom));
        corner.AddScaled(p.position, 1.0f, right, -1.0f, up, 1.0f);
        chunk.SetQuad2(corner, colour, mVec2(p.left, p.top));
        corner.AddScaled(p.position, 1.0f, right, 1.0f, up, 1.0f);
        chunk.SetQuad3(corner, colour, mVec2(p.right, p.top));
    });
}

void eFireParticleSysGasJet::Clone(const eFireParticleSys& source, const mOCS& frame)
{
    eFireParticleSys::Clone(source, frame);
    if (source.IsA(Type())) {
        m_particles.CloneFrom(static_cast<const eFireParticleSysGasJet&>(source).m_particles, frame);
    }
}

const eFireParticleSysGasJetTemplate* eFireParticleSysGasJet::GetGasJetTemplate() const
{
    const eGeomTemplate* const geomTemplate = GetTemplate();
    return geomTemplate != nullptr && geomTemplate->IsA(eFireParticleSysGasJetTemplate::Type())
        ? static_cast<const eFireParticleSysGasJetTemplate*>(geomTemplate)
        : nullptr;
}
