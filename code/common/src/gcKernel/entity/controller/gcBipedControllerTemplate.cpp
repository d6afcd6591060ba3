#include "gcKernel/entity/controller/gcBipedControllerTemplate.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcBipedControllerTemplate, gcCreatureControllerTemplate>;

void gcBipedControllerTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(m_bAllowPitchChange); });
}

bool gcBipedControllerTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        if (block.GetVersion() >= 2) {
            block.Read(m_bAllowPitchChange);
        }
        return true;
    });
}

const cPropertyGroup* gcBipedControllerTemplate::Properties()
{
    using T = gcBipedControllerTemplate;
    static const cPropertyTable s_general("General", gcCreatureControllerTemplate::Properties(), {
        cPropertyDesc::Field<&T::m_bAllowPitchChange>(cPropertyKind_Bool, "Allow Pitch Change",
            "Allow's the biped to pitch and roll as desired"),
    });
    return &s_general;
}
