#include "gcKernel/fire/gcFlameGasJetTemplate.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcFlameGasJetTemplate, gcFlameTemplate>;

const cPropertyGroup* gcFlameGasJetTemplate::Properties()
{
    using T = gcFlameGasJetTemplate;
    static const cPropertyTable s_general("General", gcFlameTemplate::Properties(), {
        cPropertyDesc::Field<&T::m_fStartRadius>(cPropertyKind_Float, "Start Radius",
            "The radius at the source of the flame jet.")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Field<&T::m_fEndRadius>(cPropertyKind_Float, "End Radius",
            "The radius at the end of the flame jet.")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Field<&T::m_nSphereCount>(cPropertyKind_Int, "Sphere Count",
            "The number of heat spheres to use.")
            .Range(2.0, 8.0),
    });
    return &s_general;
}

void gcFlameGasJetTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_fStartRadius);
        block.Write(m_fEndRadius);
        block.Write(m_nSphereCount);
    });
}

// Read aside and taken whole, so a refused block leaves every field as it was.
bool gcFlameGasJetTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        if (block.GetVersion() < 2) {
            return true;
        }
        float startRadius = 0.0f;
        float endRadius = 0.0f;
        int32_t sphereCount = 0;
        block.Read(startRadius);
        block.Read(endRadius);
        block.Read(sphereCount);
        m_fStartRadius = startRadius;
        m_fEndRadius = endRadius;
        m_nSphereCount = sphereCount;
        return true;
    });
}
