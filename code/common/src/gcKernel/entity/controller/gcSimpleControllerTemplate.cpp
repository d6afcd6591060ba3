#include "gcKernel/entity/controller/gcSimpleControllerTemplate.h"

#include "gcKernel/entity/controller/gcSimpleController.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcSimpleControllerTemplate, gcEntityControllerTemplate>;

gcSimpleControllerTemplate::gcSimpleControllerTemplate(cBase* owner) : cReflected(owner)
{
    m_nFlags |= kQueryTriggers;
}

const cType* gcSimpleControllerTemplate::GetControllerType() const { return gcSimpleController::Type(); }

void gcSimpleControllerTemplate::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool gcSimpleControllerTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}

const cPropertyGroup* gcSimpleControllerTemplate::Properties()
{
    static const cPropertyTable<0> s_general("General", gcEntityControllerTemplate::Properties());
    return &s_general;
}
