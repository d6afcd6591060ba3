/*
 * Script action that starts or stops a timer, where the session rules allow it. The answer is 1
 * only if a timer was found and its own Activate call reported success.
 */
#include "gcKernel/action/gcDoTimerActivate.h"

#include "gcKernel/action/gcCanRunSessionAction.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoTimerActivate, gcAction>;

const cFields& gcDoTimerActivate::Fields()
{
    using T = gcDoTimerActivate;
    static const cFieldTable<3> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Timer>(gcPropertyKind_DesiredTimer, "Timer", ""),
        cField<&T::m_Activate>(cPropertyKind_Bool, "Activate", ""),
        cField<&T::m_Reset>(cPropertyKind_Bool, "Reset", "Resets the timer if previously stopped")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::IsActivating>(); }),
    });
    return s_fields;
}

float gcDoTimerActivate::Evaluate() const
{
    // Checked before the timer is looked up, so a refused action has no effect on it.
    if (!gcCanRunSessionAction()) {
        return 0.0f;
    }
    gcTimer* const timer = m_Timer.Get(true);
    return timer != nullptr && timer->Activate(m_Activate, m_Reset) ? 1.0f : 0.0f;
}

void gcDoTimerActivate::GetText(gcText& out) const
{
    m_Timer.GetText(out);
    // Deactivation is tested first, so a reset flag left over from activating does not show in the
    // text.
    out.Append(!m_Activate ? ".Deactivate( )" : m_Reset ? ".ActivateReset( )" : ".Activate( )");
}
