/*
 * Decides whether a default handler takes a message in the machine's current state. Fields
 * describes two state lists to the property system. gcStateMachine::ProcessMessage calls Accepts
 * with the current state to pick a handler, and Accepts tests the lists through Names.
 */
#include "gcKernel/script/gcStateDefaultHandler.h"

#include "gcKernel/script/gcStateMachine.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcStateDefaultHandler, gcStateHandlerBase>;

const cFields& gcStateDefaultHandler::Fields()
{
    using H = gcStateDefaultHandler;
    static const cFieldTable<2> s_fields("General", gcStateHandlerBase::Properties(), {
        cField<&H::m_ExclusiveTo>(cPropertyDesc::List<&H::m_ExclusiveTo>(gcPropertyKind_StateRef,
            "Exclusive-To States",
            "States for which to accept the message exclusively. Set to 0 to accept message for all states",
            gcStateMachine::kMaxStateList)
                .Accepts(gcState::Type(), 0, gcStateMachine::Type())
                .ApplicableIf<&H::HasNoExceptIn>()),
        cField<&H::m_ExceptIn>(cPropertyDesc::List<&H::m_ExceptIn>(gcPropertyKind_StateRef, "Except-In States",
            "States for which to trap and ignore the message. Set to 0 to accept message for all states",
            gcStateMachine::kMaxStateList)
                .Accepts(gcState::Type(), 0, gcStateMachine::Type())
                .ApplicableIf<&H::HasNoExclusiveTo>()),
    });
    return s_fields;
}

// A listed state also covers the states derived from it, because IsDerivedFrom walks up the
// parents of current; an empty list names nothing.
bool gcStateDefaultHandler::Names(const cArray<gcStateRef>& states, const gcStateRef& current)
{
    for (int i = 0; i < states.GetSize(); ++i) {
        if (gcStateMachine::IsDerivedFrom(current, states[i])) {
            return true;
        }
    }
    return false;
}

bool gcStateDefaultHandler::Accepts(const gcStateRef& current) const
{
    // A filled exclusive list decides alone and m_ExceptIn is not looked at; with both lists empty
    // the handler accepts every state.
    if (m_ExclusiveTo.GetSize() > 0) {
        return Names(m_ExclusiveTo, current);
    }
    return !Names(m_ExceptIn, current);
}
