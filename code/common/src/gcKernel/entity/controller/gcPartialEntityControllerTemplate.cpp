/*
 * Base data for partial controllers, a name and a state machine, together with the routine that
 * creates, replaces or removes an entity's controller to match a template. The template's
 * GetControllerType decides which class is created.
 */
#include "gcKernel/entity/controller/gcPartialEntityControllerTemplate.h"

#include "gcKernel/entity/controller/gcPartialEntityController.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcPropertyKind.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

template class cReflected<gcPartialEntityControllerTemplate, cBase>;

void gcPartialEntityControllerTemplate::CreateAndResetInstance(
    cMemPool* pool, gcEntity* entity, const gcPartialEntityControllerTemplate* controllerTemplate,
    gcPartialEntityController*& slot)
{
    // An instance made from another template is discarded, and a null template just empties the
    // slot. One made from the same template is kept and merely reset below.
    if (slot != nullptr && (controllerTemplate == nullptr || slot->GetTemplate() != controllerTemplate)) {
        delete slot;
        slot = nullptr;
    }
    if (controllerTemplate == nullptr) {
        return;
    }
    if (slot == nullptr) {
        const cType* const type = controllerTemplate->GetControllerType();
        // The entity becomes the new object's owner, which is where the controller later looks it
        // up.
        cBase* const object = type != nullptr ? type->New(pool, entity) : nullptr;
        if (object == nullptr || !object->IsA(gcPartialEntityController::Type())) {
            cLogError_("gcPartialEntityControllerTemplate: [%s] makes no partial controller.",
                       type != nullptr ? type->GetName() : "<none>");
            // The object may be null here, which delete accepts; the slot stays null.
            delete object;
            return;
        }
        slot = static_cast<gcPartialEntityController*>(object);
        // Must come before Reset, which takes the state machine from the template.
        slot->SetTemplate(controllerTemplate);
    }
    slot->Reset(pool, true);
}

void gcPartialEntityControllerTemplate::GetName(char* out) const
{
    if (const gcEnumeration* const enumeration = m_name.Get()) {
        enumeration->GetEntryName(m_name.sub.GetIndex(), out);
        return;
    }
    // Without an enumeration there is no entry name, so the base class supplies one.
    cBase::GetName(out);
}

const cFields& gcPartialEntityControllerTemplate::Fields()
{
    using T = gcPartialEntityControllerTemplate;
    static const cFieldTable<2> s_fields("General", cBase::Properties(), {
        cField<&T::m_name>(gcPropertyKind_EnumEntryRef, "Name", "Identifies this object."),
        cField<&T::m_hStateMachine>(gcPropertyKind_StateMachine, "State Machine",
            "Handles the behavior of this controller.")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcStateMachine::Type()); }),
    });
    return s_fields;
}
