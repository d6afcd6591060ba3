/*
 * Switches partial controllers of one entity on or off. Evaluate resolves the entity, turns the
 * controller setting into a slot reference, and walks through all controllers the entity returns
 * for that slot. GetText prints the same three settings as a method call on the entity.
 */
#include "gcKernel/action/gcDoEntityActivatePartialController.h"

#include "gcKernel/entity/controller/gcPartialEntityController.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoEntityActivatePartialController, gcAction>;

const cEnum* cGetEnum(gcDoEntityActivatePartialController::gcActivationAction)
{
    static const cEnumTable s_table("Action", {
        {"Activate", gcDoEntityActivatePartialController::kActivate},
        {"Deactivate", gcDoEntityActivatePartialController::kDeactivate},
    });
    return &s_table;
}

// Shown as action, entity, controller; stored as entity, action, controller.
const cFields& gcDoEntityActivatePartialController::Fields()
{
    using T = gcDoEntityActivatePartialController;
    // Action is shown first but stored second, after Entity; the StoredAt numbers keep the stored
    // order when the entries are rearranged.
    static const cFieldTable<3> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Action>(cPropertyKind_Enum, "Action", "").StoredAt(1),
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").StoredAt(0),
        cField<&T::m_Controller>(gcPropertyKind_EmbeddedEnumEntryRef, "Controller",
            "Specifies the controller(s) to activate/deactivate.")
            .StoredAt(2),
    });
    return s_fields;
}

float gcDoEntityActivatePartialController::Evaluate() const
{
    gcEntity* const entity = m_Entity.Get(true);
    // Nothing is changed on an entity that is missing or not locally controlled, and the action
    // reports 0.
    if (entity == nullptr || !entity->IsLocallyControlled()) {
        return 0.0f;
    }
    gcEnumEntryRef slot;
    m_Controller.GetSubObject(&slot);
    // Each call passes the previous controller so that the search continues after it, and null
    // starts it from the beginning. Several controllers can therefore be switched by one action.
    for (gcPartialEntityController* controller = entity->GetPartialController(slot, nullptr, nullptr, true);
         controller != nullptr; controller = entity->GetPartialController(slot, controller, nullptr, true)) {
        controller->Activate(m_Action == kActivate);
    }
    // The result is 1 even when no controller matched the slot.
    return 1.0f;
}

void gcDoEntityActivatePartialController::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.Append(".").AppendEnum(m_Action).Append("PartialController( ");
    m_Controller.GetText(out, true);
    out.Append(" )");
}
