#pragma once

// gcValMouseState: what a script reads of the mouse: one button's press, hold, release,
// double press, value and time held, the mouse's idle time and connection, its position and
// this frame's motion, dragging and trapped state. There is one mouse, so the value has no
// source; it reads eInputMouse::s_state and changes nothing. Main thread only.
//
// A Button naming none of the mouse's buttons reads 0.0.

#include "gcKernel/value/gcValue.h"

#include "eRuntime/input/eInputMouse.h"

#include <cstdint>

class gcValMouseState : public cReflected<gcValMouseState, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValMouseState", .friendlyName = "Mouse State", .id = 526};
    static constexpr unsigned int kVersion = 1;

    // "State": what is read of the button or the mouse.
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
        kX = 9,
        kY = 10,
        kDragging = 11,
        kDragEmpty = 12,
        kMoved = 13,
        kDX = 14,
        kDY = 15,
        kTrapped = 16,
        kNumStates = 17,
    };

    explicit gcValMouseState(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // "Mouse." and the button and state, as "Mouse.Left.Pressed" or "Mouse.dX".
    void GetText(gcText& out) const override;

    void SetState(gcState state) { m_State = state; }
    void SetButton(eInputMouse::eButton button) { m_Button = button; }
    gcState GetState() const { return m_State; }
    eInputMouse::eButton GetButton() const { return m_Button; }

    // Editor rule: only the states of one button name a Button.
    bool IsButtonEnabled() const;

    static const cFields& Fields();

private:
    gcState m_State = kPressed;
    eInputMouse::eButton m_Button = eInputMouse::kLeft;
};

const cEnum* cGetEnum(gcValMouseState::gcState);

extern template class cReflected<gcValMouseState, gcValue>;
