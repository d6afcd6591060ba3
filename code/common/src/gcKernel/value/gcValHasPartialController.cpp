/*
 * Tests whether an entity has a given partial controller, optionally counting it only while it is
 * active. Evaluate resolves the entity, then the enum entry that identifies the controller, and
 * looks that entry up on the entity; a missing entity gives 0.
 */
#include "gcKernel/value/gcValHasPartialController.h"

#include "gcKernel/entity/controller/gcPartialEntityController.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValHasPartialController, gcValue>;

const cFields& gcValHasPartialController::Fields()
{
    using T = gcValHasPartialController;
    static const cFieldTable<3> s_fields("General", gcValue::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
        cField<&T::m_PartialController>(gcPropertyKind_EmbeddedEnumEntryRef, "Partial Controller", ""),
        cField<&T::m_ConfirmActive>(cPropertyKind_Bool, "Confirm Active", "Verify that the partial controller is active"),
    });
    return s_fields;
}

float gcValHasPartialController::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr) {
        return 0.0f;
    }
    gcEnumEntryRef entry;
    m_PartialController.GetSubObject(&entry);
    const gcPartialEntityController* const found = entity->GetPartialController(entry, nullptr, nullptr, false);
    // The null test guards the IsActive call. An inactive controller counts as present unless
    // m_ConfirmActive is set.
    return Truth(found != nullptr && (!m_ConfirmActive || found->IsActive()));
}

void gcValHasPartialController::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.Append(m_ConfirmActive ? ".HasActivePartialController[" : ".HasPartialController[");
    m_PartialController.GetText(out, false);
    out.Append("]");
}
