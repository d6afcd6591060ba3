#include "gcKernel/fire/gcFlameSurfaceTemplate.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcFlameSurfaceTemplate, gcFlameTemplate>;

const cPropertyGroup* gcFlameSurfaceTemplate::Properties()
{
    using T = gcFlameSurfaceTemplate;
    static const cPropertyTable s_general("General", gcFlameTemplate::Properties(), {
        cPropertyDesc::Field<&T::m_fSpreadRadius>(cPropertyKind_Float, "Spread Radius",
            "Radius of the sphere used when calculating spread distances.")
            .Range(0.0, 1000.0, 2),
    });
    return &s_general;
}

void gcFlameSurfaceTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(m_fSpreadRadius); });
}

bool gcFlameSurfaceTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        if (block.GetVersion() >= 2) {
            block.Read(m_fSpreadRadius);
        }
        return true;
    });
}
