/*
 * Lets scripts read, and in two cases write, the state of an entity's biped controller. Evaluate
 * and Set both start at FindController, which goes from the reference to the entity and on to its
 * primary controller, anew at each call. With no controller a read gives 0 and a write is dropped.
 */
#include "gcKernel/value/gcValBipedControllerVariable.h"

#include "gcKernel/entity/controller/gcBipedController.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValBipedControllerVariable, gcLValue>;

const cEnum* gcValBipedControllerVariableDetail::cGetEnum(gcBipedVariable)
{
    using V = gcValBipedControllerVariable;
    // The four entries marked unused can still be named and selected, but they read as 0 and
    // ignore writes.
    static const cEnumTable s_table("Biped Variable", {
        {"<unused_DesiredH>", V::UnusedDesiredH},
        {"<unused_MoveScale>", V::UnusedMoveScale},
        {"<unused_HeadingK>", V::UnusedHeadingK},
        {"<unused_StrafeH>", V::UnusedStrafeH},
        {"IsFalling", V::IsFalling},
        {"BipedShape", V::BipedShape},
        {"TimeSinceLastOnGround", V::TimeSinceLastOnGround},
        {"PrevVerticalVelocity", V::PrevVerticalVelocity},
        {"IsSliding", V::IsSliding},
        {"IsOnGround", V::IsOnGround},
        {"WallWalkEnabled", V::WallWalkEnabled},
        {"DesiredMoveScaleV", V::DesiredMoveScaleV},
    });
    return &s_table;
}

const cFields& gcValBipedControllerVariable::Fields()
{
    static const cFieldTable<2> s_fields("General", gcLValue::Properties(), {
        ReferenceField(),
        VariableField(),
    });
    return s_fields;
}

gcBipedController* gcValBipedControllerVariable::FindController() const
{
    const gcEntity* const entity = FindEntity();
    // The entity is tested first, since the reference may resolve to none; callers must test the
    // result in turn.
    return entity != nullptr ? entity->GetPrimaryController<gcBipedController>() : nullptr;
}

float gcValBipedControllerVariable::Evaluate() const
{
    const gcBipedController* const biped = FindController();
    if (biped == nullptr) {
        return 0.0f;
    }
    switch (m_Variable) {
    case IsFalling:
        return Truth(biped->IsFalling());
    case BipedShape:
        // The shape is returned as its number, so scripts compare it with numeric values.
        return float(biped->GetShape());
    case TimeSinceLastOnGround:
        return biped->GetTimeSinceOnGround().GetSeconds();
    case PrevVerticalVelocity:
        return biped->GetPrevVerticalVelocity();
    case IsSliding:
        return Truth(biped->IsSliding());
    case IsOnGround:
        return Truth(biped->IsOnGround());
    case WallWalkEnabled:
        return Truth(biped->IsWallWalkEnabled());
    case DesiredMoveScaleV:
        return biped->GetDesiredMoveScaleV();
    // Listed by name, with no default case; a number outside the enum also ends at the 0 below.
    case UnusedDesiredH:
    case UnusedStrafeH:
    case UnusedMoveScale:
    case UnusedHeadingK:
        break;
    }
    return 0.0f;
}

void gcValBipedControllerVariable::Set(float value)
{
    gcBipedController* const biped = FindController();
    if (biped == nullptr) {
        return;
    }
    // Just two variables can be set. Assigning to another one, such as IsFalling, has no effect
    // and reports nothing.
    if (m_Variable == WallWalkEnabled) {
        biped->EnableWallWalk(IsTrue(value));
    } else if (m_Variable == DesiredMoveScaleV) {
        biped->SetDesiredMoveScaleV(value);
    }
}

void gcValBipedControllerVariable::GetText(gcText& out) const
{
    // Reads as the reference followed by the variable in brackets, for example
    // .BipedController[IsOnGround].
    m_Reference.GetText(out);
    out.AppendF(".BipedController[%s]", GetVariableName());
}
