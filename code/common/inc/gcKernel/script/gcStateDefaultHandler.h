#pragma once

// gcStateDefaultHandler: a machine-wide handler (see gcStateHandlerBase), tried after the
// current state's handlers at each level of the family, never for StateEnter or StateExit.
// Its Exclusive-To states limit it to those states (and every state that overrides them),
// its Except-In states keep it from them; only one of the two lists is offered at a time.
// Owned by its machine; main thread only.

#include "gcKernel/script/gcStateHandlerBase.h"

#include "cFoundation/container/cArray.h"

class gcStateDefaultHandler : public cReflected<gcStateDefaultHandler, gcStateHandlerBase> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "gcStateDefaultHandler", .friendlyName = "State Default Handler", .id = 218};
    static constexpr unsigned int kVersion = 2;

    explicit gcStateDefaultHandler(cBase* owner) : cReflected(owner) {}

    cArray<gcStateRef>& GetExclusiveTo() { return m_ExclusiveTo; }
    cArray<gcStateRef>& GetExceptIn() { return m_ExceptIn; }
    // The handler takes a message while current is the state info's current state (empty
    // before the first change): with Exclusive-To states, when current is one of them or
    // overrides one; else unless current is one of the Except-In states or overrides one.
    bool Accepts(const gcStateRef& current) const;

    static const cFields& Fields();

private:
    bool HasNoExceptIn() const { return m_ExceptIn.GetSize() == 0; }
    bool HasNoExclusiveTo() const { return m_ExclusiveTo.GetSize() == 0; }
    // current is one of states or overrides one.
    static bool Names(const cArray<gcStateRef>& states, const gcStateRef& current);

    cArray<gcStateRef> m_ExclusiveTo;
    cArray<gcStateRef> m_ExceptIn;
};

extern template class cReflected<gcStateDefaultHandler, gcStateHandlerBase>;
