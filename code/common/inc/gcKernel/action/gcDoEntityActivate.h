#pragma once

// gcDoEntityActivate: the script statement that activates, deactivates (with a fade),
// destroys, revives, wakes or puts to sleep one entity, or every entity of the running map
// and its loaded regions whose activation mask shares a group with the statement's mask.
// Acts only on entities controlled on this machine. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/container/cBitmask.h"

#include <cstdint>

class cGroup;
class gcEntity;

class gcDoEntityActivate : public cReflected<gcDoEntityActivate, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntityActivate", .friendlyName = "Entity Activate", .id = 195};
    static constexpr unsigned int kVersion = 3; // written, and the only one read

    // "Mode": which entities the statement acts on.
    enum gcActivationMode : int32_t {
        kSpecificEntity = 0, // the entity reference's; so is every number but kMask
        kMask = 1, // the map's and the loaded regions' entities sharing a group with the mask
    };
    // "Action": what is done to each entity; other numbers do nothing.
    enum gcActivationAction : int32_t {
        kActivate = 0, // then a fade in over the fade time
        kDeactivate = 1, // at once under one tick of fade time, else by a fade out
        kDestroy = 2, // after the fade time
        kRevive = 3,
        kRigidBodyWakeUp = 4, // the model's simulated physics controller wakes
        kRigidBodySleep = 5, // and is forced to sleep
    };

    explicit gcDoEntityActivate(cBase* owner) : cReflected(owner) {}

    // Mask mode: 0 without a running map, else 1, whatever matched. Specific entity: 0 when
    // it does not resolve or is controlled elsewhere, else 1.
    float Evaluate() const override;
    // "<entity>.Deactivate( over 0.500 seconds )", "EntityActivate( 1, 3 )" and the like;
    // an action the table lacks prints "???".
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    const cBitmask& GetActivationMask() const { return m_ActivationMask; }
    void SetActivationMask(const cBitmask& mask) { m_ActivationMask = mask; }
    gcActivationMode GetMode() const { return m_Mode; }
    // As the editor sets "Mode": what the new mode does not use is emptied.
    void SetMode(gcActivationMode mode);
    gcActivationAction GetAction() const { return m_Action; }
    // As the editor sets "Action": an action without a fade empties the fade time.
    void SetAction(gcActivationAction action);
    gcDesiredValue& GetFadeTime() { return m_FadeTime; }

    static const cFields& Fields();

private:
    static bool UsesFadeTime(gcActivationAction action)
    {
        return action == kActivate || action == kDeactivate || action == kDestroy;
    }
    // After "Mode" changed: "Specific Entity" clears the mask, "Mask" sets the entity
    // reference to "<none>".
    void OnModeChanged();
    // After "Action" changed.
    void OnActionChanged();
    bool ShowsEntity() const { return m_Mode == kSpecificEntity; }
    bool ShowsMask() const { return m_Mode == kMask; }
    bool ShowsFadeTime() const { return UsesFadeTime(m_Action); }

    // The action on entity, when it is controlled here; the fade time is evaluated for it.
    void ApplyTo(gcEntity& entity) const;
    // ApplyTo every entity of group whose activation mask shares a group with the mask.
    void ApplyToMatching(const cGroup* group) const;

    gcDesiredEntity m_Entity {this};
    cBitmask m_ActivationMask;
    gcActivationMode m_Mode = kMask;
    gcActivationAction m_Action = kActivate;
    gcDesiredValue m_FadeTime {this}; // seconds
};

// The tables "Mode" and "Action".
const cEnum* cGetEnum(gcDoEntityActivate::gcActivationMode);
const cEnum* cGetEnum(gcDoEntityActivate::gcActivationAction);

extern template class cReflected<gcDoEntityActivate, gcAction>;
