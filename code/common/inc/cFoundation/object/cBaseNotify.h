#pragma once

// cBaseNotify: an observer of object creation and deletion. Every live observer is on one
// ring; Notify tells each enabled one whose target is null (all objects) or the object
// itself. Main thread only: the ring takes no lock. An observer may destroy itself inside
// its callback; it must not destroy other observers there.

#include "cFoundation/container/cRing.h"

class cBase;
class cObject;

class cBaseNotify {
public:
    enum cEventType : int {
        kObjectCreated = 0, // delivered to OnObjectCreated
        kBaseDeleted = 1, // delivered to OnBaseDeleted
    };

    // Enabled, watching all objects; joins the end of the ring.
    cBaseNotify();
    // Leaves the ring.
    virtual ~cBaseNotify();
    // A copy would share the original's ring links; observers are never copied.
    cBaseNotify(const cBaseNotify&) = delete;
    cBaseNotify& operator=(const cBaseNotify&) = delete;

    virtual void OnObjectCreated(cObject* /*object*/) {}
    virtual void OnBaseDeleted(cBase* /*object*/) {}

    // Sent with kObjectCreated by the constructor of cObject (factories included; object is
    // then a cObject), with kBaseDeleted by ~cBase. Any other type tells no one.
    static void Notify(cEventType type, cBase* object);

    // The one object watched, or null for all.
    cBase* GetTarget() const { return m_pTarget; }
    void SetTarget(cBase* target) { m_pTarget = target; }
    // A disabled observer stays on the ring and is passed over.
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }

private:
    bool Watches(const cBase* object) const { return m_bEnabled && (m_pTarget == nullptr || m_pTarget == object); }
    void Deliver(cEventType type, cBase* object);

    cBase* m_pTarget = nullptr;
    bool m_bEnabled = true;
    cBaseNotify* m_pPrev = nullptr; // ring of every live observer
    cBaseNotify* m_pNext = nullptr;

    static cBaseNotify* s_pFirstNotify; // head of the ring, null when empty

    using Ring = cRing<cBaseNotify, cRingFields<&cBaseNotify::m_pNext, &cBaseNotify::m_pPrev>>;
};
