/*
 * Changes a model's skin, material set and surface set together, fading over a given time. The
 * skin comes from an index, from another entity's model or from a skin reference, as the source
 * type says. Evaluate first works out all the numbers, using the model's present ones where an
 * operand is absent, and ApplySkin then makes a single call on the model. GetText follows the same
 * source types and marks absent operands as unchanged.
 */
#include "gcKernel/action/gcDoEntitySetSkin.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

template class cReflected<gcDoEntitySetSkin, gcAction>;

const cEnum* cGetEnum(gcDoEntitySetSkin::gcDoSetSkinType)
{
    static const cEnumTable s_table("Skin", {
        {"Index", gcDoEntitySetSkin::kIndex},
        {"Desired Entity", gcDoEntitySetSkin::kDesiredEntity},
        {"Desired Skin", gcDoEntitySetSkin::kDesiredSkin},
    });
    return &s_table;
}

// Property order by the rows, in the groups General, Skin and Sets; block order by StoredAt;
// the visit in member order, the transition time last.
const cFields& gcDoEntitySetSkin::Fields()
{
    using T = gcDoEntitySetSkin;
    // The eleven entries are nine field rows and two group starts, and the third group is the
    // General one named in the constructor. The transition time has two rows, one for its property
    // and stored place and one that only puts it last in the visit.
    static const cFieldTable<11, 3> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").StoredAt(0),
        cField<&T::m_TransitionTime>(cPropertyKind_OwnedValue, "Transition time", "Time to fade one skin to another")
            .NotVisited()
            .StoredAt(7),
        cGroupStart("Skin"),
        cField<&T::m_SetSkinFrom>(cPropertyDesc::Accessors<&T::SetSkinFromType, &T::GetSkinFromType>(
                                      cPropertyKind_Enum, "Set Skin From", "Skin from type"))
            .StoredAt(6),
        cField<&T::m_SkinSlot>(cPropertyKind_OwnedValue, "Skin slot", "")
            .StoredAt(1)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsSkinSlot>(); }),
        cField<&T::m_SkinFromEntity>(gcPropertyKind_DesiredEntity, "Skin From Entity", "")
            .StoredAt(4)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsSkinFromEntity>(); }),
        cField<&T::m_DesiredSkin>(gcPropertyKind_DesiredSkin, "Desired Skin", "")
            .StoredAt(5)
            .ReadBy<&gcReadReference<gcDesiredSkin, kSkinReferenceSince>>()
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsDesiredSkin>(); }),
        cGroupStart("Sets"),
        cField<&T::m_MaterialSet>(cPropertyKind_OwnedValue, "Material Set", "").StoredAt(2),
        cField<&T::m_SurfaceSet>(cPropertyKind_OwnedValue, "Surface Set", "").StoredAt(3),
        cField<&T::m_TransitionTime>().NotStored(),
    });
    return s_fields;
}

// An operand that holds nothing means keep the present value, which the caller passes as fallback.
// It must be told apart from an operand of 0, which selects index 0. A held value loses its
// fraction.
int gcDoEntitySetSkin::IndexOr(const gcDesiredValue& operand, int fallback)
{
    return operand.Get() != nullptr ? cTruncateToInt32(operand.Evaluate()) : fallback;
}

float gcDoEntitySetSkin::Evaluate() const
{
    gcEntity* const entity = m_Entity.GetLocalOnly(true);
    if (entity == nullptr) {
        return 0.0f;
    }
    eDynamicModel& model = entity->GetModel();
    // The model is read before it is changed. With only a material set of 2 given, the call below
    // receives the present skin index, 2 and the present surface set.
    const int skin = IndexOr(m_SkinSlot, model.GetSkinIndex());
    const int materialSet = IndexOr(m_MaterialSet, model.GetMaterialSetIndex());
    const int surfaceSet = IndexOr(m_SurfaceSet, model.GetSurfaceSetIndex());
    const cTimeValue transition = cTimeValue::FromSeconds(m_TransitionTime.Evaluate());
    return ApplySkin(model, skin, materialSet, surfaceSet, transition) ? 1.0f : 0.0f;
}

// Returns false only when the source entity cannot be found, and then the model has not been
// touched. The skin index matters for kIndex alone; the two sets and the transition apply to each
// of the three sources.
bool gcDoEntitySetSkin::ApplySkin(eDynamicModel& model, int skin, int materialSet, int surfaceSet, cTimeValue transition) const
{
    switch (m_SetSkinFrom) {
    case kIndex:
        // The index can be negative through the operand or because the model itself reported a
        // negative one. In both cases the skin the model already wears is passed back, so the sets
        // can still change.
        if (skin >= 0) {
            model.SetSkin(skin, materialSet, surfaceSet, transition);
        } else {
            model.SetSkin(model.GetSkin(), materialSet, surfaceSet, transition); // the sets only
        }
        return true;
    case kDesiredEntity: {
        const gcEntity* const source = m_SkinFromEntity.GetLocalOnly(true);
        if (source == nullptr) {
            return false;
        }
        model.SetSkin(source->GetModel().GetSkin(), materialSet, surfaceSet, transition);
        return true;
    }
    case kDesiredSkin:
        // The reference is not tested after resolving, so one that finds no skin is passed on as a
        // handle built from null.
        model.SetSkin(cHandleT<eSkin>(m_DesiredSkin.Get(true)), materialSet, surfaceSet, transition);
        return true;
    }
    // Reached only with a source type outside the three cases; nothing has been applied, yet it
    // counts as success.
    return true;
}

void gcDoEntitySetSkin::GetText(gcText& out) const
{
    // Uses the same test as IndexOr, so the text says unchanged exactly where the evaluation falls
    // back to the model's own value.
    const auto operandOrUnchanged = [&out](const gcDesiredValue& operand) {
        if (operand.Get() != nullptr) {
            operand.GetText(out);
        } else {
            out.Append("<unchanged>");
        }
    };
    m_Entity.GetText(out);
    out.Append(".SetSkin( ");
    if (m_SetSkinFrom == kIndex) {
        operandOrUnchanged(m_SkinSlot);
    } else if (m_SetSkinFrom == kDesiredEntity) {
        m_SkinFromEntity.GetText(out);
    } else if (m_SetSkinFrom == kDesiredSkin) {
        m_DesiredSkin.GetText(out);
    }
    out.Append(", ");
    operandOrUnchanged(m_MaterialSet);
    out.Append(", ");
    operandOrUnchanged(m_SurfaceSet);
    // The duration is mentioned only when an operand is present.
    if (m_TransitionTime.Get() != nullptr) {
        out.Append(", over ");
        m_TransitionTime.GetText(out);
        out.Append(" seconds");
    }
    out.Append(" )");
}
