#pragma once

// gcDoEntityPlayPartialBodyAnimation: the script statement that starts an animation on one of
// an entity's partial body controllers (an upper body layer over the primary controller's
// animation), named by an entry of that controller template's animation sets or by a custom
// animation, optionally part-way in, and answers in seconds how long it will run. Plays
// whoever controls the entity. Main thread only.

#include "gcKernel/action/gcDoEntityPlayAnimation.h"

class gcDoEntityPlayPartialBodyAnimation : public cReflected<gcDoEntityPlayPartialBodyAnimation, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntityPlayPartialBodyAnimation",
        .friendlyName = "Entity Play Partial Body Animation", .id = 268, .flags = 128};
    static constexpr unsigned int kVersion = 4; // written, and the only one read

    // "AnimationType", the primary controller statement's table.
    using gcAnimationType = gcDoEntityPlayAnimation::gcAnimationType;

    explicit gcDoEntityPlayPartialBodyAnimation(cBase* owner) : cReflected(owner) {}

    // 0 when the entity does not resolve; one tick (in seconds) when no partial body
    // controller has the controller entry's slot or no config with an animation is found;
    // else what gcPartialBodyController::PlayAnimation answers, in seconds.
    float Evaluate() const override;
    // "<entity>.PlayPartialBodyAnimation( <controller>, <entry>, offset[<operand>] )", or
    // ".PlayPartialBodyCustomAnimation( " with the custom animation; the offset clause only
    // with a start-offset operand.
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredEnumerationEntry& GetController() { return m_Controller; }
    gcAnimationType GetAnimationType() const { return m_Type; }
    // As the editor sets "Type": the reference the new type does not use is emptied.
    void SetAnimationType(gcAnimationType type);
    gcDesiredEnumerationEntry& GetAnimation() { return m_Animation; }
    gcDesiredCustomAnimation& GetCustomAnimation() { return m_CustomAnimation; }
    gcDesiredValue& GetStartOffset() { return m_StartOffset; }

    static const cFields& Fields();

private:
    void OnTypeChanged()
    {
        gcDoEntityPlayAnimation::DropUnusedReference(m_Type, m_Animation, m_CustomAnimation);
    }
    bool ShowsAnimation() const { return m_Type == gcDoEntityPlayAnimation::kController; }
    bool ShowsCustomAnimation() const { return m_Type == gcDoEntityPlayAnimation::kCustom; }

    gcDesiredEntity m_Entity {this};
    gcDesiredEnumerationEntry m_Controller {this}; // the partial controller's slot
    gcAnimationType m_Type = gcDoEntityPlayAnimation::kController;
    gcDesiredEnumerationEntry m_Animation {this};
    gcDesiredCustomAnimation m_CustomAnimation {this};
    gcDesiredValue m_StartOffset {this}; // a fraction of the animation's length
};

extern template class cReflected<gcDoEntityPlayPartialBodyAnimation, gcAction>;
