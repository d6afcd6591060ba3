#pragma once

// gcAnimationEvent: a script event that runs when an animation's play time passes its time,
// one of an animation config's "Timed Events". Plain data owned by its config; the entity's
// animation-state update runs it. Main thread only.

#include "gcKernel/script/gcEvent.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cTimeValue.h"

class gcAnimationEvent : public cReflected<gcAnimationEvent, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcAnimationEvent", .friendlyName = "AnimationEvent", .id = 377};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read
    static constexpr int kNameSize = 81; // characters GetName writes at most, terminator included

    explicit gcAnimationEvent(cBase* owner) : cReflected(owner) {}
    // The time and the event's expressions and name.
    gcAnimationEvent& operator=(const gcAnimationEvent& source) = default;

    // "Event Time": the play time at which the event runs, 0 to 100 s.
    cTimeValue GetTime() const { return m_tTime; }
    void SetTime(cTimeValue time) { m_tTime = time; }
    gcEvent& GetEvent() { return m_event; }
    const gcEvent& GetEvent() const { return m_event; }

    // out (kNameSize characters): "<empty>" without actions, else the whole text of the
    // first action, cut to 80 characters.
    void GetName(char* out) const override;

    static const cFields& Fields();

private:
    cTimeValue m_tTime;
    gcEvent m_event {this, "Animation Event"};
};

extern template class cReflected<gcAnimationEvent, cBase>;
