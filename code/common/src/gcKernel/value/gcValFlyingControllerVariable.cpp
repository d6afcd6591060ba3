/*
 * Reads the flying shape of a locally controlled entity's NPC flying controller as a number.
 * Evaluate gives 0 for a missing entity, one that is not locally controlled, the unused variable,
 * and an entity without that controller.
 */
#include "gcKernel/value/gcValFlyingControllerVariable.h"

#include "gcKernel/entity/controller/gcNPCFlyingController.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValFlyingControllerVariable, gcLValue>;

const cEnum* gcValFlyingControllerVariableDetail::cGetEnum(gcFlyingVariable)
{
    using V = gcValFlyingControllerVariable;
    // The second name stays in the list although Evaluate answers 0 for it.
    static const cEnumTable s_table("Flying Variable", {
        {"FlyingShape", V::FlyingShape},
        {"<unused_NavMeshAttachment>", V::UnusedNavMeshAttachment},
    });
    return &s_table;
}

const cFields& gcValFlyingControllerVariable::Fields()
{
    static const cFieldTable<2> s_fields("General", gcLValue::Properties(), {
        ReferenceField(),
        VariableField(),
    });
    return s_fields;
}

float gcValFlyingControllerVariable::Evaluate() const
{
    const gcEntity* const entity = FindEntity();
    // These tests come before the controller lookup, and the null test must be first because the
    // next one calls through entity.
    if (entity == nullptr || !entity->IsLocallyControlled() || m_Variable != FlyingShape) {
        return 0.0f;
    }
    // The shape index is kept by the NPC flying controller, the one flying controller.
    const gcNPCFlyingController* const flying = entity->GetPrimaryController<gcNPCFlyingController>();
    return flying != nullptr ? float(flying->GetFlyingShape()) : 0.0f;
}

void gcValFlyingControllerVariable::GetText(gcText& out) const
{
    m_Reference.GetText(out);
    out.AppendF(".FlyingController[%s]", GetVariableName());
}
