#include "gcKernel/fire/gcFlameDynObjTemplate.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcFlameDynObjTemplate, gcFlameTemplate>;

const cPropertyGroup* gcFlameDynObjTemplate::Properties()
{
    using T = gcFlameDynObjTemplate;
    static const cPropertyTable s_general("General", gcFlameTemplate::Properties(), {
        cPropertyDesc::Field<&T::m_nodeName>(cPropertyKind_Name, "Node Name",
            "Base name of the nodes this flame spawns from."),
        cPropertyDesc::Field<&T::m_fObjDamage>(cPropertyKind_Float, "Obj Damage",
            "Amount of damage this flame does to the object every second.")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Field<&T::m_fIgniteDelay>(cPropertyKind_Float, "Ignite Delay",
            "Amount time one child node would need to burn to ignite this node.")
            .Range(0.0, 1000.0, 2),
    });
    return &s_general;
}

void gcFlameDynObjTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_nodeName.Write(block);
        block.Write(m_fObjDamage);
        block.Write(m_fIgniteDelay);
    });
}

bool gcFlameDynObjTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        const unsigned int version = block.GetVersion();
        if (version == 1) {
            float radius = GetRadius();
            block.Read(radius);
            SetRadius(radius);
        }
        m_nodeName.Read(block);
        m_fObjDamage = GetHeat();
        if (version >= 3) {
            block.Read(m_fObjDamage);
        }
        if (version >= 4) {
            block.Read(m_fIgniteDelay);
        }
        return true;
    });
}
