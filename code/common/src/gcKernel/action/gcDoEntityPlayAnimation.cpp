/*
 * Plays an animation on an entity's primary controller and returns the resulting time in seconds.
 * The animation comes either from a named entry in the controller's template or from a custom
 * animation object, and ConfigOf turns either choice into one config. StartOffsetOf then converts
 * the optional start fraction into a time, which needs the animation's length and so has to follow
 * the lookup. These helpers are static in use and also serve the partial-body version of the
 * action.
 */
#include "gcKernel/action/gcDoEntityPlayAnimation.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/controller/gcEntityControllerTemplate.h"
#include "gcKernel/entity/controller/gcEntityCustomAnimation.h"
#include "gcKernel/entity/controller/gcPartialBodyControllerTemplate.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"

#include "eRuntime/anim/eAnimation.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoEntityPlayAnimation, gcAction>;

const cEnum* cGetEnum(gcDoEntityPlayAnimation::gcAnimationType)
{
    static const cEnumTable s_table("AnimationType", {
        {"Controller", gcDoEntityPlayAnimation::kController},
        {"Custom", gcDoEntityPlayAnimation::kCustom},
    });
    return &s_table;
}

// Stored as entity, animation, type, custom animation, start offset.
const cFields& gcDoEntityPlayAnimation::Fields()
{
    using T = gcDoEntityPlayAnimation;
    // The table size of six counts the group start as well as the five fields; the group start has
    // no StoredAt and takes no place in saved data. Type is shown before the animation it governs
    // although it is stored after it.
    static const cFieldTable<6, 2> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "").StoredAt(0),
        cGroupStart("Animation"),
        cField<&T::m_Type>(cPropertyKind_Enum, "Type", "")
            .StoredAt(2)
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnTypeChanged>(); }),
        cField<&T::m_Animation>(gcPropertyKind_EmbeddedEnumEntryRef, "Animation", "")
            .StoredAt(1)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsAnimation>(); }),
        cField<&T::m_CustomAnimation>(gcPropertyKind_DesiredCustomAnimation, "Custom Animation", "")
            .StoredAt(3)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsCustomAnimation>(); }),
        cField<&T::m_StartOffset>(cPropertyKind_OwnedValue, "Start Offset Percent",
            "Sets the percent of the animation length to start playback at [0.0, 1.0]. A value < 0 forces looping "
            "animation playback to start at time = 0.")
            .StoredAt(4),
    });
    return s_fields;
}

// Assigning m_Type alone would skip the follow-up that the property row triggers on a change, so
// code should set the type through here.
void gcDoEntityPlayAnimation::SetAnimationType(gcAnimationType type)
{
    m_Type = type;
    OnTypeChanged();
}

cTimeValue gcDoEntityPlayAnimation::StartOffsetOf(const gcDesiredValue& percent, const eAnimation& animation)
{
    // With no value object set there is nothing to evaluate, and playback gets a default time.
    // This differs from a negative value, which is passed on as a request of its own.
    if (percent.Get() == nullptr) {
        return cTimeValue();
    }
    const float asked = percent.Evaluate();
    // Any negative input becomes exactly minus one second, so -0.1 and -50 mean the same. This
    // test must precede the clamp, which would turn the marker into 0.
    if (asked < 0.0f) {
        return cTimeValue(-cTimeValue::TICKS_PER_SECOND);
    }
    // The comparisons are arranged so that a NaN fails both of them and ends as 0 instead of
    // reaching the multiplication.
    const float held = asked > 1.0f ? 1.0f : (asked > 0.0f ? asked : 0.0f);
    return cTimeValue::FromSeconds(held * animation.GetLength().GetSeconds());
}

// Returns null when the custom object, the template or the named entry can't be found, so callers
// need one test for all of these. Any type other than kController is treated as custom, and the
// template is then not touched, so it may be null.
template <class Template>
const gcEntityAnimationConfig* gcDoEntityPlayAnimation::ConfigOf(int32_t type, const gcDesiredEnumerationEntry& entry,
                                                                 const gcDesiredCustomAnimation& custom,
                                                                 const Template* controllerTemplate)
{
    if (type != kController) {
        const gcEntityCustomAnimation* const animation = custom.Get(true);
        return animation != nullptr ? animation->GetConfig() : nullptr;
    }
    gcEnumEntryRef name;
    entry.GetSubObject(&name);
    return controllerTemplate != nullptr ? controllerTemplate->GetAnimation(name) : nullptr;
}

// The template's body lives in this source file, so each controller template type that callers use
// has to be instantiated here. A new type without its own line would fail to link.
template const gcEntityAnimationConfig* gcDoEntityPlayAnimation::ConfigOf(int32_t, const gcDesiredEnumerationEntry&,
    const gcDesiredCustomAnimation&, const gcEntityControllerTemplate*);
template const gcEntityAnimationConfig* gcDoEntityPlayAnimation::ConfigOf(int32_t, const gcDesiredEnumerationEntry&,
    const gcDesiredCustomAnimation&, const gcPartialBodyControllerTemplate*);

float gcDoEntityPlayAnimation::Evaluate() const
{
    gcEntity* const entity = m_Entity.Get(true);
    // Only the machine that controls the entity plays the animation; elsewhere the action yields
    // 0.
    if (entity == nullptr || !entity->IsLocallyControlled()) {
        return 0.0f;
    }
    gcEntityController* const controller = entity->GetPrimaryController();
    const gcEntityAnimationConfig* const config =
        controller != nullptr ? ConfigOf(m_Type, m_Animation, m_CustomAnimation, controller->GetTemplate()) : nullptr;
    const eAnimation* const animation = config != nullptr ? config->GetAnimation().Get() : nullptr;
    // A missing controller, config or animation all arrive here as null. The result is the
    // kNothingPlayedTicks time, kept apart from the plain 0 of the entity test above. Past this
    // point the controller is known to be non-null, because a config is only looked up when there
    // is one.
    if (animation == nullptr) {
        return cTimeValue(kNothingPlayedTicks).GetSeconds();
    }
    return controller->PlayAnimation(config, StartOffsetOf(m_StartOffset, *animation), true).GetSeconds();
}

void gcDoEntityPlayAnimation::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    if (m_Type == kController) {
        out.Append(".PlayAnimation( ");
        m_Animation.GetText(out, false);
    } else {
        out.Append(".PlayCustomAnimation( ");
        m_CustomAnimation.GetText(out);
    }
    AppendStartOffset(out, m_StartOffset);
    out.Append(" )");
}

// Adds its own leading comma and nothing at all when no offset is set, so callers can put it
// straight after the last argument.
void gcDoEntityPlayAnimation::AppendStartOffset(gcText& out, const gcDesiredValue& percent)
{
    if (percent.Get() != nullptr) {
        out.Append(", offset[");
        percent.GetText(out);
        out.Append("]");
    }
}
