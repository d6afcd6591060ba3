#include "eRuntime/render/material/eGeomTrailMtl.h"

template class cReflected<eGeomTrailMtl, eGeomMtl>;

eGeomTrailMtl& eGeomTrailMtl::operator=(const eGeomTrailMtl& source)
{
    eGeomMtl::operator=(source);
    m_color = source.m_color;
    return *this;
}

void eGeomTrailMtl::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(static_cast<uint32_t>(m_color)); });
}

bool eGeomTrailMtl::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        uint32_t color = 0;
        block.Read(color);
        m_color = eColor(color);
        return true;
    });
}
