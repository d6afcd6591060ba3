#include "gcKernel/fire/gcFlameFirePathTemplate.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcFlameFirePathTemplate, gcFlameTemplate>;

const cPropertyGroup* gcFlameFirePathTemplate::Properties()
{
    using T = gcFlameFirePathTemplate;
    static const cPropertyTable s_general("General", gcFlameTemplate::Properties(), {
        cPropertyDesc::Field<&T::m_nodeName>(cPropertyKind_Name, "Node Name",
            "Base name of the nodes this flame spawns from."),
    });
    return &s_general;
}

void gcFlameFirePathTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { m_nodeName.Write(block); });
}

bool gcFlameFirePathTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        if (block.GetVersion() == 1) {
            float radius = 0.0f;
            block.Read(radius);
            SetRadius(radius);
        }
        m_nodeName.Read(block);
        return true;
    });
}
