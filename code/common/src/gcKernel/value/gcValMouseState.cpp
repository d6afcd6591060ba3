#include "gcKernel/value/gcValMouseState.h"

#include "gcKernel/script/gcText.h"
#include "gcKernel/value/gcInputButtonRead.h"

#include "cFoundation/object/cEnum.h"

#include <type_traits>

template class cReflected<gcValMouseState, gcValue>;

namespace {

using C = gcValMouseState;
using eMouse = eInputMouse;

// The button states are numbered as the shared reads are.
static_assert(int(C::kPressed) == gcInputButtonRead_Pressed && int(C::kDown) == gcInputButtonRead_Down
    && int(C::kReleased) == gcInputButtonRead_Released && int(C::kDoublePressed) == gcInputButtonRead_DoublePressed
    && int(C::kValue) == gcInputButtonRead_Value && int(C::kDownTime) == gcInputButtonRead_DownTime);

// The record of button; null for a number that names no button.
const eInput::eButtonState* ButtonRecord(int button)
{
    return button >= 0 && button < eMouse::kNumButtons ? eMouse::GetButtonState(static_cast<eMouse::eButton>(button))
                                                       : nullptr;
}

} // namespace

const cEnum* cGetEnum(gcValMouseState::gcState)
{
    // In the order the editor lists them.
    static const cEnumTable s_table("State", {
        {"Pressed", "Button was just pressed", C::kPressed},
        {"Down", "Button is currently down", C::kDown},
        {"Released", "Button was just released", C::kReleased},
        {"DoublePressed", "Button was double pressed", C::kDoublePressed},
        {"Value", "Analog/Digital state of the button", C::kValue},
        {"DownTime", "Length of time button has been down/pressed", C::kDownTime},
        {"IdleTime", "Mouse's idle time", C::kIdleTime},
        {"Present", "Mouse is connected", C::kPresent},
        {"Changed", "Mouse was either just connected or disconnected", C::kChanged},
        {"Dragging", "Mouse is dragging", C::kDragging},
        {"DragEmpty", "Mouse drag box is empty", C::kDragEmpty},
        {"Moved", "Mouse moved this frame", C::kMoved},
        {"Trapped", "Mouse is trapped (no cursor or movement)", C::kTrapped},
        {"X", "Mouse X location", C::kX},
        {"Y", "Mouse Y location", C::kY},
        {"dX", "Mouse X change", C::kDX},
        {"dY", "Mouse Y change", C::kDY},
    });
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<C::kNumStates>>, "one name for every state");
    return &s_table;
}

const gcFields& gcValMouseState::Fields()
{
    using T = gcValMouseState;
    static const gcFieldTable<2> s_fields("General", gcValue::Properties(), {
        gcField<&T::m_State>(cPropertyKind_Enum, "Button State", "State to check"),
        gcField<&T::m_Button>(cPropertyKind_Enum, "Button", "Button to check")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::IsButtonEnabled>(); }),
    });
    return s_fields;
}

bool gcValMouseState::IsButtonEnabled() const
{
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
    default: return gcReadInputButton(ButtonRecord(m_Button), m_State);
    }
}

void gcValMouseState::GetText(gcText& out) const
{
    out.Append("Mouse.");
    if (m_State >= kIdleTime && m_State <= kTrapped) {
        out.AppendEnum(m_State);
        return;
    }
    out.AppendEnum(m_Button);
    if (m_State != kValue) {
        out.AppendF(".%s", cGetEnum(m_State)->GetEntryName(m_State));
    }
}
