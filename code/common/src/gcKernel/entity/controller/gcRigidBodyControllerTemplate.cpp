#include "gcKernel/entity/controller/gcRigidBodyControllerTemplate.h"

#include "gcKernel/entity/controller/gcRigidBodyController.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcRigidBodyControllerTemplate, gcEntityControllerTemplate>;

gcRigidBodyControllerTemplate::gcRigidBodyControllerTemplate(cBase* owner) : cReflected(owner)
{
    m_nFlags |= kQueryTriggers;
}

const cType* gcRigidBodyControllerTemplate::GetControllerType() const { return gcRigidBodyController::Type(); }

const cFields& gcRigidBodyControllerTemplate::Fields()
{
    static const cFieldTable<0> s_fields("General", gcEntityControllerTemplate::Properties());
    return s_fields;
}
