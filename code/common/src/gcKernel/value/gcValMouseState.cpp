/*
 * Reads mouse state for scripts: the state of one button, or facts about the mouse as a whole such
 * as position, movement, dragging and idle time. Evaluate answers the whole-mouse states directly
 * from eInputMouse; what is left goes through ButtonRecord, which turns the button number into a
 * record or null, and on to gcReadInputButton. m_Button matters only for those button states, and
 * both the editor's field and GetText follow that split.
 */
#include "gcKernel/value/gcValMouseState.h"

#include "gcKernel/script/gcText.h"
#include "gcKernel/value/gcInputButtonRead.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include <type_traits>

template class cReflected<gcValMouseState, gcValue>;

namespace {

using MouseState = gcValMouseState;
using eMouse = eInputMouse;

// The button states are numbered as the shared reads are.
static_assert(int(MouseState::kPressed) == gcInputButtonRead_Pressed && int(MouseState::kDown) == gcInputButtonRead_Down
    && int(MouseState::kReleased) == gcInputButtonRead_Released && int(MouseState::kDoublePressed) == gcInputButtonRead_DoublePressed
    && int(MouseState::kValue) == gcInputButtonRead_Value && int(MouseState::kDownTime) == gcInputButtonRead_DownTime);

// The record of button; null for a number that names no button.
const eInput::eButtonState* ButtonRecord(int button)
{
    // Tested before the cast: the valid numbers run from 0 to kNumButtons - 1.
    return button >= 0 && button < eMouse::kNumButtons ? eMouse::GetButtonState(static_cast<eMouse::eButton>(button))
                                                       : nullptr;
}

} // namespace

const cEnum* cGetEnum(gcValMouseState::gcState)
{
    // In the order the editor lists them.
    static const cEnumTable s_table("State", {
        {"Pressed", "Button was just pressed", MouseState::kPressed},
        {"Down", "Button is currently down", MouseState::kDown},
        {"Released", "Button was just released", MouseState::kReleased},
        {"DoublePressed", "Button was double pressed", MouseState::kDoublePressed},
        {"Value", "Analog/Digital state of the button", MouseState::kValue},
        {"DownTime", "Length of time button has been down/pressed", MouseState::kDownTime},
        {"IdleTime", "Mouse's idle time", MouseState::kIdleTime},
        {"Present", "Mouse is connected", MouseState::kPresent},
        {"Changed", "Mouse was either just connected or disconnected", MouseState::kChanged},
        {"Dragging", "Mouse is dragging", MouseState::kDragging},
        {"DragEmpty", "Mouse drag box is empty", MouseState::kDragEmpty},
        {"Moved", "Mouse moved this frame", MouseState::kMoved},
        {"Trapped", "Mouse is trapped (no cursor or movement)", MouseState::kTrapped},
        {"X", "Mouse X location", MouseState::kX},
        {"Y", "Mouse Y location", MouseState::kY},
        {"dX", "Mouse X change", MouseState::kDX},
        {"dY", "Mouse Y change", MouseState::kDY},
    });
    // The entry count must match kNumStates, so a new state cannot be added without a name. The
    // order of the entries is not checked.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<MouseState::kNumStates>>, "one name for every state");
    return &s_table;
}

const cFields& gcValMouseState::Fields()
{
    using T = gcValMouseState;
    static const cFieldTable<2> s_fields("General", gcValue::Properties(), {
        cField<&T::m_State>(cPropertyKind_Enum, "Button State", "State to check"),
        cField<&T::m_Button>(cPropertyKind_Enum, "Button", "Button to check")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::IsButtonEnabled>(); }),
    });
    return s_fields;
}

bool gcValMouseState::IsButtonEnabled() const
{
    // m_State can be handed over as it is because its button states have the same numbers as the
    // shared reads.
    return gcIsInputButtonRead(m_State);
}

float gcValMouseState::Evaluate() const
{
    switch (m_State) {
    case kIdleTime: return eMouse::GetIdleTime().GetSeconds();
    case kPresent: return Truth(eMouse::IsPresent());
    case kChanged: return Truth(eMouse::IsChanged());
    case kX: return static_cast<float>(eMouse::GetX());
    case kY: return static_cast<float>(eMouse::GetY());
    case kDragging: return Truth(eMouse::IsDragging());
    case kDragEmpty: return Truth(eMouse::IsDragEmpty());
    case kMoved: return Truth(eMouse::HasMoved());
    case kDX: return static_cast<float>(eMouse::GetDX());
    case kDY: return static_cast<float>(eMouse::GetDY());
    case kTrapped: return Truth(eMouse::IsTrapped());
    // Button states need no case of their own. A new whole-mouse state does, or it would arrive
    // here and be taken for a button read.
    default: return gcReadInputButton(ButtonRecord(m_Button), m_State);
    }
}

void gcValMouseState::GetText(gcText& out) const
{
    out.Append("Mouse.");
    // This range test relies on the enum's order: the whole-mouse states must all lie from
    // kIdleTime to kTrapped, with no button state among them. The name table's order does not
    // matter here; it lists X and Y after Trapped.
    if (m_State >= kIdleTime && m_State <= kTrapped) {
        out.AppendEnum(m_State);
        return;
    }
    out.AppendEnum(m_Button);
    // A Value read prints the button alone; Pressed, for example, adds .Pressed after it.
    if (m_State != kValue) {
        out.AppendF(".%s", cGetEnum(m_State)->GetEntryName(m_State));
    }
}
