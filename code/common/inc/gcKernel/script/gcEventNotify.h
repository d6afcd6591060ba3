#pragma once

// gcEventNotify: the base of the script observers (the script debugger is one), told when
// events are created, destroyed, loaded and finished, before every expression is evaluated
// and when an assertion asks for the debugger. Observers form one ring in the order they were
// made; an observer may destroy itself inside its own hook. Main thread only.

#include "cFoundation/container/cRing.h"

class gcEvent;
class gcExpression;

enum gcEventType : int {
    kEventType_Created = 0,
    kEventType_Destroyed = 1,
    kEventType_Loaded = 2,
    kEventType_Finished = 3,
    kEventType_Expression = 4,
    kEventType_DebugBreak = 5,
};

class gcEventNotify {
public:
    // Joins the end of the ring.
    gcEventNotify();
    // A copy is an observer of its own: it joins the end of the ring.
    gcEventNotify(const gcEventNotify&);
    gcEventNotify& operator=(const gcEventNotify&) { return *this; }
    // Leaves the ring.
    virtual ~gcEventNotify();

    virtual void OnEventCreated(gcEvent* event) = 0;
    virtual void OnEventDestroyed(gcEvent* event) = 0;
    virtual void OnEventLoaded(gcEvent* event) = 0;
    virtual void OnEventFinished(gcEvent* event) = 0;
    virtual void OnExpression(gcEvent* event, gcExpression* expression) = 0;
    virtual void OnDebugBreak() = 0;

    // Calls the hook of type on every observer in ring order; nothing for an unknown type.
    static void Notify(gcEventType type, gcEvent* event, gcExpression* expression);
    // Notify of kEventType_Expression, cheap while no observer exists (every list step).
    static void NotifyExpression(gcEvent* event, gcExpression* expression)
    {
        if (s_pFirstNotify != nullptr) {
            Notify(kEventType_Expression, event, expression);
        }
    }

    static gcEventNotify* s_pFirstNotify; // null while there is none

private:
    void Tell(gcEventType type, gcEvent* event, gcExpression* expression);

    gcEventNotify* m_pNext = nullptr;
    gcEventNotify* m_pPrev = nullptr;

    using cNotifyRing = cRing<gcEventNotify, &gcEventNotify::m_pNext, &gcEventNotify::m_pPrev>;
};
