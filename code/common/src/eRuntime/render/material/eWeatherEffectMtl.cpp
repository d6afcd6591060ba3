#include "eRuntime/render/material/eWeatherEffectMtl.h"

template class cReflected<eWeatherEffectMtl, eGeomMtl>;

eWeatherEffectMtl& eWeatherEffectMtl::operator=(const eWeatherEffectMtl& source)
{
    eGeomMtl::operator=(source);
    m_color = source.m_color;
    return *this;
}

void eWeatherEffectMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(static_cast<uint32_t>(m_color)); });
}

bool eWeatherEffectMtl::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        uint32_t color = 0;
        block.Read(color);
        m_color = eColor(color);
        return true;
    });
}
