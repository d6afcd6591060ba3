#include "gcKernel/value/gcValFlyingControllerVariable.h"

#include "gcKernel/entity/controller/gcNPCFlyingController.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"

template class cReflected<gcValFlyingControllerVariable, gcLValue>;

const cEnum* cGetEnum(gcValFlyingControllerVariable::gcFlyingVariable)
{
    using V = gcValFlyingControllerVariable;
    static const cEnumTable s_table("Flying Variable", {
        {"FlyingShape", V::FlyingShape},
        {"<unused_NavMeshAttachment>", V::UnusedNavMeshAttachment},
    });
    return &s_table;
}

const gcFields& gcValFlyingControllerVariable::Fields()
{
    static const gcFieldTable<2> s_fields("General", gcLValue::Properties(), {
        gcField<&gcValFlyingControllerVariable::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
        gcField<&gcValFlyingControllerVariable::m_Var>(cPropertyKind_Enum, "Variable", ""),
    });
    return s_fields;
}

float gcValFlyingControllerVariable::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr || !entity->IsLocallyControlled() || m_Var != FlyingShape) {
        return 0.0f;
    }
    // The shape index is kept by the NPC flying controller, the one flying controller.
    const gcNPCFlyingController* const flying = entity->GetPrimaryController<gcNPCFlyingController>();
    return flying != nullptr ? float(flying->GetFlyingShape()) : 0.0f;
}

void gcValFlyingControllerVariable::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.AppendF(".FlyingController[%s]", cGetEnum(m_Var)->GetEntryName(m_Var));
}
