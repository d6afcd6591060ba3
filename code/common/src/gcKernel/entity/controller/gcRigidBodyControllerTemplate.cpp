#include "gcKernel/entity/controller/gcRigidBodyControllerTemplate.h"

#include "gcKernel/entity/controller/gcRigidBodyController.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcRigidBodyControllerTemplate, gcEntityControllerTemplate>;

gcRigidBodyControllerTemplate::gcRigidBodyControllerTemplate(cBase* owner) : cReflected(owner)
{
    m_nFlags |= kQueryTriggers;
}

const cType* gcRigidBodyControllerTemplate::GetControllerType() const { return gcRigidBodyController::Type(); }

void gcRigidBodyControllerTemplate::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool gcRigidBodyControllerTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}

const cPropertyGroup* gcRigidBodyControllerTemplate::Properties()
{
    static const cPropertyTable<0> s_general("General", gcEntityControllerTemplate::Properties());
    return &s_general;
}
