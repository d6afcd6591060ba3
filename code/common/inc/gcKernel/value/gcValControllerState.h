#pragma once

// gcValControllerState: what a script reads of the game controllers: one button's press,
// release, double press, hold and value, how long it is held, the last button pressed, a
// controller's idle time, connection, battery and binding, and the controller index itself;
// VibrateBurst starts a short rumble. The controller is the game's main one, the one of the
// player driving an entity, an index a script computes, or all four, whose results are then
// added up. Reads eInputJoystick::s_state; main thread only.
//
// An index of 4 or more reads 0.0 (the controller index itself still reads it), as does a
// Param naming no button.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredValue.h"
#include "gcKernel/value/gcValue.h"

#include "eRuntime/input/eInputJoystick.h"

#include <cstdint>

class gcValControllerState : public cReflected<gcValControllerState, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValControllerState", .friendlyName = "Controller State", .id = 137};
    static constexpr unsigned int kVersion = 4;
    static constexpr unsigned int kOldestVersion = 2;

    // "Source": where the controller index comes from.
    enum gcSource : int32_t {
        kDefault = 0,
        kPlayerEntity = 1,
        kSpecific = 2,
        kAll = 3,
    };

    // "State": what is read of the button or its controller.
    enum gcState : int32_t {
        kPressed = 0,
        kDown = 1,
        kReleased = 2,
        kDoublePressed = 3,
        kLastPressed = 4,
        kValue = 5,
        kDownTime = 6,
        kIdleTime = 7,
        kPresent = 8,
        kChanged = 9,
        kControllerID = 10,
        kVibrateBurst = 11,
        kBinding = 12,
        kBatteryLow = 13,
        kBatteryLowTimerLoop = 14,
        kExtension = 15,
        kNunchuk = 16,
        kGetButtonValue = 17,
        kGetButtonPressed = 18,
        kGetButtonDown = 19,
        kNumStates = 20,
    };

    explicit gcValControllerState(cBase* owner) : cReflected(owner) {}

    // The state of the chosen controller, or the sum over the four; VibrateBurst starts the
    // burst and reads 0.0.
    float Evaluate() const override;
    // Source "." state, as "<Initiator>.Button1.Pressed" or "Controller[2].Controller.Present".
    void GetText(gcText& out) const override;

    void SetSource(gcSource source) { m_Source = source; }
    void SetState(gcState state) { m_State = state; }
    // As the editor chooses a button: the analogue and derived inputs switch the state to
    // Value, the turn gestures to Pressed.
    void SelectButton(eInputJoystick::eButton button);
    gcSource GetSource() const { return m_Source; }
    gcState GetState() const { return m_State; }
    eInputJoystick::eButton GetButton() const { return m_Button; }
    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredValue& GetSpecific() { return m_Specific; }
    gcDesiredValue& GetParam() { return m_Param; }

    // The one reading of the controllers, shared with the interface's controller functions
    // (gcGetControllerValue). state of button on controller (0.0 outside slots 0 to 3), or
    // over the four: the sum, the least for IdleTime. option is the Param's value, the button
    // index of GetButtonPressed and GetButtonDown; VibrateBurst starts the burst.
    static float GetJoystickValueEx(int controller, gcState state, eInputJoystick::eButton button, float option);
    static float GetJoystickValue(gcState state, eInputJoystick::eButton button, float option);
    // The controller of the player driving entity or the entity it is attached to: the main
    // controller for null, -1 without a player (gcGetControllerIndex too).
    static int GetControllerOf(const gcEntity* entity);

    static const cFields& Fields();

private:
    // The controller index the source names; -1 for none or all.
    int ControllerIndex() const;
    // The main controller for no entity, during a full-screen cinematic and when the
    // reference finds none; else that of the entity's player, -1 without one.
    int PlayerEntityController() const;
    // The Entity rule is exactly "<none>" and no relationship stands in for it.
    bool NamesNoEntity() const;
    // state of button and of the button index param on controller slot (0 to 3).
    static float ReadController(int slot, gcState state, eInputJoystick::eButton button, int param);
    static float ReadButton(int slot, int button, bool pressedOnly);

    // Editor rules.
    bool IsEntityEditable() const { return m_Source == kPlayerEntity; }
    bool IsSpecificEditable() const { return m_Source == kSpecific; }
    bool IsButtonEditable() const;
    bool IsParamEditable() const { return m_State == kGetButtonPressed || m_State == kGetButtonDown; }
    bool IsStateEditable() const;
    void OnButtonChanged() { SelectButton(m_Button); }

    gcSource m_Source = kPlayerEntity;
    gcState m_State = kPressed;
    eInputJoystick::eButton m_Button = eInputJoystick::kButton1;
    gcDesiredEntity m_Entity {this};
    gcDesiredValue m_Specific {this}; // the index for Specific
    gcDesiredValue m_Param {this}; // the button index for GetButtonPressed and GetButtonDown
};

const cEnum* cGetEnum(gcValControllerState::gcSource);
const cEnum* cGetEnum(gcValControllerState::gcState);

extern template class cReflected<gcValControllerState, gcValue>;
