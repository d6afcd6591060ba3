#pragma once

// eIVideoRegisterInit: a registrar of device resources that exist once per device. Each
// registered class keeps one instance for the life of the process and registers it once,
// before the device exists; eVideo walks the ring of registrars to create the resources
// with the device, release and remake them around every reinitialisation, give each a
// turn per presented frame and release them at shut-down. A registrar that goes leaves
// the ring. Main thread only.

#include "cFoundation/container/cRing.h"

class eIVideoRegisterInit {
public:
    eIVideoRegisterInit() = default;
    virtual ~eIVideoRegisterInit();
    eIVideoRegisterInit(const eIVideoRegisterInit&) = delete;
    eIVideoRegisterInit& operator=(const eIVideoRegisterInit&) = delete;

    // Creates the resources of its kind; false stops the start-up. Called again after
    // Uninitialize, on the same device, by every reinitialisation.
    virtual bool Initialize() = 0;
    virtual void Uninitialize() = 0;
    virtual const char* GetName() const = 0;
    // Per-frame work after a frame is presented.
    virtual void Flip() = 0;

protected:
    // Joins eVideo's ring: at its tail, or the library's own six in their fixed order.
    void Register();

private:
    friend class eVideo;

    // Ring links; null while not registered.
    eIVideoRegisterInit* m_pNext = nullptr;
    eIVideoRegisterInit* m_pPrev = nullptr;

    using Ring = cRing<eIVideoRegisterInit, cRingFields<&eIVideoRegisterInit::m_pNext, &eIVideoRegisterInit::m_pPrev>>;
};
