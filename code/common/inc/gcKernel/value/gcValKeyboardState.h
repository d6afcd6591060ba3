#pragma once

// gcValKeyboardState: what a script reads of the keyboard: one key's press, hold, release,
// double press, value and time held, a key named by a script expression, the keyboard's
// idle time and connection. There is one keyboard, so the value has no source; it reads
// eInputKeyboard::s_state and changes nothing. Main thread only.
//
// A Key or Param naming none of the keyboard's keys reads 0.0.

#include "gcKernel/script/ref/gcDesiredValue.h"
#include "gcKernel/value/gcValue.h"

#include "eRuntime/input/eInputKeyboard.h"

#include <cstdint>

class gcValKeyboardState : public cReflected<gcValKeyboardState, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValKeyboardState", .friendlyName = "Keyboard State", .id = 525};
    static constexpr unsigned int kVersion = 2;
    static constexpr unsigned int kOldestVersion = 1;

    // "State": what is read of the key or the keyboard.
    enum gcState : int32_t {
        kPressed = 0,
        kDown = 1,
        kReleased = 2,
        kDoublePressed = 3,
        kValue = 4,
        kDownTime = 5,
        kIdleTime = 6,
        kPresent = 7,
        kChanged = 8,
        kGetKeyValue = 9,
        kGetKeyValuePressed = 10,
        kGetKeyValueDown = 11,
        kNumStates = 12,
    };

    explicit gcValKeyboardState(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // "Keyboard." and the key and state, as "Keyboard.Space.Pressed" or
    // "Keyboard.GetKeyValueDown( 24.000 )".
    void GetText(gcText& out) const override;

    void SetState(gcState state) { m_State = state; }
    void SetKey(eInputKeyboard::eKey key) { m_Key = key; }
    gcState GetState() const { return m_State; }
    eInputKeyboard::eKey GetKey() const { return m_Key; }
    gcDesiredValue& GetParam() { return m_Param; }

    // Editor rules: the states that read the keyboard as a whole or the Param's key name no
    // Key; only the Param-key states take the Param.
    bool IsKeyEnabled() const;
    bool IsParamEnabled() const { return m_State == kGetKeyValuePressed || m_State == kGetKeyValueDown; }

    static const cFields& Fields();

private:
    gcState m_State = kPressed;
    eInputKeyboard::eKey m_Key = eInputKeyboard::kSpace;
    gcDesiredValue m_Param {this}; // the key for GetKeyValuePressed and GetKeyValueDown
};

const cEnum* cGetEnum(gcValKeyboardState::gcState);

extern template class cReflected<gcValKeyboardState, gcValue>;
