#include "eRuntime/collision/eSurfaceProperty.h"

template class cReflected<eSurfaceProperty, cNamed>;

void eSurfaceProperty::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(m_id.GetValue()); });
}

bool eSurfaceProperty::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        uint32_t id = 0;
        block.Read(id);
        m_id = cSubHandleT<eSurfaceProperty>(id);
        return true;
    });
}
