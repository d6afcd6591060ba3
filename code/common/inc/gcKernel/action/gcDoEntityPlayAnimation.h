#pragma once

// gcDoEntityPlayAnimation: the script statement that starts an animation on an entity's
// primary controller, named by an entry of the controller template's animation enumeration
// or by a custom animation, optionally part-way in, and answers in seconds how long it will
// run, so that a following wait can be timed to it. Acts only on an entity controlled on this
// machine. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredCustomAnimation.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class eAnimation;
class gcEntityAnimationConfig;

class gcDoEntityPlayAnimation : public cReflected<gcDoEntityPlayAnimation, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntityPlayAnimation", .friendlyName = "Entity Play Animation",
        .id = 193, .flags = 128};
    static constexpr unsigned int kVersion = 5; // written, and the only one read

    // "AnimationType": where the animation config comes from.
    enum gcAnimationType : int32_t {
        kController = 0, // the entry's config in the controller template's animation sets
        kCustom = 1, // the custom animation's config; so is every other number
    };

    // What the statement answers when it found its entity but started nothing: one tick.
    static constexpr int kNothingPlayedTicks = 1;

    explicit gcDoEntityPlayAnimation(cBase* owner) : cReflected(owner) {}

    // 0 when the entity does not resolve or is controlled elsewhere; one tick (in seconds)
    // when it has no primary controller or no config with an animation is found; else what
    // gcEntityController::PlayAnimation answers, in seconds (-1 for a looping animation).
    float Evaluate() const override;
    // "<entity>.PlayAnimation( <entry>, offset[<operand>] )", or ".PlayCustomAnimation( "
    // with the custom animation; the offset clause only with a start-offset operand.
    void GetText(gcText& out) const override;

    // The start time the start-offset operand asks of animation: none without an operand,
    // -1 second for a negative percent, else the percent (held to 0..1; NaN counts as 0) of
    // the animation's length.
    static cTimeValue StartOffsetOf(const gcDesiredValue& percent, const eAnimation& animation);
    // The listing's offset clause: ", offset[<percent>]" when the operand is set, else nothing.
    static void AppendStartOffset(gcText& out, const gcDesiredValue& percent);
    // The config type names: the custom animation's (resolved with report), or for
    // kController the config of entry's pair in controllerTemplate's animation sets (its
    // GetAnimation); null when there is none. Template is gcEntityControllerTemplate or
    // gcPartialBodyControllerTemplate.
    template <class Template>
    static const gcEntityAnimationConfig* ConfigOf(int32_t type, const gcDesiredEnumerationEntry& entry,
                                                   const gcDesiredCustomAnimation& custom,
                                                   const Template* controllerTemplate);
    // The type change callback the animation and attack statements share: a type that became
    // kCustom empties entry (its offset too), one that became kController empties custom (a
    // gcDesiredCustomAnimation or gcDesiredCustomAttack).
    template <class Custom>
    static void DropUnusedReference(int32_t type, gcDesiredEnumerationEntry& entry, Custom& custom)
    {
        if (type == kCustom) {
            entry.SetHelper(gcDesiredEnumerationEntryHelper());
            entry.GetOffset().Clear();
        } else if (type == kController) {
            custom.Clear();
        }
    }

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcAnimationType GetAnimationType() const { return m_Type; }
    // As the editor sets "Type": the reference the new type does not use is emptied.
    void SetAnimationType(gcAnimationType type);
    gcDesiredEnumerationEntry& GetAnimation() { return m_Animation; }
    gcDesiredCustomAnimation& GetCustomAnimation() { return m_CustomAnimation; }
    gcDesiredValue& GetStartOffset() { return m_StartOffset; }

    static const cFields& Fields();

private:
    // After "Type" changed: DropUnusedReference.
    void OnTypeChanged() { DropUnusedReference(m_Type, m_Animation, m_CustomAnimation); }
    bool ShowsAnimation() const { return m_Type == kController; }
    bool ShowsCustomAnimation() const { return m_Type == kCustom; }

    gcDesiredEntity m_Entity {this};
    gcAnimationType m_Type = kController;
    gcDesiredEnumerationEntry m_Animation {this};
    gcDesiredCustomAnimation m_CustomAnimation {this};
    gcDesiredValue m_StartOffset {this}; // a fraction of the animation's length
};

// The table "AnimationType".
const cEnum* cGetEnum(gcDoEntityPlayAnimation::gcAnimationType);

extern template class cReflected<gcDoEntityPlayAnimation, gcAction>;
