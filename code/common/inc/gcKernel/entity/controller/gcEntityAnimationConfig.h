#pragma once

// gcEntityAnimationConfig: how one model animation plays on an entity: the animation, its
// playback flags, the four script events that run as it starts, plays, completes and is
// stopped (gcAnimationEvents) and the events that run at set play times (gcAnimationEvent),
// with the sounds listed for its start. Plain data owned by an animation config set, an
// attack or a custom animation; read by the controllers and the entity's animation-state
// update. Main thread only.

#include "gcKernel/entity/controller/gcAnimationEvent.h"
#include "gcKernel/entity/controller/gcAnimationEvents.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/sound/eSoundData.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cReflected.h"

#include <cstdint>

class cEnum;

class gcEntityAnimationConfig : public cReflected<gcEntityAnimationConfig, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntityAnimationConfig",
        .friendlyName = "Entity Animation Config", .id = 176};
    static constexpr unsigned int kVersion = 5; // of the stored block, the only one read
    static constexpr int kTimedEventNameSize = 32; // characters GetTimedEventName appends at most

    // "Flags".
    enum gcFlags : uint32_t {
        kDisableGravity = 1,
        kDisableCollision = 2,
        kDisableBlendingOut = 4,
        kDisableBlendingIn = 8,
        kForceMeshrootMovement = 16,
        kForceMeshrootRotation = 32,
    };

    using Sounds = cArray<cHandleT<eSoundData>>;

    explicit gcEntityAnimationConfig(cBase* owner) : cReflected(owner) {}
    // Every field; the events, the sound channel and the timed events as copies of the source's.
    gcEntityAnimationConfig& operator=(const gcEntityAnimationConfig& source) = default;

    const cHandleT<eAnimation>& GetAnimation() const { return m_hAnimation; }
    void SetAnimation(const cHandleT<eAnimation>& animation) { m_hAnimation = animation; }
    // True when any bit of mask (gcFlags) is set.
    bool GetFlag(int mask) const { return (m_nFlags & static_cast<uint32_t>(mask)) != 0; }
    void SetFlag(int mask, bool on);
    // Null when the config has no playback events.
    gcAnimationEvents* GetEvents() const { return m_pEvents.Get(); }
    // Owns events (null: none) from now on, deleting the events held before.
    void SetEvents(gcAnimationEvents* events) { m_pEvents = events; }
    // "Timed Events"; elements may be null.
    const cBaseArrayT<gcAnimationEvent>& GetTimedEvents() const { return m_timedEvents; }
    cBaseArrayT<gcAnimationEvent>& GetTimedEvents() { return m_timedEvents; }
    // Timed event index to run (runs change no data); null outside the array or for a null element.
    gcAnimationEvent* GetTimedEvent(int index) const
    {
        return index >= 0 && index < m_timedEvents.GetSize() ? const_cast<gcAnimationEvent*>(m_timedEvents.Get(index))
                                                              : nullptr;
    }
    // "Sounds" and "Sound Channel": stored and copied, played by no step of the controllers.
    const Sounds& GetSounds() const { return m_sounds; }
    Sounds& GetSounds() { return m_sounds; }
    gcDesiredValue& GetSoundChannel() { return m_soundChannel; }
    const gcDesiredValue& GetSoundChannel() const { return m_soundChannel; }

    // out (cName::kTextSize characters): the animation's name, "<none>" when the handle does
    // not resolve. GetText writes the same.
    void GetName(char* out) const override;
    void GetText(char* out) const { GetName(out); }
    // Appends to out: "<none>" for a null or missing timed event index, else
    // "Time: 1.50s" with the event's time in seconds.
    void GetTimedEventName(int index, char* out) const;

    static const cFields& Fields();

private:
    // The events object, or the null object when it holds no action: such events are not saved.
    static void WriteEvents(const cBasePtrT<gcAnimationEvents>& events, cWriteBlock& block);

    cHandleT<eAnimation> m_hAnimation;
    Sounds m_sounds;
    gcDesiredValue m_soundChannel {this};
    cBasePtrT<gcAnimationEvents> m_pEvents {this};
    uint32_t m_nFlags = 0; // gcFlags
    cBaseArrayT<gcAnimationEvent> m_timedEvents {this};
};

// The table "Flags".
const cEnum* cGetEnum(gcEntityAnimationConfig::gcFlags);

extern template class cReflected<gcEntityAnimationConfig, cBase>;
