/*
 * Instantiates the reflection and name field of a body configuration, and hands a collision mask
 * it still holds to the template that owns it.
 */
#include "eRuntime/physics/controller/ePhysicsControllerConfig.h"

#include "ePhysicsNamedConfigFields.h"

#include "eRuntime/physics/controller/ePhysicsControllerTemplate.h"

template class cReflected<ePhysicsControllerConfig, cBase>;
template const cFields& ePhysicsNamedConfig<ePhysicsControllerConfig>::Fields();

void ePhysicsControllerConfig::TakeOldCollisionMask()
{
    if (!m_oldCollisionMask.pending) {
        return;
    }
    // Cleared before the owner is checked, so the mask is offered once even if nothing takes it.
    m_oldCollisionMask.pending = false;
    cBase* const owner = GetOwner();
    if (owner == nullptr || !owner->IsA(ePhysicsControllerTemplate::Type())) {
        return;
    }
    auto* const tmpl = static_cast<ePhysicsControllerTemplate*>(owner);
    // A mask the template already has wins, so of several old masks the first non-default one
    // stays.
    if (tmpl->GetCollisionMask() == ePhysicsControllerTemplate::kDefaultCollisionMask) {
        tmpl->SetCollisionMask(m_oldCollisionMask.mask);
    }
}
