/*
 * Groups the script events for the start, update, completion and stop of an animation's playback,
 * and exposes them as properties. It only holds them; running them is up to the owner.
 */
#include "gcKernel/entity/controller/gcAnimationEvents.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcAnimationEvents, cBase>;

const cFields& gcAnimationEvents::Fields()
{
    using E = gcAnimationEvents;
    static const cFieldTable<4> s_fields("Events", cBase::Properties(), {
        cField<&E::m_onStarted>(gcPropertyKind_Event, "OnStarted", "Called when the animation playback begins."),
        cField<&E::m_onUpdated>(gcPropertyKind_Event, "OnUpdated", "Called during animation playback."),
        cField<&E::m_onCompleted>(gcPropertyKind_Event, "OnCompleted", "Called when the animation playback completes."),
        cField<&E::m_onStopped>(gcPropertyKind_Event, "OnStopped",
            "Called when the animation playback ends or is interrupted."),
    });
    return s_fields;
}

bool gcAnimationEvents::IsEmpty() const
{
    // One filled event is enough to make the set non-empty. An event added to the table must be
    // added here too.
    return m_onStarted.IsEmpty() && m_onUpdated.IsEmpty() && m_onCompleted.IsEmpty() && m_onStopped.IsEmpty();
}
