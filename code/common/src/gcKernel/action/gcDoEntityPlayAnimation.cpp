#include "gcKernel/action/gcDoEntityPlayAnimation.h"

#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/controller/gcEntityControllerTemplate.h"
#include "gcKernel/entity/controller/gcEntityCustomAnimation.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcEnumeration.h"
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

void gcDoEntityPlayAnimation::SetAnimationType(gcAnimationType type)
{
    m_Type = type;
    OnTypeChanged();
}

void gcDoEntityPlayAnimation::OnTypeChanged()
{
    if (m_Type == kCustom) {
        m_Animation.SetHelper(gcDesiredEnumerationEntryHelper());
        m_Animation.GetOffset().Clear();
    } else if (m_Type == kController) {
        m_CustomAnimation.Clear();
    }
}

cTimeValue gcDoEntityPlayAnimation::StartOffsetOf(const gcDesiredValue& percent, const eAnimation& animation)
{
    if (percent.Get() == nullptr) {
        return cTimeValue();
    }
    const float asked = percent.Evaluate();
    if (asked < 0.0f) {
        return cTimeValue(-cTimeValue::TICKS_PER_SECOND);
    }
    const float held = asked > 1.0f ? 1.0f : (asked > 0.0f ? asked : 0.0f);
    return cTimeValue::FromSeconds(held * animation.GetLength().GetSeconds());
}

const gcEntityAnimationConfig* gcDoEntityPlayAnimation::FindConfig(const gcEntityController& controller) const
{
    if (m_Type != kController) {
        const gcEntityCustomAnimation* const custom = m_CustomAnimation.Get(true);
        return custom != nullptr ? custom->GetConfig() : nullptr;
    }
    gcEnumEntryRef entry;
    m_Animation.GetSubObject(&entry);
    const gcEnumeration* const enumeration = entry.Get();
    const gcEntityControllerTemplate* const controllerTemplate = controller.GetTemplate();
    if (enumeration == nullptr || !enumeration->IsValid(entry.sub, 0) || controllerTemplate == nullptr) {
        return nullptr;
    }
    return controllerTemplate->GetAnimation(entry);
}

float gcDoEntityPlayAnimation::Evaluate() const
{
    gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr || !entity->IsLocallyControlled()) {
        return 0.0f;
    }
    gcEntityController* const controller = entity->GetPrimaryController();
    const gcEntityAnimationConfig* const config = controller != nullptr ? FindConfig(*controller) : nullptr;
    const eAnimation* const animation = config != nullptr ? config->GetAnimation().Get() : nullptr;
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
    if (m_StartOffset.Get() != nullptr) {
        out.Append(", offset[");
        m_StartOffset.GetText(out);
        out.Append("]");
    }
    out.Append(" )");
}
