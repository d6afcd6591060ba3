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
class gcEntityController;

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

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcAnimationType GetAnimationType() const { return m_Type; }
    // As the editor sets "Type": the reference the new type does not use is emptied.
    void SetAnimationType(gcAnimationType type);
    gcDesiredEnumerationEntry& GetAnimation() { return m_Animation; }
    gcDesiredCustomAnimation& GetCustomAnimation() { return m_CustomAnimation; }
    gcDesiredValue& GetStartOffset() { return m_StartOffset; }

    static const cFields& Fields();

private:
    // After "Type" changed: "Custom" empties the animation entry, "Controller" the custom
    // animation reference.
    void OnTypeChanged();
    bool ShowsAnimation() const { return m_Type == kController; }
    bool ShowsCustomAnimation() const { return m_Type == kCustom; }
    // The config the type names for controller; null when there is none.
    const gcEntityAnimationConfig* FindConfig(const gcEntityController& controller) const;

    gcDesiredEntity m_Entity {this};
    gcAnimationType m_Type = kController;
    gcDesiredEnumerationEntry m_Animation {this};
    gcDesiredCustomAnimation m_CustomAnimation {this};
    gcDesiredValue m_StartOffset {this}; // a fraction of the animation's length
};

// The table "AnimationType".
const cEnum* cGetEnum(gcDoEntityPlayAnimation::gcAnimationType);

extern template class cReflected<gcDoEntityPlayAnimation, gcAction>;
