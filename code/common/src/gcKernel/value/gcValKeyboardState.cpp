/*
 * Reads keyboard state for scripts: idle time and connection, the state of a chosen key, or the
 * state of a key whose number is computed by another value. Evaluate answers the whole-keyboard
 * states itself and sends key states through KeyRecord, which yields the key's record or null, and
 * then gcReadInputButton. GetKeyValue supplies the number of a key, and the two states based on a
 * value take such a number through m_Param.
 */
#include "gcKernel/value/gcValKeyboardState.h"

#include "gcKernel/script/gcText.h"
#include "gcKernel/value/gcInputButtonRead.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

#include <type_traits>

template class cReflected<gcValKeyboardState, gcValue>;

namespace {

using KeyboardState = gcValKeyboardState;
using eKeyboard = eInputKeyboard;

// The button states are numbered as the shared reads are.
static_assert(int(KeyboardState::kPressed) == gcInputButtonRead_Pressed && int(KeyboardState::kDown) == gcInputButtonRead_Down
    && int(KeyboardState::kReleased) == gcInputButtonRead_Released && int(KeyboardState::kDoublePressed) == gcInputButtonRead_DoublePressed
    && int(KeyboardState::kValue) == gcInputButtonRead_Value && int(KeyboardState::kDownTime) == gcInputButtonRead_DownTime);

// The states shown by their name alone.
bool IsNamedState(int state)
{
    // GetKeyValue is not among them, so GetText prints it together with its key.
    return state == KeyboardState::kIdleTime || state == KeyboardState::kPresent || state == KeyboardState::kChanged || state == KeyboardState::kGetKeyValuePressed
        || state == KeyboardState::kGetKeyValueDown;
}

// The record of key; null for a number that names no key.
const eInput::eButtonState* KeyRecord(int key)
{
    // The bounds are tested before the cast, so the last key number let through is kNumKeys - 1.
    return key >= 0 && key < eKeyboard::kNumKeys ? eKeyboard::GetKeyState(static_cast<eKeyboard::eKey>(key)) : nullptr;
}

} // namespace

const cEnum* cGetEnum(gcValKeyboardState::gcState)
{
    static const cEnumTable s_table("State", {
        {"Pressed", "Key was just pressed", KeyboardState::kPressed},
        {"Down", "Key is currently down", KeyboardState::kDown},
        {"Released", "Key was just released", KeyboardState::kReleased},
        {"DoublePressed", "Key was double pressed", KeyboardState::kDoublePressed},
        {"Value", "Analog/Digital state of the key", KeyboardState::kValue},
        {"DownTime", "Length of time key has been down/pressed", KeyboardState::kDownTime},
        {"IdleTime", "Keyboard's idle time", KeyboardState::kIdleTime},
        {"Present", "Keyboard is connected", KeyboardState::kPresent},
        {"Changed", "Keyboard was either just connected or disconnected", KeyboardState::kChanged},
        {"GetKeyValue", "Get the value of the key", KeyboardState::kGetKeyValue},
        {"GetKeyValuePressed", "Key was just pressed (based on value)", KeyboardState::kGetKeyValuePressed},
        {"GetKeyValueDown", "Key is currently down (based on value)", KeyboardState::kGetKeyValueDown},
    });
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<KeyboardState::kNumStates>>, "one name for every state");
    return &s_table;
}

const cFields& gcValKeyboardState::Fields()
{
    using T = gcValKeyboardState;
    static const cFieldTable<3> s_fields("General", gcValue::Properties(), {
        cField<&T::m_State>(cPropertyKind_Enum, "Key State", "State to check"),
        cField<&T::m_Key>(cPropertyKind_Enum, "Key", "Key to check")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::IsKeyEnabled>(); }),
        cField<&T::m_Param>(cPropertyKind_OwnedValue, "Param", "Key Value to pass")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::IsParamEnabled>(); })
            .Since(2),
    });
    return s_fields;
}

bool gcValKeyboardState::IsKeyEnabled() const
{
    // The key is of no use to the three whole-keyboard states, nor where the parameter names the
    // key instead.
    return m_State != kIdleTime && m_State != kPresent && m_State != kChanged && !IsParamEnabled();
}

float gcValKeyboardState::Evaluate() const
{
    // Evaluated first whatever the state, though only the two parameter states use the result.
    const float param = m_Param.Evaluate();
    // -1 names no key.
    const eInput::eButtonState* const paramKey = param != -1.0f ? KeyRecord(cTruncateToInt32(param)) : nullptr;
    switch (m_State) {
    case kIdleTime: return eKeyboard::GetIdleTime().GetSeconds();
    case kPresent: return Truth(eKeyboard::IsPresent());
    case kChanged: return Truth(eKeyboard::IsChanged());
    case kGetKeyValue:
        if (m_Key == eKeyboard::kAny) {
            // For kAny the result comes from the record's aux field instead of the chosen key's
            // number.
            return eKeyboard::GetKeyState(eKeyboard::kAny)->aux;
        }
        // The key's number, ready to be passed on as a Param: key 30 gives 30.0, which Evaluate
        // turns back into 30 and looks up.
        return static_cast<float>(m_Key);
    case kGetKeyValuePressed: return gcReadInputButton(paramKey, gcInputButtonRead_Pressed);
    case kGetKeyValueDown: return gcReadInputButton(paramKey, gcInputButtonRead_Value);
    // m_State is passed on unconverted; this holds because the assertions above pin the key states
    // to the numbers of the shared reads. Renumbering either enum without the other fails to
    // compile.
    default: return gcReadInputButton(KeyRecord(m_Key), m_State);
    }
}

void gcValKeyboardState::GetText(gcText& out) const
{
    out.Append("Keyboard.");
    if (IsNamedState(m_State)) {
        out.AppendEnum(m_State);
    } else {
        out.AppendEnum(m_Key);
        // A plain value read is shown by the key alone; other states follow the key after a dot.
        if (m_State != kValue) {
            out.AppendF(".%s", cGetEnum(m_State)->GetEntryName(m_State));
        }
    }
    if (IsParamEnabled()) {
        out.Append("( ");
        m_Param.GetText(out);
        out.Append(" )");
    }
}
