/*
 * Holds the editable settings of a steam puff and names the instance type made from them. The
 * settings reach a puff when its Reset copies them, so a later change here does not alter a puff
 * already running.
 */
#include "eRuntime/particle/eFireParticleSysSteamTemplate.h"

#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/particle/eFireParticleSysSteam.h"

template class cReflected<eFireParticleSysSteamTemplate, eFireParticleSysTemplate>;

eFireParticleSysSteamTemplate::eFireParticleSysSteamTemplate(cBase* owner)
    : cReflected(owner)
{
}

const cFields& eFireParticleSysSteamTemplate::Fields()
{
    using T = eFireParticleSysSteamTemplate;
    // The ranges are given to the property descriptions. Speed may be negative, in which case the
    // puff sinks, since Update adds speed times seconds to its height.
    static const cFieldTable<5> s_fields("Emitter", eFireParticleSysTemplate::Properties(), {
        cField<&T::m_vEmitterSize>(cPropertyDesc::Accessors<&T::SetEmitterSize, &T::GetEmitterSize>(
            cPropertyKind_Vec3, "Emitter Size", "")
                .Range(0.0, 2.0, 2)),
        cField<&T::m_fLifetime>(cPropertyDesc::Accessors<&T::SetParticleLifetime, &T::GetParticleLifetime>(
            cPropertyKind_Float, "Lifetime", "")
                .Range(0.0, 2.0, 2)),
        cField<&T::m_fSizeStart>(cPropertyDesc::Accessors<&T::SetSizeStart, &T::GetSizeStart>(
            cPropertyKind_Float, "Size Start", "")
                .Range(0.0, 5.0, 2)),
        cField<&T::m_fSizeEnd>(cPropertyDesc::Accessors<&T::SetSizeEnd, &T::GetSizeEnd>(
            cPropertyKind_Float, "Size End", "")
                .Range(0.0, 5.0, 2)),
        cField<&T::m_fSpeed>(cPropertyDesc::Accessors<&T::SetSpeed, &T::GetSpeed>(cPropertyKind_Float, "Speed", "")
                .Range(-10.0, 10.0, 2)),
    });
    return s_fields;
}

bool eFireParticleSysSteamTemplate::OnRead(unsigned int /*version*/)
{
    // The pre-warmed puff takes its lifetime, sizes and speed from this template, so these fields
    // must hold their values before this call.
    InitializeInstance();
    return true;
}

const cType* eFireParticleSysSteamTemplate::GetInstanceType() const { return eFireParticleSysSteam::Type(); }
