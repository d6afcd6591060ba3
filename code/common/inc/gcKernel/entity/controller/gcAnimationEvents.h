#pragma once

// gcAnimationEvents: the four script events of an animation config that run as its
// animation starts, on each update while it plays, when it completes and when it is
// stopped. Plain data owned by its config; the entity's animation-state update runs them.
// Main thread only.

#include "gcKernel/script/gcEvent.h"

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cReflected.h"

class gcAnimationEvents : public cReflected<gcAnimationEvents, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcAnimationEvents", .friendlyName = "Animation Events", .id = 419};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    explicit gcAnimationEvents(cBase* owner) : cReflected(owner) {}
    gcAnimationEvents& operator=(const gcAnimationEvents& source) = default;

    gcEvent& GetOnStarted() { return m_onStarted; }
    gcEvent& GetOnUpdated() { return m_onUpdated; }
    gcEvent& GetOnCompleted() { return m_onCompleted; }
    gcEvent& GetOnStopped() { return m_onStopped; }

    // True when none of the four events has an action.
    bool IsEmpty() const;

    static const cFields& Fields();

private:
    gcEvent m_onStarted {this, "OnStarted"};
    gcEvent m_onUpdated {this, "OnUpdated"};
    gcEvent m_onCompleted {this, "OnCompleted"};
    gcEvent m_onStopped {this, "OnStopped"};
};

extern template class cReflected<gcAnimationEvents, cBase>;
