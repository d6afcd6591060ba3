/*
 * Shared body of the actions that apply an amount to the fire manager around a centre. The type T
 * supplies the property texts, the verb and a static Apply, while this template finds the centre,
 * evaluates the operands and passes them on. The centre comes from an entity, a point or the
 * current event, as m_LocationType says.
 */
#include "gcKernel/action/gcDoFireMgrApply.h"

#include "gcKernel/action/gcDoFireMgrApplyHeat.h"
#include "gcKernel/action/gcDoFireMgrApplyWater.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "mAlgebra/mOCS.h"

const cEnum* cGetEnum(gcFireLocationType)
{
    static const cEnumTable s_table("Type", {
        {"Entity Location", kFireLocationEntity},
        {"Point", kFireLocationPoint},
        {"Event Location", kFireLocationEvent},
    });
    return &s_table;
}

template <class T>
const cFields& gcDoFireMgrApply<T>::Fields()
{
    using A = gcDoFireMgrApply<T>;
    constexpr const gcFireApplyTexts& texts = T::kTexts;
    static const cFieldTable<6> s_fields("General", gcAction::Properties(), {
        cField<&A::m_LocationType>(cPropertyKind_Enum, "Location Type", "Indicates how the location is specified."),
        cField<&A::m_Amount>(cPropertyKind_OwnedValue, texts.amountName, texts.amount),
        cField<&A::m_Radius>(cPropertyKind_OwnedValue, "Radius", texts.radius),
        cField<&A::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", texts.entity).Shown([](cPropertyDesc& d) {
            d.ApplicableIf<&A::ShowsEntity>();
        }),
        cField<&A::m_Point>(gcPropertyKind_DesiredPoint, "Desired Point", texts.point).Shown([](cPropertyDesc& d) {
            d.ApplicableIf<&A::ShowsPoint>();
        }),
        cField<&A::m_Delay>(cPropertyKind_OwnedValue, "Delay", texts.delay).Since(2),
    });
    return s_fields;
}

// Writes to centre only when it returns true, so callers must not use the value after a false
// result.
template <class T>
bool gcDoFireMgrApply<T>::FindCentre(mVec3* centre) const
{
    switch (m_LocationType) {
    case kFireLocationEntity:
        if (const gcEntity* const entity = m_Entity.Get(true)) {
            *centre = entity->GetModel().GetLocalToWorld().origin;
            return true;
        }
        return false;
    case kFireLocationPoint:
        if (const ePoint* const point = m_Point.Get(true)) {
            *centre = point->GetFrame().origin;
            return true;
        }
        return false;
    case kFireLocationEvent: {
        const gcEventParams* const params = gcEvent::GetCurParams();
        // Both tests are needed: there may be no current parameters, and those present may carry
        // no location.
        if (params != nullptr && params->location != nullptr) {
            *centre = params->location->origin;
            return true;
        }
        return false;
    }
    }
    return false; // a number the table lacks
}

template <class T>
float gcDoFireMgrApply<T>::Evaluate() const
{
    mVec3 centre;
    // The centre is resolved first, so when it cannot be found no operand is evaluated and the
    // result is 0.
    if (!FindCentre(&centre)) {
        return 0.0f;
    }
    // Separate locals fix the order of evaluation as delay, radius, amount; calls written as
    // arguments of Apply would run in an unspecified order.
    const float delay = m_Delay.Evaluate();
    const float radius = m_Radius.Evaluate();
    const float amount = m_Amount.Evaluate();
    T::Apply(amount, centre, radius, delay);
    return 1.0f;
}

template <class T>
void gcDoFireMgrApply<T>::GetText(gcText& out) const
{
    // Operand texts 5, 2 and 0 give "FireMgr.", the verb, then "(5, 2, 0)"; the location is left
    // out.
    out.Append("FireMgr.").Append(T::kVerb).Append("(");
    m_Amount.GetText(out);
    out.Append(", ");
    m_Radius.GetText(out);
    out.Append(", ");
    m_Delay.GetText(out);
    out.Append(")");
}

// The member templates are defined in this source file, so another T needs its own instantiation
// here to link.
template class gcDoFireMgrApply<gcDoFireMgrApplyHeat>;
template class gcDoFireMgrApply<gcDoFireMgrApplyWater>;
