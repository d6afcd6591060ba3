/*
 * Looks among the entities attached to another for the first that passes the inherited filters and
 * stores it in the event slot m_AssignTo. Evaluate runs the base class's Search, which calls
 * VisitMatch on the collected entities in walk order; VisitMatch returns true to go on and false
 * to stop.
 */
#include "gcKernel/action/gcDoEntityFindAttached.h"

#include "gcKernel/action/gcIterationFrame.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoEntityFindAttached, gcDoEntityFindAttachedBase>;

const cFields& gcDoEntityFindAttached::Fields()
{
    static const cFieldTable<1> s_fields("General", gcDoEntityFindAttachedBase::Properties(), {
        cField<&gcDoEntityFindAttached::m_AssignTo>(cPropertyKind_Enum, "Assign To",
            "The event object to assign the find result to."),
    });
    return s_fields;
}

bool gcDoEntityFindAttached::VisitMatch(gcIterationFrame& frame, gcEntity& entity, const gcEntity& start) const
{
    // The walk begins at the named sibling itself, so it is passed over here and the next match is
    // taken.
    if (GetStartFrom() == kSpecificSibling && &entity == &start) {
        return true;
    }
    if (HasSlot()) {
        frame.GetData().tempObjects[m_AssignTo] = &entity;
    }
    return false;
}

float gcDoEntityFindAttached::Evaluate() const
{
    gcEventStackData* const data = gcEvent::GetCurStackData();
    if (data == nullptr) {
        return 0.0f;
    }
    // Cleared first, so a search without a match does not leave an older object in the slot.
    if (HasSlot()) {
        data->tempObjects[m_AssignTo] = nullptr;
    }
    {
        gcIterationFrame frame(*data);
        Search(frame);
    }
    return HasSlot() && data->tempObjects[m_AssignTo] != nullptr ? 0.0f : 1.0f;
}

void gcDoEntityFindAttached::GetText(gcText& out) const
{
    out.AppendEnum(m_AssignTo).Append(" = ");
    AppendSearchText(out, "FindAttachedEntity", GetStartFrom() == kSpecificSibling);
}
