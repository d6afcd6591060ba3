#include "eRuntime/particle/eFireParticleSysSteamTemplate.h"

#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/particle/eFireParticleSysSteam.h"

template class cReflected<eFireParticleSysSteamTemplate, eFireParticleSysTemplate>;

eFireParticleSysSteamTemplate::eFireParticleSysSteamTemplate(cBase* owner)
    : cReflected(owner)
{
}

const cPropertyGroup* eFireParticleSysSteamTemplate::Properties()
{
    using T = eFireParticleSysSteamTemplate;
    static const cPropertyTable s_emitter("Emitter", eFireParticleSysTemplate::Properties(), {
        cPropertyDesc::Accessors<&T::SetEmitterSize, &T::GetEmitterSize>(cPropertyKind_Vec3, "Emitter Size", "")
            .Range(0.0, 2.0, 2),
        cPropertyDesc::Accessors<&T::SetParticleLifetime, &T::GetParticleLifetime>(cPropertyKind_Float, "Lifetime",
            "")
            .Range(0.0, 2.0, 2),
        cPropertyDesc::Accessors<&T::SetSizeStart, &T::GetSizeStart>(cPropertyKind_Float, "Size Start", "")
            .Range(0.0, 5.0, 2),
        cPropertyDesc::Accessors<&T::SetSizeEnd, &T::GetSizeEnd>(cPropertyKind_Float, "Size End", "")
            .Range(0.0, 5.0, 2),
        cPropertyDesc::Accessors<&T::SetSpeed, &T::GetSpeed>(cPropertyKind_Float, "Speed", "").Range(-10.0, 10.0, 2),
    });
    return &s_emitter;
}

void eFireParticleSysSteamTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_vEmitterSize.x);
        block.Write(m_vEmitterSize.y);
        block.Write(m_vEmitterSize.z);
        block.Write(m_fLifetime);
        block.Write(m_fSizeStart);
        block.Write(m_fSizeEnd);
        block.Write(m_fSpeed);
    });
}

bool eFireParticleSysSteamTemplate::Read(cFile& file, cMemPool* pool)
{
    const bool read = ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_vEmitterSize.x);
        block.Read(m_vEmitterSize.y);
        block.Read(m_vEmitterSize.z);
        block.Read(m_fLifetime);
        block.Read(m_fSizeStart);
        block.Read(m_fSizeEnd);
        block.Read(m_fSpeed);
        return true;
    });
    if (read) {
        InitializeInstance();
    }
    return read;
}

const cType* eFireParticleSysSteamTemplate::GetInstanceType() const { return eFireParticleSysSteam::Type(); }
