/*
 * Stores the body, constraint and motor configurations of a controller together with its collision
 * mask, and makes controllers from them. Loading goes through the field table, whose readers
 * handle older block versions and empty the lists on failure. CreateAndResetInstance keeps,
 * replaces or removes the controller in a caller's slot; NewInstance binds a new one to its
 * template and model, which must happen before Reset reads them.
 */
#include "eRuntime/physics/controller/ePhysicsControllerTemplate.h"

#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/physics/controller/ePhysicsController.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

template class cReflected<ePhysicsControllerTemplate, cBase>;

namespace {

// The block versions from which each part is stored.
constexpr unsigned int kBodyListVersion = 2;
constexpr unsigned int kConstraintListVersion = 3;
// A version 3 block, for example, holds bodies and constraints but neither motors nor a collision
// mask.
constexpr unsigned int kMotorListVersion = 4;
constexpr unsigned int kCollisionMaskVersion = 5;

// One of the template's lists; one that fails leaves all three empty.
template <class T>
bool ReadConfigList(cBaseArrayT<T>& list, cReadBlock& block)
{
    if (list.Read(block)) {
        return true;
    }
    // The cast relies on the constructor, which makes the template the owner of its three lists; a
    // list owned by anything else must not be read through here.
    auto* const tmpl = static_cast<ePhysicsControllerTemplate*>(list.GetOwner());
    tmpl->GetBodyConfigs().RemoveAll();
    tmpl->GetConstraintConfigs().RemoveAll();
    tmpl->GetMotorConfigs().RemoveAll();
    return false;
}

// The body list, or the single body name of a version-1 block, which names the first body.
bool ReadBodyConfigs(cBaseArrayT<ePhysicsControllerConfig>& configs, cReadBlock& block)
{
    if (block.GetVersion() >= kBodyListVersion) {
        return ReadConfigList(configs, block);
    }
    cName name;
    name.Read(block);
    // The configuration must exist before the read: eRigidBodyControllerTemplate::Read adds one
    // for its oldest blocks.
    if (configs.GetSize() > 0 && configs[0] != nullptr) {
        configs[0]->SetConfigName(name);
    } else {
        cLogWarn_("ePhysicsControllerTemplate: no body configuration takes the body name [%s] of [%s].", name.Get(),
            block.GetFile().GetFilename());
    }
    // The name has been consumed either way, so a missing configuration costs a warning and not
    // the load.
    return true;
}

} // namespace

ePhysicsControllerTemplate::ePhysicsControllerTemplate(cBase* owner)
    : cReflected(owner), m_bodyConfigs(this), m_constraintConfigs(this), m_motorConfigs(this)
{
}

const cPropertyGroup* ePhysicsControllerTemplate::Properties()
{
    static const cPropertyTable<0> s_general("General", cBase::Properties());
    return &s_general;
}

const cFields& ePhysicsControllerTemplate::Fields()
{
    using T = ePhysicsControllerTemplate;
    static const cFieldTable<4> s_fields("General", cBase::Properties(), {
        cField<&T::m_bodyConfigs>().ReadBy<&ReadBodyConfigs>(),
        cField<&T::m_constraintConfigs>()
            .Since(kConstraintListVersion)
            .ReadBy<&ReadConfigList<ePhysicsConstraintConfig>>(),
        cField<&T::m_motorConfigs>().Since(kMotorListVersion).ReadBy<&ReadConfigList<ePhysicsMotorConfig>>(),
        cField<&T::m_collisionMask>().Since(kCollisionMaskVersion),
    });
    return s_fields;
}

void ePhysicsControllerTemplate::CreateAndResetInstance(cMemPool* pool, eDynamicModel* model,
                                                        const ePhysicsControllerTemplate* tmpl,
                                                        ePhysicsController** slot)
{
    // Templates are compared by address: a controller made from another template is deleted even
    // if both have equal contents.
    if (*slot != nullptr && (tmpl == nullptr || (*slot)->GetTemplate() != tmpl)) {
        delete *slot;
        *slot = nullptr;
    }
    if (tmpl == nullptr) {
        return;
    }
    // A controller that already fits is kept and merely reset; a failed creation leaves the slot
    // null.
    if (*slot == nullptr) {
        *slot = NewInstance(pool, model, *tmpl);
        if (*slot == nullptr) {
            return;
        }
    }
    (*slot)->Reset(pool, true);
}

ePhysicsController* ePhysicsControllerTemplate::NewInstance(cMemPool* pool, eDynamicModel* model,
                                                           const ePhysicsControllerTemplate& tmpl)
{
    const cType* const type = tmpl.GetInstanceType();
    cBase* const made = type != nullptr ? type->New(pool, model) : nullptr;
    if (made == nullptr || !made->IsA(ePhysicsController::Type())) {
        cLogError_("ePhysicsControllerTemplate: [%s] makes no controller.", tmpl.GetType()->GetName());
        // Covers both failures: deleting null does nothing, and an object of the wrong class is
        // not leaked.
        delete made;
        return nullptr;
    }
    ePhysicsController* const controller = static_cast<ePhysicsController*>(made);
    // The controller keeps a pointer to the template, not a copy, so the template has to outlive
    // it.
    controller->m_pTemplate = &tmpl;
    controller->m_pModel = model;
    return controller;
}
