#include "eRuntime/physics/controller/eKeyframedControllerTemplate.h"

#include "eRuntime/physics/controller/eKeyframedController.h"
#include "eRuntime/physics/controller/eKeyframedControllerConfig.h"

template class cReflected<eKeyframedControllerTemplate, ePhysicsControllerTemplate>;

const cPropertyGroup* eKeyframedControllerTemplate::Properties()
{
    static const cPropertyTable s_general("General", ePhysicsControllerTemplate::Properties(), {
        cPropertyDesc::ListAccessors<nullptr, &eKeyframedControllerTemplate::GetBodyConfig,
                                     &eKeyframedControllerTemplate::GetNumBodyConfigs>(
            cPropertyKind_SubObject, "Body properties", "List of keyframed properties", kMaxEditedBodies)
            .Accepts(eKeyframedControllerConfig::Type(), 1),
    });
    return &s_general;
}

cBase* eKeyframedControllerTemplate::GetBodyConfig(int index) const
{
    return const_cast<ePhysicsControllerConfig*>(GetBodyConfigs().Get(index));
}

void eKeyframedControllerTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion);
}

bool eKeyframedControllerTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}

void eKeyframedControllerTemplate::SetMesh(cHandleT<eMesh> /*mesh*/)
{
}

const cType* eKeyframedControllerTemplate::GetInstanceType() const
{
    return eKeyframedController::Type();
}
