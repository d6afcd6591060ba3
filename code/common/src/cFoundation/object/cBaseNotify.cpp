#include "cFoundation/object/cBaseNotify.h"

#include "cFoundation/object/cObject.h"

cBaseNotify* cBaseNotify::s_pFirstNotify = nullptr;

cBaseNotify::cBaseNotify()
{
    Ring::Append(s_pFirstNotify, this);
}

cBaseNotify::~cBaseNotify()
{
    Ring::Remove(s_pFirstNotify, this);
}

void cBaseNotify::Deliver(cEventType type, cBase* object)
{
    if (type == kObjectCreated) {
        // Only cObject's constructor sends this event, for itself.
        OnObjectCreated(static_cast<cObject*>(object));
    } else {
        OnBaseDeleted(object);
    }
}

void cBaseNotify::Notify(cEventType type, cBase* object)
{
    if (type != kObjectCreated && type != kBaseDeleted) {
        return;
    }
    cBaseNotify* observer = s_pFirstNotify;
    while (observer != nullptr) {
        // Taken before the call, which may destroy the observer.
        cBaseNotify* const next = observer->m_pNext;
        const bool wasHead = observer == s_pFirstNotify;
        const bool wasAlone = next == observer;
        if (observer->Watches(object)) {
            observer->Deliver(type, object);
        }
        if (s_pFirstNotify == nullptr) {
            return;
        }
        // Reaching the head again ends the walk, except when the head has just destroyed
        // itself: its successor is then the new head and has not been told yet.
        const bool headLeft = wasHead && !wasAlone && s_pFirstNotify == next;
        if (next == s_pFirstNotify && !headLeft) {
            return;
        }
        observer = next;
    }
}
