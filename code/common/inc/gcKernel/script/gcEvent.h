#pragma once

// gcEvent: the unit of script the game runs: a named expression list that an object carries
// (a trigger's "OnEnter", a state handler's event) and runs with Apply when something
// happens. While a script runs, its frame (gcStack) is the current one on the script stack,
// where actions and values find their parameters and objects; the enable counter switches
// every event off while the game captures or restores state. Main thread only.

#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcExpressionList.h"

#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cGUID.h"

class gcCompiledList;
class gcText;

// The property kind of an event that is a member of its object (a function's "OnCalled").
inline constexpr cPropertyKind gcPropertyKind_Event = cPropertyKind(102);

class gcEvent : public cReflected<gcEvent, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEvent", .friendlyName = "Event", .id = 105};
    static constexpr unsigned int kVersion = 2;

    // One frame of the script stack: pushed where it is constructed, in the stack memory of
    // the runner, and popped when it goes out of scope, telling the observers that its event
    // finished. Frames nest strictly.
    class gcStack {
    public:
        // A frame for event (or, for a runner of its own, the enclosing frame's event or
        // null) with the run's parameters and stack data, which outlive the frame.
        gcStack(gcEvent* event, gcEventParams& params, gcEventStackData& data);
        ~gcStack();
        gcStack(const gcStack&) = delete;
        gcStack& operator=(const gcStack&) = delete;

        gcStack* pPrev; // the frame current before this one
        gcExpression* pCurExpression = nullptr; // the expression being evaluated
        gcEvent* pEvent;
        gcEventParams* pParams;
        gcEventStackData* pStackData;
    };

    // An event of owner called name (not copied, never freed; null for none); the observers
    // hear of it.
    explicit gcEvent(cBase* owner, const char* name = nullptr);
    ~gcEvent() override;

    // Copies the expressions deeply, and the name; not the identity.
    gcEvent& operator=(const gcEvent& source);

    // The event slot holds; an empty one made in owner's pool, owned by owner, when it holds
    // none. Null when the pool refuses.
    static gcEvent* GetOrMake(cBasePtrT<gcEvent>& slot, cBase* owner);
    // An owned event as the handlers store it: the event while it has actions, else a null
    // object.
    static void WriteIfAny(const cBasePtrT<gcEvent>& slot, cWriteBlock& block);

    // Runs the script in a frame of its own, through its compiled form (gcCompiledList, made
    // on the first run and again after an edit), and answers its result: 0 without doing
    // anything when the event is empty or events are not enabled. Clears the run's return and break
    // flags first; both records are written through (a caller that keeps its own passes
    // copies).
    float Apply(gcEventParams& params, gcEventStackData& data);
    // Apply with no participants and zero stack values, as the game runs its own events.
    float Apply();

    bool IsEmpty() const { return m_expressions.IsEmpty(); }
    gcExpressionList& GetExpressions() { return m_expressions; }
    const gcExpressionList& GetExpressions() const { return m_expressions; }
    const char* GetEventName() const { return m_name; }
    // name is not copied and never freed (null for none), as in the constructor.
    void SetEventName(const char* name) { m_name = name; }
    const cGUID& GetIdentity() const { return m_identity; }

    static constexpr int kNameSize = 256; // characters GetName may write, terminator included

    // out: the name, or the empty text.
    void GetName(char* out) const override;
    // The event's full name, its owners' names first (cObject::BuildFullName); out holds 256
    // characters. Returns out.
    char* GetNameEx(char* out) const;
    // The first expression's whole text; nothing for an empty event.
    void GetText(gcText& out) const;

    // The block: the expression list, then the identity, which an event is given when it is
    // first written and keeps. Version 2 only.
    static const cFields& Fields();
    // Tells the observers the event was loaded.
    bool OnRead(unsigned int version);

    // The enable counter: events run only while it is exactly 1. true adds 1, false takes 1.
    static void EnableEvents(bool enable) { s_nEnableEvents += enable ? 1 : -1; }
    static bool IsEventEnabled() { return s_nEnableEvents == 1; }

    // The current frame and its fields; null when no script runs.
    static gcStack* GetCurStackItem() { return s_pCurStack; }
    static gcEvent* GetCurEvent() { return s_pCurStack != nullptr ? s_pCurStack->pEvent : nullptr; }
    static gcExpression* GetCurExpression() { return s_pCurStack != nullptr ? s_pCurStack->pCurExpression : nullptr; }
    static gcEventParams* GetCurParams() { return s_pCurStack != nullptr ? s_pCurStack->pParams : nullptr; }
    static gcEventStackData* GetCurStackData() { return s_pCurStack != nullptr ? s_pCurStack->pStackData : nullptr; }

    // Hooks for an assertion facility: InterceptMsg writes message and, inside a running
    // event, the event, the expression and the participants into out (kInterceptSize
    // characters); InterceptDebug opens the "Events" view on the running script.
    static constexpr int kInterceptSize = 4096;
    static void InterceptMsg(const char* message, char* out, void* context);
    static bool InterceptDebug(bool flag, void* context);

    static gcStack* s_pCurStack;
    static int s_nEnableEvents;

private:
    const char* GetNameText() const { return m_name != nullptr ? m_name : ""; }
    bool IsNameEditable() const { return false; }

    gcExpressionList m_expressions {this};
    const char* m_name;
    mutable cGUID m_identity; // invalid until the event is first written
    gcCompiledList* m_pCompiled = nullptr; // owned; null until the first run
};

// Script events off for a scope (gcEvent::EnableEvents(false) at its start, true at its end),
// so that no script reacts while state is applied.
class gcEventsOff {
public:
    gcEventsOff() { gcEvent::EnableEvents(false); }
    ~gcEventsOff() { gcEvent::EnableEvents(true); }
    gcEventsOff(const gcEventsOff&) = delete;
    gcEventsOff& operator=(const gcEventsOff&) = delete;
};

extern template class cReflected<gcEvent, cBase>;
