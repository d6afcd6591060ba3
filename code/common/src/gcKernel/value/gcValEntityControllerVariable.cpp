/*
 * Reads and writes one variable of the common state kept by an entity's controller: desired
 * rotation and movement, nav mesh flags and timing. Evaluate looks up its entity with FindEntity
 * and Set with FindLocalEntity; both then go through FindState and stop when it gives null. Set
 * limits or wraps most values before storing them, so Evaluate can return what is stored with
 * little further work.
 */
#include "gcKernel/value/gcValEntityControllerVariable.h"

#include "gcKernel/entity/controller/gcControllerAngles.h"
#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

#include <cmath>

template class cReflected<gcValEntityControllerVariable, gcLValue>;

namespace {

using gcCommon = gcEntityControllerCommonState;

constexpr float kMaxDampening = 1.0f;
constexpr float kMaxUpdateTimeScale = 100.0f;

// value within 0..most, anything at or below 0 giving 0.
float ClampFromZero(float value, float most) { return value <= 0.0f ? 0.0f : std::min(most, value); }

void SetFlag(uint32_t& flags, uint32_t flag, bool on)
{
    // Other flags in the word keep their value in both cases.
    flags = on ? flags | flag : flags & ~flag;
}

// A difference of headings brought back by one turn when it is more than half a turn.
float LocalHeading(float difference)
{
    // A heading of 350 seen from a facing of 10 differs by 340, which becomes -20; the reverse,
    // -340, becomes 20. One correction is enough while the difference stays within a turn and a
    // half. Exactly 180 or -180 is kept as it is.
    if (std::fabs(difference) <= 180.0f) {
        return difference;
    }
    return difference >= 0.0f ? difference - 360.0f : difference + 360.0f;
}

} // namespace

const cEnum* gcValEntityControllerVariableDetail::cGetEnum(gcEntityVariable)
{
    using V = gcValEntityControllerVariable;
    static const cEnumTable s_table("Entity Variable", {
        {"DesiredRotHeading", V::DesiredRotHeading},
        {"DesiredRotPitch", V::DesiredRotPitch},
        {"DesiredRotRoll", V::DesiredRotRoll},
        {"RotationHeadingDampening", V::RotationHeadingDampening},
        {"DesiredMoveHeading", V::DesiredMoveHeading},
        {"DesiredLocalMoveHeading", V::DesiredLocalMoveHeading},
        {"DesiredMovePitch", V::DesiredMovePitch},
        {"DesiredMoveScale", V::DesiredMoveScale},
        {"BoundToNavMesh", V::BoundToNavMesh},
        {"ClampToNavMeshHeight", V::ClampToNavMeshHeight},
        {"DesiredUpdateTimeScale", V::DesiredUpdateTimeScale},
        {"PathLeadTime", V::PathLeadTime},
    });
    return &s_table;
}

const cFields& gcValEntityControllerVariable::Fields()
{
    static const cFieldTable<2> s_fields("General", gcLValue::Properties(), {
        ReferenceField(),
        VariableField(),
    });
    return s_fields;
}

gcEntityControllerCommonState* gcValEntityControllerVariable::FindState(const gcEntity* entity)
{
    // The state is asked for only once a primary controller is known to exist. A result that is
    // not null also proves that the entity is not null, which Evaluate and Set rely on when they
    // dereference it.
    return entity != nullptr && entity->GetPrimaryController() != nullptr ? entity->GetCommonControllerState()
                                                                           : nullptr;
}

float gcValEntityControllerVariable::FacingOf(const gcEntity& entity)
{
    // Taken from the model's current transform, so it is where the entity faces now and not the
    // rotation it is asked to reach.
    return gcControllerAngles::HeadingOf(entity.GetModel().GetLocalToWorld().basis);
}

float gcValEntityControllerVariable::Evaluate() const
{
    const gcEntity* const entity = FindEntity();
    const gcCommon* const state = FindState(entity);
    if (state == nullptr) {
        return 0.0f;
    }
    switch (m_Variable) {
    case DesiredRotHeading:
        // The desired rotation keeps heading, pitch and roll in x, y and z.
        return state->m_desiredRot.x;
    case DesiredRotPitch:
        return state->m_desiredRot.y;
    case DesiredRotRoll:
        return state->m_desiredRot.z;
    case RotationHeadingDampening:
        return state->m_rotDampening.x;
    case DesiredMoveHeading:
        return state->m_fDesiredMoveHeading;
    case DesiredLocalMoveHeading:
        return LocalHeading(state->m_fDesiredMoveHeading - FacingOf(*entity));
    case DesiredMovePitch:
        return state->m_fDesiredMovePitch;
    case DesiredMoveScale:
        return state->m_fDesiredMoveScale;
    case BoundToNavMesh:
        // The flag alone is not enough: while the entity follows a path off the nav mesh this
        // reads 0, even if the flag is set.
        return Truth((state->m_nFlags & gcCommon::kBoundToNavMesh) != 0 && !state->IsFollowingPathOffNavMesh());
    case ClampToNavMeshHeight:
        return Truth((state->m_nFlags & gcCommon::kClampToNavMeshHeight) != 0);
    case DesiredUpdateTimeScale:
        return state->m_fDesiredUpdateTimeScale;
    case PathLeadTime:
        return state->m_fPathLeadTime;
    }
    return 0.0f;
}

void gcValEntityControllerVariable::Set(float value)
{
    gcEntity* const entity = FindLocalEntity();
    gcCommon* const state = FindState(entity);
    if (state == nullptr) {
        return;
    }
    switch (m_Variable) {
    case DesiredRotHeading:
        state->m_desiredRot.x = WrapHeading(value);
        break;
    case DesiredRotPitch:
        state->m_desiredRot.y = ClampPitch(value);
        break;
    case DesiredRotRoll:
        state->m_desiredRot.z = WrapHeading(value);
        break;
    case RotationHeadingDampening:
        // Kept within 0 to 1: -0.5 is stored as 0 and 3 as 1.
        state->m_rotDampening.x = ClampFromZero(value, kMaxDampening);
        break;
    case DesiredMoveHeading:
        state->m_fDesiredMoveHeading = WrapHeading(value);
        break;
    case DesiredLocalMoveHeading:
        // Stored as a world heading. With a facing of 90, a value of 30 stores 120 and reads back
        // as 30 until the entity turns, after which Evaluate gives a different local heading.
        state->m_fDesiredMoveHeading = WrapHeading(FacingOf(*entity) + value);
        break;
    case DesiredMovePitch:
        state->m_fDesiredMovePitch = ClampPitch(value);
        break;
    case DesiredMoveScale:
        // Stored as given, with no limit, as is the path lead time below.
        state->m_fDesiredMoveScale = value;
        break;
    case BoundToNavMesh:
        // Flags are set by a value above 0; zero and negative values clear them.
        BindToNavMesh(*entity, *state, value > 0.0f);
        break;
    case ClampToNavMeshHeight:
        SetFlag(state->m_nFlags, gcCommon::kClampToNavMeshHeight, value > 0.0f);
        break;
    case DesiredUpdateTimeScale:
        state->m_fDesiredUpdateTimeScale = ClampFromZero(value, kMaxUpdateTimeScale);
        break;
    case PathLeadTime:
        state->m_fPathLeadTime = value;
        break;
    }
}

void gcValEntityControllerVariable::BindToNavMesh(gcEntity& entity, gcEntityControllerCommonState& state, bool bind)
{
    // The remembered position and its flag are dropped before the binding changes, so a position
    // from the earlier binding does not carry over.
    state.m_navMeshPos.Empty();
    state.m_nFlags &= ~gcCommon::kNavMeshPosCurrent;
    SetFlag(state.m_nFlags, gcCommon::kBoundToNavMesh, bind);
    // The controller is dereferenced without a check because FindState has already required one.
    // When no valid position is found, the code here logs it and does not take the binding back.
    if (bind && !entity.GetPrimaryController()->ValidateNavMeshPos()) {
        cLogWarn_("Entity [%s] did not find a valid navmesh", entity.GetName());
    }
}

void gcValEntityControllerVariable::GetText(gcText& out) const
{
    m_Reference.GetText(out);
    out.AppendF(".EntityController[%s]", GetVariableName());
}
