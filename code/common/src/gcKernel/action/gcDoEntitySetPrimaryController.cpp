/*
 * Switches the primary controller of a locally controlled entity, either to the one with an
 * evaluated number or back to the previous one. The use-previous flag picks between the two and
 * makes Evaluate ignore the controller operand. The force flag is passed along in both cases and
 * changes only the verb in the text.
 */
#include "gcKernel/action/gcDoEntitySetPrimaryController.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

template class cReflected<gcDoEntitySetPrimaryController, gcAction>;

// Shown and stored in the same order: entity, controller, use previous, force.
const cFields& gcDoEntitySetPrimaryController::Fields()
{
    using T = gcDoEntitySetPrimaryController;
    static const cFieldTable<4> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
        cField<&T::m_Controller>(cPropertyKind_OwnedValue, "Controller", "")
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnControllerChanged>(); }),
        cField<&T::m_bUsePrevious>(cPropertyKind_Bool, "Use Previous",
            "Sets the controller to the previously assigned controller.")
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnUsePreviousChanged>(); }),
        cField<&T::m_bForce>(cPropertyKind_Bool, "Force", "Forces an immediate change if not in update loop."),
    });
    return s_fields;
}

// Runs the same hook as an edit of the property, so setting the flag from code has the same
// follow-up.
void gcDoEntitySetPrimaryController::SetUsePrevious(bool usePrevious)
{
    m_bUsePrevious = usePrevious;
    OnUsePreviousChanged();
}

float gcDoEntitySetPrimaryController::Evaluate() const
{
    gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr || !entity->IsLocallyControlled()) {
        return 0.0f;
    }
    if (m_bUsePrevious) {
        entity->SetPreviousPrimaryController(m_bForce);
    } else {
        // The operand yields a float, and its fraction is cut off instead of rounded: 2.9 selects
        // controller 2.
        entity->SetPrimaryController(cTruncateToInt32(m_Controller.Evaluate()), m_bForce);
    }
    return 1.0f;
}

void gcDoEntitySetPrimaryController::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    // One verb serves both forms, giving for example .ForcePreviousController( ) or
    // .SetPrimaryController( with the operand after it.
    const char* const verb = m_bForce ? "Force" : "Set";
    if (m_bUsePrevious) {
        out.AppendF(".%sPreviousController( )", verb);
        return;
    }
    out.AppendF(".%sPrimaryController( ", verb);
    m_Controller.GetText(out);
    out.Append(" )");
}
