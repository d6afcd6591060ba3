/*
 * Script action that changes a setting of the physics simulation while the game runs: ticks per
 * frame, solver or unembed iterations, or gravity. Evaluate computes the one value operand and
 * passes it on, through SetCount for the whole-number settings and through SetGravity for gravity.
 * Where no ePhysics exists, the physics setting is skipped without an error.
 */
#include "gcKernel/action/gcDoPhysicsOp.h"

#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/gcText.h"

#include "eRuntime/physics/ePhysics.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

#include <cmath>

template class cReflected<gcDoPhysicsOp, gcAction>;

const cEnum* cGetEnum(gcDoPhysicsOp::gcOp)
{
    static const cEnumTable s_table("Op", {
        {"SetTicksPerFrame", gcDoPhysicsOp::kSetTicksPerFrame},
        {"SetSolverIterations", gcDoPhysicsOp::kSetSolverIterations},
        {"SetUnembedIterations", gcDoPhysicsOp::kSetUnembedIterations},
        {"SetGravity", gcDoPhysicsOp::kSetGravity},
    });
    return &s_table;
}

// Block order: Op, Value.
const cFields& gcDoPhysicsOp::Fields()
{
    using T = gcDoPhysicsOp;
    static const cFieldTable<2> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Op>(cPropertyKind_Enum, "Op", "Operation to perform."),
        cField<&T::m_Value>(cPropertyKind_OwnedValue, "Value", "Parameter value for the operation"),
    });
    return s_fields;
}

// The map takes gravity as a vector along z and keeps the sign, while ePhysics gets the magnitude:
// -9.8 becomes (0, 0, -9.8) for the map and 9.8 for physics. The two are independent, so physics
// is set even if no map is running.
void gcDoPhysicsOp::SetGravity(float value)
{
    if (gcMap* const map = gcMap::Get(); map != nullptr && map->IsRunning()) {
        map->SetGravity(mVec3(0.0f, 0.0f, value));
    }
    if (ePhysics* const physics = ePhysics::Get()) {
        physics->SetGravity(std::fabs(value));
    }
}

// The setter comes in as a member pointer, so the null test and the truncation (4.9 gives 4) are
// written once for three operations.
void gcDoPhysicsOp::SetCount(void (ePhysics::*set)(int), float value)
{
    if (ePhysics* const physics = ePhysics::Get()) {
        (physics->*set)(cTruncateToInt32(value));
    }
}

float gcDoPhysicsOp::Evaluate() const
{
    const float value = m_Value.Evaluate();
    switch (m_Op) {
    case kSetTicksPerFrame:
        SetCount(&ePhysics::SetTicksPerFrame, value);
        break;
    case kSetSolverIterations:
        SetCount(&ePhysics::SetSolveIterations, value);
        break;
    case kSetUnembedIterations:
        SetCount(&ePhysics::SetUnembedIterations, value);
        break;
    case kSetGravity:
        SetGravity(value);
        break;
    }
    return 1.0f;
}

void gcDoPhysicsOp::GetText(gcText& out) const
{
    out.Append("Physics");
    // The gcOp value passed to cGetEnum just selects the overload; the name comes from m_Op.
    gcCallText call(out, cGetEnum(gcOp {})->GetEntryName(m_Op), gcCallText::kBlanks);
    m_Value.GetText(call.Next());
    call.End();
}
