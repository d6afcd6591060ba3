/*
 * Reads one state of a joystick, or of one of its buttons, as a float. Evaluate turns m_Source
 * into a controller index, then reads that one slot through GetJoystickValueEx or, for a negative
 * index, adds up the slots through GetJoystickValue. Both paths end in ReadController, which maps
 * the state to a call on eInputJoystick. The small predicates on buttons and states decide which
 * fields can be edited, which state a button forces and how GetText words the value, so a new
 * button or state has to be placed in the right groups.
 */
#include "gcKernel/value/gcValControllerState.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

#include <type_traits>

template class cReflected<gcValControllerState, gcValue>;

namespace {

using eButton = eInputJoystick::eButton;
using ControllerState = gcValControllerState;

// Derived from the tick rate, so the burst stays about a forty-eighth of a second long if that
// rate changes.
constexpr int kBurstTicks = cTimeValue::TICKS_PER_SECOND / 48; // the length of a rumble burst

// The thumb axes, the accelerometer and the pointer: a value, never a press.
bool IsAxisOrPointer(int button)
{
    // The groups are ranges of enumerators and rest on the order of eButton. A button inserted
    // between the ends of a range joins that group without a change here.
    return (button >= eInputJoystick::kLThumbX && button <= eInputJoystick::kRThumbY)
        || (button >= eInputJoystick::kMainAccelFirst && button <= eInputJoystick::kPointerYScreen);
}

bool IsTurnGesture(int button)
{
    // A turn gesture is an event, so SelectButton pairs it with kPressed, unlike the axes and
    // measures, which get kValue.
    return button >= eInputJoystick::kLThumb360CW && button <= eInputJoystick::kRThumb360CCW;
}

bool IsStickMeasure(int button)
{
    return button >= eInputJoystick::kLThumbMag && button <= eInputJoystick::kRThumbHeading;
}

// The states that read the controller as a whole, shown as "Controller.<state>".
bool IsControllerState(int state)
{
    return state == ControllerState::kIdleTime || state == ControllerState::kPresent || state == ControllerState::kChanged || state == ControllerState::kExtension
        || state == ControllerState::kNunchuk;
}

// The states shown by their name alone; they name no button.
bool IsNamedState(int state)
{
    return state == ControllerState::kControllerID || state == ControllerState::kGetButtonPressed || state == ControllerState::kGetButtonDown;
}

bool IsFullscreenCinematicPlaying()
{
    const gcMap* const map = gcMap::Get();
    // Without a map the answer is false, so callers need no check of their own.
    return map != nullptr && map->IsFullscreenStreamedCinematicPlaying();
}

} // namespace

const cEnum* cGetEnum(gcValControllerState::gcSource)
{
    static const cEnumTable s_table("Source", {
        {"Default", "Default Controller", ControllerState::kDefault},
        {"Player Entity", "Player Entity Controller", ControllerState::kPlayerEntity},
        {"Specific", "Specific Controller", ControllerState::kSpecific},
        {"All", "All controllers", ControllerState::kAll},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcValControllerState::gcState)
{
    static const cEnumTable s_table("State", {
        {"Pressed", "Button was just pressed", ControllerState::kPressed},
        {"Down", "Button is currently down", ControllerState::kDown},
        {"Released", "Button was just released", ControllerState::kReleased},
        {"DoublePressed", "Button was double pressed", ControllerState::kDoublePressed},
        {"LastPressed", "Button is the last button pressed", ControllerState::kLastPressed},
        {"Value", "Analog/Digital state of the button", ControllerState::kValue},
        {"DownTime", "Length of time button has been down/pressed", ControllerState::kDownTime},
        {"IdleTime", "Controller's idle time", ControllerState::kIdleTime},
        {"Present", "Controller is connected", ControllerState::kPresent},
        {"Changed", "Controller was either just connected or disconnected", ControllerState::kChanged},
        {"ControllerID", "Controller ID the specified entity is bound to", ControllerState::kControllerID},
        {"VibrateBurst", "Vibrate the controller for a quick burst", ControllerState::kVibrateBurst},
        {"Binding", "Button binding", ControllerState::kBinding},
        {"BatteryLow", "Battery is low", ControllerState::kBatteryLow},
        {"BatteryLowTimerLoop", "True once every 60 seconds that the battery is low", ControllerState::kBatteryLowTimerLoop},
        {"Extension", "Platform-specific controller extenstions", ControllerState::kExtension},
        {"Nunchuk", "Nunchuk is connected", ControllerState::kNunchuk},
        {"GetButtonValue", "Return the value of a button that was pressed", ControllerState::kGetButtonValue},
        {"GetButtonPressed", "Button was just pressed ( Based of value )", ControllerState::kGetButtonPressed},
        {"GetButtonDown", "Button is currently down ( Based on value )", ControllerState::kGetButtonDown},
    });
    // The table's type carries its row count, so a state added without a row here stops the build.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<ControllerState::kNumStates>>, "one name for every state");
    return &s_table;
}

const cFields& gcValControllerState::Fields()
{
    using T = gcValControllerState;
    // The rows set the property order and StoredAt sets the stored order: Source 0, State 1,
    // Button 2, Entity 3, Specific 4, Param 5. Keep a field's StoredAt number when moving its row.
    // The count of 7 is these six fields plus the group heading.
    static const cFieldTable<7, 2> s_fields("General", gcValue::Properties(), {
        cField<&T::m_Source>(cPropertyKind_Enum, "Source", "Object from which to obtain the controller index")
            .Since(3)
            .StoredAt(0),
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", "Controller assigned to the specified entity")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::IsEntityEditable>(); })
            .StoredAt(3),
        cField<&T::m_Specific>(cPropertyKind_OwnedValue, "Specific", "Specific controller index")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::IsSpecificEditable>(); })
            .Since(3)
            .StoredAt(4),
        cGroupStart("Value"),
        cField<&T::m_State>(cPropertyKind_Enum, "Button State", "State to check")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::IsStateEditable>(); })
            .StoredAt(1),
        cField<&T::m_Button>(cPropertyKind_Enum, "Button", "Button to check")
            .Shown([](cPropertyDesc& d) {
                d.ApplicableIf<&T::IsButtonEditable>().OnChanged<&T::OnButtonChanged>();
            })
            .StoredAt(2),
        cField<&T::m_Param>(cPropertyKind_OwnedValue, "Param", "Button Value to pass")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::IsParamEditable>(); })
            .Since(4)
            .StoredAt(5),
    });
    return s_fields;
}

void gcValControllerState::SelectButton(eInputJoystick::eButton button)
{
    m_Button = button;
    // Some buttons allow just one state, which is forced here: kValue for axes, pointers and stick
    // measures, kPressed for turn gestures. Other buttons leave the state as it was.
    // IsStateEditable tests the same three groups, so the forced state cannot be edited while such
    // a button is selected.
    if (IsAxisOrPointer(button) || IsStickMeasure(button)) {
        m_State = kValue;
    } else if (IsTurnGesture(button)) {
        m_State = kPressed;
    }
}

bool gcValControllerState::IsButtonEditable() const
{
    // These are the states for which ReadController does not use the button argument. The two
    // lists have to agree: a new state that ignores the button belongs here as well.
    return !IsControllerState(m_State) && m_State != kControllerID && m_State != kVibrateBurst
        && m_State != kBatteryLow && m_State != kBatteryLowTimerLoop && m_State != kGetButtonValue
        && m_State != kGetButtonPressed && m_State != kGetButtonDown;
}

bool gcValControllerState::IsStateEditable() const
{
    return !IsAxisOrPointer(m_Button) && !IsTurnGesture(m_Button) && !IsStickMeasure(m_Button);
}

bool gcValControllerState::NamesNoEntity() const
{
    // Both parts must be empty, since an entity can be named through a helper or through a
    // relationship.
    return m_Entity.GetHelper() == gcDesiredEntityHelper(gcDesiredEntityHelper::kNone) && m_Entity.GetRelationship() == nullptr;
}

int gcValControllerState::PlayerEntityController() const
{
    // The default controller is used when no entity is named and also while a fullscreen cinematic
    // plays, whichever entity is named.
    if (NamesNoEntity() || IsFullscreenCinematicPlaying()) {
        return gcPlayer::GetDefaultController();
    }
    return GetControllerOf(m_Entity.Get(false));
}

int gcValControllerState::GetControllerOf(const gcEntity* entity)
{
    // A named entity that cannot be resolved arrives here as null and falls back to the default
    // controller.
    if (entity == nullptr) {
        return gcPlayer::GetDefaultController();
    }
    const gcPlayer* const player = entity->GetPlayer();
    return player != nullptr ? player->GetController() : -1;
}

int gcValControllerState::ControllerIndex() const
{
    switch (m_Source) {
    case kDefault: return gcPlayer::GetDefaultController();
    case kPlayerEntity: return PlayerEntityController();
    // The fraction is dropped, so a value of 1.9 selects slot 1.
    case kSpecific: return cTruncateToInt32(m_Specific.Evaluate());
    // Reached for kAll. The negative index is what sends Evaluate to the sum over the slots.
    default: return -1;
    }
}

float gcValControllerState::ReadButton(int slot, int button, bool pressedOnly)
{
    // The button comes in as a plain number computed by a script, so there may be no record for
    // it; the result is then 0.
    const eInput::eButtonState* const record = eInputJoystick::GetButtonState(slot, static_cast<eButton>(button));
    if (record == nullptr) {
        return 0.0f;
    }
    return pressedOnly ? (record->pressed ? 1.0f : 0.0f) : record->value;
}

float gcValControllerState::ReadController(int slot, gcState state, eButton button, int param)
{
    // States that need the record give 0 when there is none. The remaining states ask
    // eInputJoystick about the slot directly and do not depend on it.
    const eInput::eButtonState* const record = eInputJoystick::GetButtonState(slot, button);
    const auto flag = [](bool set) { return set ? 1.0f : 0.0f; };
    switch (state) {
    case kPressed: return record != nullptr ? flag(record->pressed) : 0.0f;
    // Down returns the button's value, just as Value does, rather than a flag of 0 or 1. A script
    // should therefore test it against 0 and not for equality with 1.
    case kDown:
    case kValue: return record != nullptr ? record->value : 0.0f;
    case kReleased: return record != nullptr ? flag(record->released) : 0.0f;
    case kDoublePressed: return record != nullptr ? flag(record->doubleTap) : 0.0f;
    case kLastPressed: return flag(eInputJoystick::GetLastButtonPressed(slot) == button);
    case kDownTime: return record != nullptr ? record->heldTime.GetSeconds() : 0.0f;
    case kIdleTime: return eInputJoystick::GetIdleTime(slot).GetSeconds();
    case kPresent: return flag(eInputJoystick::IsControllerPresent(slot));
    case kChanged: return flag(eInputJoystick::IsControllerChanged(slot));
    case kControllerID: return static_cast<float>(slot);
    // This state acts instead of reading: evaluating it starts the rumble, and the 0 returned
    // carries no information. Evaluated over several slots, it starts a burst on each of them.
    case kVibrateBurst: eInputJoystick::RumbleBurst(slot, cTimeValue(kBurstTicks)); return 0.0f;
    case kBinding: return static_cast<float>(eInputJoystick::GetButtonBinding(slot, button));
    case kBatteryLow: return flag(eInputJoystick::IsControllerBatteryLow(slot));
    case kBatteryLowTimerLoop: return flag(eInputJoystick::IsControllerBatteryLowTimer(slot));
    case kExtension: return static_cast<float>(eInputJoystick::GetControllerExtension(slot));
    case kNunchuk: return static_cast<float>(eInputJoystick::GetNunchuk(slot));
    case kGetButtonValue: return eInputJoystick::GetButtonValue(slot);
    // A parameter of -1 stands for no button and gives 0 without a lookup.
    case kGetButtonPressed: return param != -1 ? ReadButton(slot, param, true) : 0.0f;
    case kGetButtonDown: return param != -1 ? ReadButton(slot, param, false) : 0.0f;
    default: return 0.0f;
    }
}

float gcValControllerState::GetJoystickValueEx(int controller, gcState state, eButton button, float option)
{
    // Valid slots run from 0 to kNumSlots - 1. An index outside that range gives 0 before any
    // input call is made, so VibrateBurst does nothing there either.
    if (controller < 0 || controller >= eInputJoystick::kNumSlots) {
        return 0.0f;
    }
    return ReadController(controller, state, button, cTruncateToInt32(option));
}

float gcValControllerState::GetJoystickValue(gcState state, eButton button, float option)
{
    // Idle times must not be added up: two controllers idle for 10 seconds would report 20. The
    // time is asked for once instead, with -1 as the slot.
    if (state == kIdleTime) {
        return eInputJoystick::GetIdleTime(-1).GetSeconds();
    }
    const int param = cTruncateToInt32(option);
    float sum = 0.0f;
    for (int slot = 0; slot < eInputJoystick::kNumSlots; ++slot) {
        // Flags add up as well. If the button was just pressed on two controllers, the sum is 2,
        // so a press is detected by a result above 0.
        sum += ReadController(slot, state, button, param);
    }
    return sum;
}

float gcValControllerState::Evaluate() const
{
    const int controller = ControllerIndex();
    // The index itself is the answer, so it is returned before the parameter is evaluated and
    // before the choice between one slot and the sum. It can be -1.
    if (m_State == kControllerID) {
        return static_cast<float>(controller);
    }
    // Evaluated for every remaining state, including those that ignore it, so a parameter with
    // side effects has them regardless of the state.
    const float option = m_Param.Evaluate();
    return controller >= 0 ? GetJoystickValueEx(controller, m_State, m_Button, option)
                           : GetJoystickValue(m_State, m_Button, option);
}

void gcValControllerState::GetText(gcText& out) const
{
    switch (m_Source) {
    case kDefault: out.Append("<Default>"); break;
    case kPlayerEntity:
        if (NamesNoEntity()) {
            out.Append("<Default>");
        } else {
            m_Entity.GetText(out);
        }
        break;
    case kSpecific:
        out.Append("Controller[");
        m_Specific.GetText(out);
        out.Append("]");
        break;
    case kAll: out.Append("<All>"); break;
    }
    // The source comes first and the state after the dot. For example, the idle time of all
    // controllers reads "<All>.Controller.IdleTime".
    out.Append(".");
    if (IsControllerState(m_State)) {
        out.AppendF("Controller.%s", cGetEnum(m_State)->GetEntryName(m_State));
    } else if (IsNamedState(m_State)) {
        out.AppendEnum(m_State);
    } else {
        out.AppendEnum(m_Button);
        // Value is left unsaid: a button name with no state after it means the button's value.
        if (m_State != kValue) {
            out.AppendF(".%s", cGetEnum(m_State)->GetEntryName(m_State));
        }
    }
    // These two states take their button from the parameter, so it is shown in parentheses in
    // place of a button name.
    if (m_State == kGetButtonPressed || m_State == kGetButtonDown) {
        out.Append("( ");
        m_Param.GetText(out);
        out.Append(" )");
    }
}
