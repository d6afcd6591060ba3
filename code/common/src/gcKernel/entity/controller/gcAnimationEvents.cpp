#include "gcKernel/entity/controller/gcAnimationEvents.h"

template class cReflected<gcAnimationEvents, cBase>;

const gcFields& gcAnimationEvents::Fields()
{
    using E = gcAnimationEvents;
    static const gcFieldTable<4> s_fields("Events", cBase::Properties(), {
        gcField<&E::m_onStarted>(gcPropertyKind_Event, "OnStarted", "Called when the animation playback begins."),
        gcField<&E::m_onUpdated>(gcPropertyKind_Event, "OnUpdated", "Called during animation playback."),
        gcField<&E::m_onCompleted>(gcPropertyKind_Event, "OnCompleted", "Called when the animation playback completes."),
        gcField<&E::m_onStopped>(gcPropertyKind_Event, "OnStopped",
            "Called when the animation playback ends or is interrupted."),
    });
    return s_fields;
}

bool gcAnimationEvents::IsEmpty() const
{
    return m_onStarted.IsEmpty() && m_onUpdated.IsEmpty() && m_onCompleted.IsEmpty() && m_onStopped.IsEmpty();
}
