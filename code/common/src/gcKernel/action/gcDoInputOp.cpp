/*
 * Performs one controller input operation, such as binding a button, tuning sensitivity or
 * switching the pointer. Evaluation first turns the chosen source into a controller number, checks
 * it against the slot count, and then dispatches on the operation; the simulated pointer skips
 * this because it belongs to no controller. The same operation value decides which properties are
 * shown and what the script text prints, so a new operation has to be added in each of those
 * places. Older stored forms are converted on load.
 */
#include "gcKernel/action/gcDoInputOp.h"

#include "gcKernel/script/gcText.h"
#include "gcKernel/ui/gcControllerInput.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

template class cReflected<gcDoInputOp, gcAction>;

// The parameter serves only to select this overload by type; its value is not read.
const cEnum* cGetEnum(gcDoInputOp::gcOp)
{
    using T = gcDoInputOp;
    static const cEnumTable s_table("Operation", {
        {"CaptureJoystick", T::kCaptureJoystick},
        {"BindAnalog", T::kBindAnalog},
        {"BindButton", T::kBindButton},
        {"BindButtonClear", T::kBindButtonClear},
        {"BindReset", T::kBindReset},
        {"SetAccelSensitivity", T::kSetAccelSensitivity},
        {"SetPointerSensitivity", T::kSetPointerSensitivity},
        {"SetHorizonSensitivity", T::kSetHorizonSensitivity},
        {"ZeroMainAccelPosVel", T::kZeroMainAccelPosVel},
        {"ZeroExtAccelPosVel", T::kZeroExtAccelPosVel},
        {"EnablePointer", T::kEnablePointer},
        {"EnableAimingMode", T::kEnableAimingMode},
        {"SetPointerCursor", T::kSetPointerCursor},
        {"EnableSimulatedPointer", T::kEnableSimulatedPointer},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcDoInputOp::gcSource)
{
    static const cEnumTable s_table("Source", {
        {"Default", "Default Controller", gcDoInputOp::kDefault},
        {"Player Entity", "Player Entity Controller", gcDoInputOp::kPlayerEntity},
        {"Specific", "Specific Controller", gcDoInputOp::kSpecific},
    });
    return &s_table;
}

// Shown as Source, Player Entity, Operation, the binding fields, Index, the parameters and
// the cursor; stored with the entity first.
const cFields& gcDoInputOp::Fields()
{
    using T = gcDoInputOp;
    // StoredAt fixes a field's place in the file apart from its place in the editor, so entries
    // may be rearranged here as long as those numbers stay. Since marks the first version that
    // holds a field.
    static const cFieldTable<11> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Source>(cPropertyKind_Enum, "Source", "Object from which to obtain the controller index")
            .StoredAt(1)
            .Since(5)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsSource>(); }),
        cField<&T::m_PlayerEntity>(gcPropertyKind_DesiredEntity, "Player Entity",
            "Controller assigned to the specified entity")
            .StoredAt(0)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsPlayerEntity>(); }),
        cField<&T::m_Op>(cPropertyKind_Enum, "Operation", "")
            .StoredAt(2)
            .Shown([](cPropertyDesc& d) { d.OnChanged<&T::OnOpChanged>(); }),
        cField<&T::m_AnalogThumb>(cPropertyKind_Enum, "Analog Thumb", "")
            .StoredAt(3)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsAnalog>(); }),
        cField<&T::m_ThumbAxis>(cPropertyKind_Enum, "Thumb Axis", "")
            .StoredAt(4)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsAnalog>(); }),
        cField<&T::m_AxisElement>(cPropertyKind_Enum, "Axis Element", "")
            .StoredAt(5)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsAnalog>(); }),
        cField<&T::m_Button>(cPropertyKind_Enum, "Button", "")
            .StoredAt(6)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsButton>(); }),
        cField<&T::m_Index>(cPropertyKind_OwnedValue, "Index", "Index")
            .StoredAt(7)
            .Since(5)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsFirstParameter>(); }),
        cField<&T::m_Param1>(cPropertyKind_OwnedValue, "Param1", "First parameter")
            .StoredAt(8)
            .Since(3)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsFirstParameter>(); }),
        cField<&T::m_Param2>(cPropertyKind_OwnedValue, "Param2", "Second parameter")
            .StoredAt(9)
            .Since(3)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsSecondParameter>(); }),
        cField<&T::m_Cursor>(gcPropertyKind_DesiredSprite, "Cursor", "")
            .StoredAt(10)
            .Since(4)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsCursor>(); }),
    });
    return s_fields;
}

// Code that sets the operation should come through here, so that the same clean-up runs as after
// an edit.
void gcDoInputOp::SetOp(gcOp op)
{
    m_Op = op;
    OnOpChanged();
}

void gcDoInputOp::OnOpChanged()
{
    // The cursor belongs to a single operation; dropping it otherwise keeps an unseen sprite
    // reference from staying in the action.
    if (m_Op != kSetPointerCursor) {
        m_Cursor.Clear();
    }
}

// The old forms took the controller number as their first parameter.
bool gcDoInputOp::OnRead(unsigned int version)
{
    if (version >= 5) {
        return true;
    }
    // Before version 5 neither a source nor an index was stored, so the entity is taken as the
    // source unless one of the old operations below says otherwise.
    m_Source = kPlayerEntity;
    m_Index.Clear();
    if (m_Op == kOldEnablePointer) {
        m_Op = kEnablePointer;
        m_Source = kSpecific;
        // The order matters: the index must take the first parameter before the second one moves
        // down over it. Old parameters (2, 1) become index 2 with first parameter 1, which Apply
        // reads as enabling the pointer on controller 2.
        m_Index = m_Param1;
        m_Param1 = m_Param2;
        m_Param2.Clear();
    } else if (m_Op == kOldSetPointerCursor) {
        m_Op = kSetPointerCursor;
        m_Source = kSpecific;
        // Here the only parameter was the controller number, and the cursor has a field of its
        // own, so nothing moves down.
        m_Index = m_Param1;
        m_Param1.Clear();
    }
    return true;
}

// The result is not range checked here; Evaluate does that before using it.
int gcDoInputOp::ResolveController() const
{
    switch (m_Source) {
    case kPlayerEntity: return gcGetControllerIndex(m_PlayerEntity.Get(true));
    // The fraction is dropped, so an index value of 1.9 selects controller 1.
    case kSpecific: return cTruncateToInt32(m_Index.Evaluate());
    case kDefault:
    // An unknown source value is treated like the default one, which asks for the controller of no
    // particular entity.
    default: return gcGetControllerIndex(nullptr);
    }
}

// Expects a controller number already checked by Evaluate. An operation without a case, including
// kEnableSimulatedPointer, does nothing here.
void gcDoInputOp::Apply(int controller) const
{
    using J = eInputJoystick;
    switch (m_Op) {
    case kCaptureJoystick: J::PlatformCapture(controller); break;
    case kBindAnalog: J::BindAnalog(controller, m_AnalogThumb, m_ThumbAxis, m_AxisElement); break;
    case kBindButton: J::BindButton(controller, m_Button, false); break;
    case kBindButtonClear: J::BindButton(controller, m_Button, true); break;
    case kBindReset: J::BindReset(controller); break;
    case kSetAccelSensitivity:
    case kSetPointerSensitivity:
    case kSetHorizonSensitivity: {
        // The second parameter is evaluated before the first. Swapping these lines would change
        // the outcome for operands whose evaluation has side effects on each other.
        const float second = m_Param2.Evaluate();
        const float first = m_Param1.Evaluate();
        if (m_Op == kSetAccelSensitivity) {
            J::SetAccelParam(controller, first, second);
        } else if (m_Op == kSetPointerSensitivity) {
            J::SetPointerParam(controller, first, second);
        } else {
            J::SetHorizonParam(controller, first, second);
        }
        break;
    }
    case kZeroMainAccelPosVel: J::ZeroMainAccelPosVel(controller); break;
    case kZeroExtAccelPosVel: J::ZeroExtAccelPosVel(controller); break;
    // Switch operations take any nonzero number as on, so 0.5 enables as well as 1.
    case kEnablePointer: J::EnablePointer(controller, m_Param1.Evaluate() != 0.0f); break;
    case kEnableAimingMode: J::EnableAimingMode(controller, m_Param1.Evaluate() != 0.0f); break;
    case kSetPointerCursor: J::SetPointerCursor(controller, cHandleT<eSprite>(m_Cursor.Get(true))); break;
    default: break;
    }
}

float gcDoInputOp::Evaluate() const
{
    // Handled before a controller is resolved, because this setting applies without one and must
    // work even when no valid controller is found.
    if (m_Op == kEnableSimulatedPointer) {
        eInputJoystick::EnableSimulatedPointer(m_Param1.Evaluate() != 0.0f);
        return 0.0f;
    }
    const int controller = ResolveController();
    // Rejects numbers outside 0 to kNumSlots - 1, whether they come from an index operand or from
    // a lookup. The operation is then skipped without a message, and the result is 0 as it is on
    // success.
    if (controller >= 0 && controller < eInputJoystick::kNumSlots) {
        Apply(controller);
    }
    return 0.0f;
}

void gcDoInputOp::AppendController(gcText& out) const
{
    switch (m_Source) {
    case kDefault: out.Append("<Default>"); break;
    case kPlayerEntity:
        // An entity source with no rule set reads the same as the default source in the text.
        if (m_PlayerEntity.GetHelper().GetRule() == gcDesiredEntityHelper::kNone) {
            out.Append("<Default>");
        } else {
            m_PlayerEntity.GetText(out);
        }
        break;
    case kSpecific:
        out.Append("Controller[");
        m_Index.GetText(out);
        out.Append("]");
        break;
    default: break;
    }
    // Joins the controller to the "Input." that GetText appends next, as in
    // "Controller[1].Input.".
    out.Append(".");
}

// The branches follow the operands Apply uses, so the text shows just what takes effect.
// Operations without operands add nothing between the parentheses.
void gcDoInputOp::AppendArguments(gcText& out) const
{
    if (m_Op == kBindAnalog) {
        out.AppendEnum(m_AnalogThumb).Append(", ").AppendEnum(m_ThumbAxis).Append(", ").AppendEnum(m_AxisElement);
    } else if (ShowsButton()) {
        out.AppendEnum(m_Button);
    } else if (UsesSwitch(m_Op)) {
        m_Param1.GetText(out);
    } else if (IsTuning(m_Op)) {
        m_Param1.GetText(out);
        out.Append(", ");
        m_Param2.GetText(out);
    } else if (m_Op == kSetPointerCursor) {
        m_Cursor.GetText(out);
    }
}

void gcDoInputOp::GetText(gcText& out) const
{
    // The simulated pointer has no controller, so its text starts directly at "Input.".
    if (m_Op != kEnableSimulatedPointer) {
        AppendController(out);
    }
    out.Append("Input.").AppendEnum(m_Op).Append("( ");
    AppendArguments(out);
    out.Append(" )");
}
