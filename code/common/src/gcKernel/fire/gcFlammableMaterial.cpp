#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcFlammableMaterial, cObject>;

const cPropertyGroup* gcFlammableMaterial::Properties()
{
    using T = gcFlammableMaterial;
    static const cPropertyTable s_general("General", cNamed::Properties(), {
        cPropertyDesc::Field<&T::m_fIgnitionTemp>(cPropertyKind_Float, "Ignition Temp",
            "Temperature at which the material ignites.")
            .Range(0.0, 10000.0, 2),
        cPropertyDesc::Field<&T::m_fCooldownRate>(cPropertyKind_Float, "Cooldown Rate",
            "Rate at which non-burning nodes cool down.")
            .Range(0.0, 10000.0, 2),
        cPropertyDesc::Field<&T::m_fMaxTemp>(cPropertyKind_Float, "Max Temp", "Maximum tempurature a node can reach.")
            .Range(0.0, 10000.0, 2),
    });
    return &s_general;
}

void gcFlammableMaterial::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_fIgnitionTemp);
        block.Write(m_fCooldownRate);
        block.Write(m_fMaxTemp);
    });
}

bool gcFlammableMaterial::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        const unsigned int version = block.GetVersion();
        block.Read(m_fIgnitionTemp);
        if (version >= 2) {
            block.Read(m_fCooldownRate);
        }
        if (version >= 3) {
            block.Read(m_fMaxTemp);
        } else {
            m_fMaxTemp = 2.0f * m_fIgnitionTemp;
        }
        return true;
    });
}
