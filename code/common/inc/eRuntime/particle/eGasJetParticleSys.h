#pragma once

// eGasJetParticleSys<Kind, Record, Settings>: what the two gas-jet kinds
// (eFireParticleSysGasJet, eFireParticleSysGasJetStraight) share as systems: their
// particle storage (eGasJetParticles) sized from their template of type Settings, the
// reset, the update that ages and replaces the live particles, gives at most one birth and
// sorts them back to front, and the take-over of a pre-warmed system. Kind places and
// moves its particles: Kind::SpawnParticle(settings) and Kind::UpdateParticle(settings,
// particle, seconds), reached by this base as a friend. Not a registered type: each kind
// registers itself with eFireParticleSys as its parent. Owned and threaded as every
// eFireParticleSys.

#include "eRuntime/particle/eFireParticleSys.h"
#include "eRuntime/particle/eGasJetParticles.h"

template <class Kind, class Record, class Settings>
class eGasJetParticleSys : public eFireParticleSys {
public:
    explicit eGasJetParticleSys(cBase* owner) : eFireParticleSys(owner) {}

    // No live particles; as many zeroed records as the template needs.
    void Reset(cMemPool* pool, bool full) override
    {
        eFireParticleSys::Reset(pool, full);
        const Settings* const settings = GetSettings();
        m_particles.Reset(settings != nullptr ? settings->GetNeededParticles() : 0);
    }
    // Grows the records to the template's need, ages and moves the particles (one whose
    // lifetime is not above 0 only ages, and so dies now), removes the dead, gives at most
    // one birth and sorts back to front. Always true; nothing without a template of the kind.
    bool Update(float seconds) override
    {
        const Settings* const settings = GetSettings();
        if (settings == nullptr) {
            return true;
        }
        Kind& kind = static_cast<Kind&>(*this);
        m_particles.GrowTo(settings->GetNeededParticles());
        m_particles.UpdateLive([&](Record& particle) {
            if (particle.lifetime > 0.0f) {
                kind.UpdateParticle(*settings, &particle, seconds);
            } else {
                particle.age += seconds;
            }
        });
        if (m_particles.TakeBirth(seconds, GetEmitEnable(), settings->GetBirthRate())) {
            kind.SpawnParticle(*settings);
        }
        SortBackToFront(m_particles.GetRecords(), m_particles.GetLiveCount());
        return true;
    }
    // The base's take-over, then the pre-warmed source's particles carried into frame.
    void Clone(const eFireParticleSys& source, const mOCS& frame) override
    {
        eFireParticleSys::Clone(source, frame);
        if (source.IsA(Kind::Type())) {
            m_particles.CloneFrom(static_cast<const eGasJetParticleSys&>(source).m_particles, frame);
        }
    }

    // Room for the template's needed particles.
    bool HasParticleRoom() const override
    {
        const Settings* const settings = GetSettings();
        return m_particles.GetCapacity() >= (settings != nullptr ? settings->GetNeededParticles() : 0);
    }

    const eGasJetParticles<Record>& GetParticles() const { return m_particles; }

protected:
    // The template of this kind; null without one. Resolved once per update.
    const Settings* GetSettings() const
    {
        const eGeomTemplate* const geomTemplate = GetTemplate();
        return geomTemplate != nullptr && geomTemplate->IsA(Settings::Type())
            ? static_cast<const Settings*>(geomTemplate)
            : nullptr;
    }

    eGasJetParticles<Record> m_particles;
};
