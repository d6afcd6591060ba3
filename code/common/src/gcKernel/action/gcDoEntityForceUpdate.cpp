/*
 * Runs one extra update of an entity on demand: Update, Move and UpdateFinal in that order, with
 * the same fixed step.
 */
#include "gcKernel/action/gcDoEntityForceUpdate.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoEntityForceUpdate, gcAction>;

const cFields& gcDoEntityForceUpdate::Fields()
{
    using T = gcDoEntityForceUpdate;
    static const cFieldTable<1> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
    });
    return s_fields;
}

float gcDoEntityForceUpdate::Evaluate() const
{
    gcEntity* const entity = m_Entity.GetLocalOnly(true);
    // Refused during the entity's own update, so that a script run from inside it cannot start a
    // nested one; the result is 0.
    if (entity == nullptr || entity->IsUpdateRunning()) {
        return 0.0f;
    }
    const cTimeValue step(kStepTicks);
    entity->Update(step);
    entity->Move(step);
    entity->UpdateFinal(step);
    return 1.0f;
}

void gcDoEntityForceUpdate::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.Append(".ForceUpdate");
}
