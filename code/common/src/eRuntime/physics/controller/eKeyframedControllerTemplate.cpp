/*
 * Describes a template whose bodies are keyframed: the field table lists its body configurations
 * for editing, and GetInstanceType names eKeyframedController as the class that the base
 * template's NewInstance creates.
 */
#include "eRuntime/physics/controller/eKeyframedControllerTemplate.h"

#include "eRuntime/physics/controller/eKeyframedController.h"
#include "eRuntime/physics/controller/eKeyframedControllerConfig.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eKeyframedControllerTemplate, ePhysicsControllerTemplate>;

const cFields& eKeyframedControllerTemplate::Fields()
{
    using T = eKeyframedControllerTemplate;
    static const cFieldTable<1> s_fields("General", ePhysicsControllerTemplate::Properties(), {
        cProperty(cPropertyDesc::ListAccessors<nullptr, &T::GetBodyConfig, &T::GetNumBodyConfigs>(
            cPropertyKind_SubObject, "Body properties", "List of keyframed properties", kMaxEditedBodies)
                      .Accepts(eKeyframedControllerConfig::Type(), 1)),
    });
    return s_fields;
}

cBase* eKeyframedControllerTemplate::GetBodyConfig(int index) const
{
    // The property accessor hands out a plain cBase pointer, hence the cast; the object stays in
    // the template's list.
    return const_cast<ePhysicsControllerConfig*>(GetBodyConfigs().Get(index));
}

void eKeyframedControllerTemplate::SetMesh(cHandleT<eMesh> /*mesh*/)
{
}

const cType* eKeyframedControllerTemplate::GetInstanceType() const
{
    return eKeyframedController::Type();
}
