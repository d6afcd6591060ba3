#pragma once

// gcEntityAnimationConfig: how one model animation plays on an entity: the animation, its
// playback flags, the four script events that run as it starts, plays, completes and is
// stopped (gcAnimationEvents) and the events that run at set play times (gcAnimationEvent).
// Owned by an animation set, an attack or a custom animation; read by the entity's
// animation-state update. Main thread only.
//
// A stand-in with what the entity's animation-state update reads: the reflected data
// classes, their properties and blocks, the sounds and the sets come with the animation
// configurations. Here the config does not own its events.

#include "gcKernel/script/gcEvent.h"

#include "eRuntime/anim/eAnimation.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

// An event that runs when the animation's play time passes its time.
class gcAnimationEvent {
public:
    gcAnimationEvent() = default;
    gcAnimationEvent(const gcAnimationEvent&) = delete;
    gcAnimationEvent& operator=(const gcAnimationEvent&) = delete;

    cTimeValue GetTime() const { return m_tTime; }
    void SetTime(cTimeValue time) { m_tTime = time; }
    gcEvent& GetEvent() { return m_event; }

private:
    cTimeValue m_tTime; // "Event Time", play time, 0 to 100 s
    gcEvent m_event {nullptr, "Animation Event"};
};

// The four playback events of a config.
class gcAnimationEvents {
public:
    gcAnimationEvents() = default;
    gcAnimationEvents(const gcAnimationEvents&) = delete;
    gcAnimationEvents& operator=(const gcAnimationEvents&) = delete;

    gcEvent& GetOnStarted() { return m_onStarted; }
    gcEvent& GetOnUpdated() { return m_onUpdated; }
    gcEvent& GetOnCompleted() { return m_onCompleted; }
    gcEvent& GetOnStopped() { return m_onStopped; }

private:
    gcEvent m_onStarted {nullptr, "OnStarted"};
    gcEvent m_onUpdated {nullptr, "OnUpdated"};
    gcEvent m_onCompleted {nullptr, "OnCompleted"};
    gcEvent m_onStopped {nullptr, "OnStopped"};
};

class gcEntityAnimationConfig {
public:
    // "Flags".
    enum gcFlags : uint32_t {
        kDisableGravity = 1,
        kDisableCollision = 2,
        kDisableBlendingOut = 4,
        kDisableBlendingIn = 8,
        kForceMeshrootMovement = 16,
        kForceMeshrootRotation = 32,
    };

    gcEntityAnimationConfig() = default;
    gcEntityAnimationConfig(const gcEntityAnimationConfig&) = delete;
    gcEntityAnimationConfig& operator=(const gcEntityAnimationConfig&) = delete;

    const cHandleT<eAnimation>& GetAnimation() const { return m_hAnimation; }
    void SetAnimation(const cHandleT<eAnimation>& animation) { m_hAnimation = animation; }
    bool GetFlag(int mask) const { return (m_nFlags & static_cast<uint32_t>(mask)) != 0; }
    void SetFlag(int mask, bool on) { m_nFlags = on ? (m_nFlags | static_cast<uint32_t>(mask)) : (m_nFlags & ~static_cast<uint32_t>(mask)); }
    // Null when the config has no playback events.
    gcAnimationEvents* GetEvents() const { return m_pEvents; }
    void SetEvents(gcAnimationEvents* events) { m_pEvents = events; }
    // "Timed Events"; elements may be null.
    const cArray<gcAnimationEvent*>& GetTimedEvents() const { return m_timedEvents; }
    cArray<gcAnimationEvent*>& GetTimedEvents() { return m_timedEvents; }

private:
    cHandleT<eAnimation> m_hAnimation;
    gcAnimationEvents* m_pEvents = nullptr; // not owned here
    uint32_t m_nFlags = 0; // gcFlags
    cArray<gcAnimationEvent*> m_timedEvents; // not owned here
};
