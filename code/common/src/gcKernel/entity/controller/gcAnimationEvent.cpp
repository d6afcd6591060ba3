/*
 * Ties a script event to a moment in an animation, exposing both as properties and deriving a
 * display name from the event's script text.
 */
#include "gcKernel/entity/controller/gcAnimationEvent.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/text/cString.h"

template class cReflected<gcAnimationEvent, cBase>;

namespace {

constexpr int kTextSize = 4096; // characters of the first action's whole text

} // namespace

const cFields& gcAnimationEvent::Fields()
{
    using E = gcAnimationEvent;
    static const cFieldTable<2> s_fields("General", cBase::Properties(), {
        cField<&E::m_tTime>(cPropertyKind_Time, "Event Time", "Time during animation in seconds to apply the event.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 100.0); }),
        cField<&E::m_event>(gcPropertyKind_Event, "Event", "Script to run at the specified time."),
    });
    return s_fields;
}

void gcAnimationEvent::GetName(char* out) const
{
    // The caller's buffer must have room for kNameSize characters; a null one is ignored.
    if (out == nullptr) {
        return;
    }
    if (m_event.IsEmpty()) {
        cStrCopy(out, "<empty>", kNameSize);
        return;
    }
    // The text is built in a large local buffer first, and only the copy into out is limited to
    // kNameSize.
    char text[kTextSize] = {};
    gcText buffer(text);
    m_event.GetText(buffer);
    cStrCopy(out, text, kNameSize);
}
