#include "gcKernel/entity/controller/gcCreatureControllerTemplate.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcCreatureControllerTemplate, gcEntityControllerTemplate>;

void gcCreatureControllerTemplate::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool gcCreatureControllerTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}

const cPropertyGroup* gcCreatureControllerTemplate::Properties()
{
    static const cPropertyTable<0> s_general("General", gcEntityControllerTemplate::Properties());
    return &s_general;
}
