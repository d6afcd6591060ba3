/*
 * Exposes a per-entity timer, picked by an enumeration entry, as a number of seconds. Evaluate and
 * Set resolve the entity and unpack the entry in the same way, converting to and from seconds at
 * the boundary. A missing entity reads as 0.
 */
#include "gcKernel/value/gcValEntityTimeSince.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValEntityTimeSince, gcLValue>;

const cFields& gcValEntityTimeSince::Fields()
{
    static const cFieldTable<2> s_fields("General", gcLValue::Properties(), {
        cField<&gcValEntityTimeSince::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
        cField<&gcValEntityTimeSince::m_TimeSince>(gcPropertyKind_EmbeddedEnumEntryRef, "TimeSince", ""),
    });
    return s_fields;
}

float gcValEntityTimeSince::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr) {
        return 0.0f;
    }
    gcEnumEntryRef timer;
    m_TimeSince.GetSubObject(&timer);
    return entity->GetTimeSince(timer).GetSeconds();
}

void gcValEntityTimeSince::Set(float seconds)
{
    gcEntity* const entity = m_Entity.Get(true);
    // Only a locally controlled entity is written; for others the assignment is dropped without a
    // sign, though Evaluate makes no such check.
    if (entity == nullptr || !entity->IsLocallyControlled()) {
        return;
    }
    gcEnumEntryRef timer;
    m_TimeSince.GetSubObject(&timer);
    entity->SetTimeSince(timer, cTimeValue::FromSeconds(seconds));
}

void gcValEntityTimeSince::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.Append(".TimeSince[");
    m_TimeSince.GetText(out, false);
    out.Append("]");
}
