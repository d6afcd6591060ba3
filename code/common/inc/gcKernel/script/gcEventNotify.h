#pragma once

// gcEventNotify: the base of the script observers (the script debugger, the event finder):
// told when an event is constructed, deleted or read anew, when a frame naming an event is
// popped, before every expression a list evaluates, and when an assertion asks for a debug
// break. Observers form one ring in the order they were constructed; an observer may destroy
// itself inside its own notification. Made and destroyed on the main thread; the life-cycle
// notifications also come from the loader thread.

#include "cFoundation/container/cRing.h"

class gcEvent;
class gcExpression;

class gcEventNotify {
public:
    enum gcEventType : int {
        Created = 0,
        Deleted = 1,
        Changed = 2,
        Finished = 3,
        Expression = 4,
        DebugBreak = 5,
    };

    // Joins the end of the ring.
    gcEventNotify();
    gcEventNotify(const gcEventNotify&) = delete;
    gcEventNotify& operator=(const gcEventNotify&) = delete;
    // Leaves the ring.
    virtual ~gcEventNotify();

    // Each hook does nothing unless the observer overrides it.
    virtual void OnEventCreated(gcEvent* /*event*/) {}
    virtual void OnEventDeleted(gcEvent* /*event*/) {}
    virtual void OnEventChanged(gcEvent* /*event*/) {}
    virtual void OnEventFinished(gcEvent* /*event*/) {}
    virtual void OnExpression(gcEvent* /*event*/, gcExpression* /*expression*/) {}
    virtual void OnDebugBreak() {}

    // Calls the hook of type on every observer in ring order; nobody for an unknown type.
    static void Notify(gcEventType type, gcEvent* event, gcExpression* expression);
    // Notify of Expression, cheap while no observer exists (every step of every list).
    static void NotifyExpression(gcEvent* event, gcExpression* expression)
    {
        if (s_pFirstNotify != nullptr) {
            Notify(Expression, event, expression);
        }
    }

    static gcEventNotify* s_pFirstNotify; // null while there is none

private:
    void Tell(gcEventType type, gcEvent* event, gcExpression* expression);

    gcEventNotify* m_pNext = nullptr;
    gcEventNotify* m_pPrev = nullptr;

    using cNotifyRing = cRing<gcEventNotify, cRingFields<&gcEventNotify::m_pNext, &gcEventNotify::m_pPrev>>;
};
