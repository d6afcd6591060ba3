/*
 * Script action that switches a trigger on or off, where the session rules allow it. It answers 0
 * when it may not run or finds no trigger.
 */
#include "gcKernel/action/gcDoTriggerActivate.h"

#include "gcKernel/action/gcCanRunSessionAction.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoTriggerActivate, gcAction>;

const cFields& gcDoTriggerActivate::Fields()
{
    using T = gcDoTriggerActivate;
    static const cFieldTable<2> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Trigger>(gcPropertyKind_DesiredTrigger, "Trigger", ""),
        cField<&T::m_Activate>(cPropertyKind_Bool, "Activate", ""),
    });
    return s_fields;
}

float gcDoTriggerActivate::Evaluate() const
{
    if (!gcCanRunSessionAction()) {
        return 0.0f;
    }
    gcTrigger* const trigger = m_Trigger.Get(true);
    if (trigger == nullptr) {
        return 0.0f;
    }
    // Activate's outcome is not consulted: reaching a trigger is enough to answer 1, even if it
    // was already in that state.
    trigger->Activate(m_Activate);
    return 1.0f;
}

void gcDoTriggerActivate::GetText(gcText& out) const
{
    m_Trigger.GetText(out);
    out.Append(m_Activate ? ".Activate( )" : ".Deactivate( )");
}
