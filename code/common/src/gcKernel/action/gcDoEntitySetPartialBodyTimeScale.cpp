/*
 * Evaluates a time scale and gives it to one partial body controller of an entity. The controller
 * is found by slot and by type, and the action returns 0 when the entity or the controller is
 * missing.
 */
#include "gcKernel/action/gcDoEntitySetPartialBodyTimeScale.h"

#include "gcKernel/entity/controller/gcPartialBodyController.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoEntitySetPartialBodyTimeScale, gcAction>;

// Shown and stored in the same order: entity, controller, time scale.
const cFields& gcDoEntitySetPartialBodyTimeScale::Fields()
{
    using T = gcDoEntitySetPartialBodyTimeScale;
    static const cFieldTable<3> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
        cField<&T::m_Controller>(gcPropertyKind_EmbeddedEnumEntryRef, "Controller",
            "Specifies the controller to modify."),
        cField<&T::m_TimeScale>(cPropertyKind_OwnedValue, "Time Scale",
            "Set the update time scale.  A value < 0 will use the primary controller's value"),
    });
    return s_fields;
}

float gcDoEntitySetPartialBodyTimeScale::Evaluate() const
{
    gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr) {
        return 0.0f;
    }
    gcEnumEntryRef slot;
    m_Controller.GetSubObject(&slot);
    // The null previous controller asks for the first match, and there is no loop here, so further
    // controllers matching the slot keep their time scale.
    gcPartialEntityController* const controller =
        entity->GetPartialController(slot, nullptr, gcPartialBodyController::Type(), true);
    if (controller == nullptr) {
        return 0.0f;
    }
    // The operand is evaluated only once a controller is found. Its value goes on without clamping
    // because a negative one has a meaning of its own, as the property text says.
    controller->SetTimeScale(m_TimeScale.Evaluate());
    return 1.0f;
}

void gcDoEntitySetPartialBodyTimeScale::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.Append(".SetPartialBodyTimeScale( ");
    m_Controller.GetText(out, true);
    out.Append(", ");
    m_TimeScale.GetText(out);
    out.Append(" )");
}
