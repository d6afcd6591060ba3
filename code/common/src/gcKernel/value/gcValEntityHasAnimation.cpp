/*
 * Tells whether an entity's primary controller template has a given animation set or one animation
 * in it. Evaluate walks from entity to controller to template, and a missing link gives 0.
 */
#include "gcKernel/value/gcValEntityHasAnimation.h"

#include "gcKernel/entity/controller/gcEntityController.h"
#include "gcKernel/entity/controller/gcEntityControllerTemplate.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValEntityHasAnimation, gcValue>;

const cFields& gcValEntityHasAnimation::Fields()
{
    static const cFieldTable<2> s_fields("General", gcValue::Properties(), {
        cField<&gcValEntityHasAnimation::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
        cField<&gcValEntityHasAnimation::m_Animation>(gcPropertyKind_EmbeddedEnumEntryRef, "Animation", ""),
    });
    return s_fields;
}

// An entry the enumeration does not hold, or one past the set's slots, has no animation.
float gcValEntityHasAnimation::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(true);
    const gcEntityController* const controller = entity != nullptr ? entity->GetPrimaryController() : nullptr;
    const gcEntityControllerTemplate* const controllerTemplate =
        controller != nullptr ? controller->GetTemplate() : nullptr;
    if (controllerTemplate == nullptr) {
        return 0.0f;
    }
    gcEnumEntryRef animation;
    m_Animation.GetSubObject(&animation);
    // The set is checked before the sub-entry because a reference without a sub-entry counts as
    // true on the strength of the set alone. A negative result means the template has no such set.
    if (controllerTemplate->FindAnimationSet(animation.handle) < 0) {
        return 0.0f;
    }
    if (animation.sub.IsEmpty()) {
        return 1.0f; // the set alone is asked for
    }
    // The lookup takes the whole reference, set and sub-entry, and a null result reads as false.
    return Truth(controllerTemplate->GetAnimation(animation) != nullptr);
}

void gcValEntityHasAnimation::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.Append(".HasAnimation[");
    m_Animation.GetText(out, true);
    out.Append("]");
}
