/*
 * Plays an animation on a partial-body controller chosen by slot and returns the resulting time in
 * seconds. It resolves the entity, then the controller in that slot, then the config and its
 * animation, and only then computes the start time. Choosing the config, converting the offset and
 * writing the offset text are left to gcDoEntityPlayAnimation, so both actions treat types,
 * clamping and negative offsets alike.
 */
#include "gcKernel/action/gcDoEntityPlayPartialBodyAnimation.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcPartialBodyController.h"
#include "gcKernel/entity/controller/gcPartialBodyControllerTemplate.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"

#include "eRuntime/anim/eAnimation.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoEntityPlayPartialBodyAnimation, gcAction>;

// Stored as entity, controller, animation, type, custom animation, start offset.
const cFields& gcDoEntityPlayPartialBodyAnimation::Fields()
{
    using T = gcDoEntityPlayPartialBodyAnimation;
    // The controller slot is stored second, which moves each animation field one place on from its
    // StoredAt number in gcDoEntityPlayAnimation. The two layouts are therefore not
    // interchangeable. The size of seven includes the group start, which is not stored.
    static const cFieldTable<7, 2> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").StoredAt(0),
        cField<&T::m_Controller>(gcPropertyKind_EmbeddedEnumEntryRef, "Controller",
            "Specifies the controller to play the animation.")
            .StoredAt(1),
        cGroupStart("Animation"),
        cField<&T::m_Type>(cPropertyKind_Enum, "Type", "")
            .StoredAt(3)
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnTypeChanged>(); }),
        cField<&T::m_Animation>(gcPropertyKind_EmbeddedEnumEntryRef, "Animation", "")
            .StoredAt(2)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsAnimation>(); }),
        cField<&T::m_CustomAnimation>(gcPropertyKind_DesiredCustomAnimation, "Custom Animation", "")
            .StoredAt(4)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsCustomAnimation>(); }),
        cField<&T::m_StartOffset>(cPropertyKind_OwnedValue, "Start Offset Percent",
            "Sets the percent of the animation length to start playback at [0.0, 1.0]. A value < 0 forces looping "
            "animation playback to start at time = 0.")
            .StoredAt(5),
    });
    return s_fields;
}

// Keeps the same path as an edit of the Type row: store the type first, then let OnTypeChanged act
// on the new value.
void gcDoEntityPlayPartialBodyAnimation::SetAnimationType(gcAnimationType type)
{
    m_Type = type;
    OnTypeChanged();
}

float gcDoEntityPlayPartialBodyAnimation::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(true);
    // Only a missing entity gives 0. An empty slot runs on to the nothing-played result further
    // down.
    if (entity == nullptr) {
        return 0.0f;
    }
    gcEnumEntryRef slot;
    m_Controller.GetSubObject(&slot);
    // Asking for gcPartialBodyController's type is what justifies the static_cast; casting a null
    // result is harmless and leaves null for the next test.
    gcPartialBodyController* const body =
        static_cast<gcPartialBodyController*>(entity->GetPartialController(slot, nullptr, gcPartialBodyController::Type(), true));
    // Even a custom animation needs the body controller, since that is what plays it, so ConfigOf
    // is skipped for both types when the slot has none.
    const gcEntityAnimationConfig* const config = body != nullptr
        ? gcDoEntityPlayAnimation::ConfigOf(m_Type, m_Animation, m_CustomAnimation, body->GetBodyTemplate())
        : nullptr;
    const eAnimation* const animation = config != nullptr ? config->GetAnimation().Get() : nullptr;
    // One test covers a missing controller, config or animation. It also guarantees that body can
    // be dereferenced below, as a non-null animation can only have come through a non-null body.
    if (animation == nullptr) {
        return cTimeValue(gcDoEntityPlayAnimation::kNothingPlayedTicks).GetSeconds();
    }
    const cTimeValue start = gcDoEntityPlayAnimation::StartOffsetOf(m_StartOffset, *animation);
    return body->PlayAnimation(config, start, true).GetSeconds();
}

void gcDoEntityPlayPartialBodyAnimation::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    // The type selects both the call name and the argument printed after the slot, so it is tested
    // once and reused to keep the two in step.
    const bool controller = m_Type == gcDoEntityPlayAnimation::kController;
    out.Append(controller ? ".PlayPartialBodyAnimation( " : ".PlayPartialBodyCustomAnimation( ");
    m_Controller.GetText(out, false);
    out.Append(", ");
    if (controller) {
        m_Animation.GetText(out, false);
    } else {
        m_CustomAnimation.GetText(out);
    }
    gcDoEntityPlayAnimation::AppendStartOffset(out, m_StartOffset);
    out.Append(" )");
}
