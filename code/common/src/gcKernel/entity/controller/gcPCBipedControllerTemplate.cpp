#include "gcKernel/entity/controller/gcPCBipedControllerTemplate.h"

#include "gcKernel/entity/controller/gcPCBipedController.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcPCBipedControllerTemplate, gcBipedControllerTemplate>;

gcPCBipedControllerTemplate::gcPCBipedControllerTemplate(cBase* owner) : cReflected(owner)
{
    m_nFlags |= kQueryTriggers;
}

const cType* gcPCBipedControllerTemplate::GetControllerType() const { return gcPCBipedController::Type(); }

void gcPCBipedControllerTemplate::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool gcPCBipedControllerTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}

const cPropertyGroup* gcPCBipedControllerTemplate::Properties()
{
    static const cPropertyTable<0> s_general("General", gcBipedControllerTemplate::Properties());
    return &s_general;
}
