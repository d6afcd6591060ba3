#include "eRuntime/physics/controller/ePhysicsControllerConfig.h"

#include "eRuntime/physics/controller/ePhysicsControllerTemplate.h"

template class cReflected<ePhysicsControllerConfig, cBase>;

void ePhysicsControllerConfig::TakeOldCollisionMask(uint32_t mask) const
{
    cBase* const owner = GetOwner();
    if (owner == nullptr || !owner->IsA(ePhysicsControllerTemplate::Type())) {
        return;
    }
    auto* const tmpl = static_cast<ePhysicsControllerTemplate*>(owner);
    if (tmpl->GetCollisionMask() == ePhysicsControllerTemplate::kDefaultCollisionMask) {
        tmpl->SetCollisionMask(mask);
    }
}
