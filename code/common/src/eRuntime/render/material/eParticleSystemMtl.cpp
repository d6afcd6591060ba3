#include "eRuntime/render/material/eParticleSystemMtl.h"

template class cReflected<eParticleSystemMtl, eGeomMtl>;

eParticleSystemMtl& eParticleSystemMtl::operator=(const eParticleSystemMtl& source)
{
    eGeomMtl::operator=(source);
    m_diffuseColor = source.m_diffuseColor;
    return *this;
}

void eParticleSystemMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(static_cast<uint32_t>(m_diffuseColor)); });
}

bool eParticleSystemMtl::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        uint32_t color = 0;
        block.Read(color);
        m_diffuseColor = eColor(color);
        return true;
    });
}
