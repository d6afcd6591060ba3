/*
 * Script action that ties game controllers to players through the static functions of gcPlayer.
 * Evaluate runs one operation; those that bind, add a player or ask for the starting controller
 * return gcPlayer's number as a float, and the rest return 1. Two operations read the parameters,
 * which OnOpChanged clears when the chosen operation takes none.
 */
#include "gcKernel/action/gcDoPlayerAssignController.h"

#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

template class cReflected<gcDoPlayerAssignController, gcAction>;

const cEnum* cGetEnum(gcDoPlayerAssignController::gcOperation)
{
    using O = gcDoPlayerAssignController;
    static const cEnumTable s_table("Operation", {
        {"BindDefaultController", O::kBindDefaultController},
        {"AssignNewPlayer", O::kAssignNewPlayer},
        {"AssignLocalJoinParam", O::kAssignLocalJoinParam},
        {"ClearAllPlayerControllers", O::kClearAllPlayerControllers},
        {"ClearOtherPlayerControllers", O::kClearOtherPlayerControllers},
        {"AssignController", O::kAssignController},
        {"GetStartingController", O::kGetStartingController},
    });
    return &s_table;
}

const cFields& gcDoPlayerAssignController::Fields()
{
    using T = gcDoPlayerAssignController;
    static const cFieldTable<3> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Op>(cPropertyKind_Enum, "Operation", "").Shown([](cPropertyDesc& d) {
            d.OnChanged<&T::OnOpChanged>();
        }),
        cField<&T::m_Parameter1>(cPropertyKind_OwnedValue, "Parameter1", "").Shown([](cPropertyDesc& d) {
            d.ApplicableIf<&T::TakesParameters>();
        }),
        cField<&T::m_Parameter2>(cPropertyKind_OwnedValue, "Parameter2", "").Shown([](cPropertyDesc& d) {
            d.ApplicableIf<&T::TakesParameters>();
        }),
    });
    return s_fields;
}

// Sets the operation and clears parameters it has no use for, just as an edit in the property
// table does. Writing m_Op alone would leave old expressions behind.
void gcDoPlayerAssignController::SetOp(gcOperation op)
{
    m_Op = op;
    OnOpChanged();
}

void gcDoPlayerAssignController::OnOpChanged()
{
    if (!TakesParameters()) {
        m_Parameter1.Clear();
        m_Parameter2.Clear();
    }
}

float gcDoPlayerAssignController::Evaluate() const
{
    switch (m_Op) {
    case kBindDefaultController: return static_cast<float>(gcPlayer::BindDefaultController());
    case kAssignNewPlayer: return static_cast<float>(gcPlayer::AssignNewPlayer());
    case kAssignLocalJoinParam: {
        // Parameter2 is evaluated before Parameter1, here and in AssignController. Keep that
        // order, since the parameters are script expressions and evaluating them may have effects.
        // It also runs when no assignment entry is found.
        const float parameter = m_Parameter2.Evaluate();
        // Parameter1 is cut to a whole number and picks the entry. A null entry is skipped, and
        // the script still gets 1.
        if (gcPlayer::gcControllerAssignment* const entry =
                gcPlayer::GetControllerAssignment(cTruncateToInt32(m_Parameter1.Evaluate()))) {
            // The join parameter is stored as a float, with its fraction, unlike the controller
            // number below.
            entry->joinParameter = parameter;
        }
        break;
    }
    case kClearAllPlayerControllers: gcPlayer::ClearAllControllers(); break;
    case kClearOtherPlayerControllers: gcPlayer::ClearOtherControllers(); break;
    case kAssignController: {
        // Both numbers lose their fraction: Parameter1 of 1.7 and Parameter2 of 2.2 call
        // AssignController(1, 2).
        const int controller = cTruncateToInt32(m_Parameter2.Evaluate());
        gcPlayer::AssignController(cTruncateToInt32(m_Parameter1.Evaluate()), controller);
        break;
    }
    // The number is passed on unchanged, so a result of 1 here is gcPlayer's answer and not the
    // general return value below.
    case kGetStartingController: return static_cast<float>(gcPlayer::GetStartingController());
    }
    return 1.0f;
}

void gcDoPlayerAssignController::GetText(gcText& out) const
{
    // Gives "AssignController( first, second )" with parameters, and the name followed by "( )"
    // without. The blank after the bracket is added together with the parameters, so both forms
    // come out evenly spaced.
    out.AppendF("%s(", cGetEnum(m_Op)->GetEntryName(m_Op));
    if (TakesParameters()) {
        out.Append(" ");
        m_Parameter1.GetText(out);
        out.Append(", ");
        m_Parameter2.GetText(out);
    }
    out.Append(" )");
}
