/*
 * Tells whether an entity has the time-since set that an enumeration entry refers to, giving 0
 * when the entity can't be resolved.
 */
#include "gcKernel/value/gcValEntityHasTimeSince.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValEntityHasTimeSince, gcValue>;

const cFields& gcValEntityHasTimeSince::Fields()
{
    static const cFieldTable<2> s_fields("General", gcValue::Properties(), {
        cField<&gcValEntityHasTimeSince::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
        cField<&gcValEntityHasTimeSince::m_TimeSince>(gcPropertyKind_EmbeddedEnumEntryRef, "TimeSince", ""),
    });
    return s_fields;
}

float gcValEntityHasTimeSince::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr) {
        return 0.0f;
    }
    gcEnumEntryRef timeSince;
    m_TimeSince.GetSubObject(&timeSince);
    // Only the reference's handle is passed on, so two entries with the same handle and different
    // sub-entries give the same answer.
    return Truth(entity->HasTimeSinceSet(timeSince.handle));
}

void gcValEntityHasTimeSince::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.Append(".HasTimeSince[");
    m_TimeSince.GetText(out, true);
    out.Append("]");
}
