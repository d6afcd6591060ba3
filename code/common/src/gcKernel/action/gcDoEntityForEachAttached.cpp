/*
 * Runs m_Body for the attached entities that the inherited search finds. Evaluate passes a frame
 * to Search, which calls VisitMatch per match, and then returns the frame's result. Without event
 * data the result is 0.
 */
#include "gcKernel/action/gcDoEntityForEachAttached.h"

#include "gcKernel/action/gcIterationFrame.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoEntityForEachAttached, gcDoEntityFindAttachedBase>;

const cFields& gcDoEntityForEachAttached::Fields()
{
    static const cFieldTable<1> s_fields("General", gcDoEntityFindAttachedBase::Properties(), {
        cField<&gcDoEntityForEachAttached::m_Body>(),
    });
    return s_fields;
}

bool gcDoEntityForEachAttached::VisitMatch(gcIterationFrame& frame, gcEntity& entity, const gcEntity& /*start*/) const
{
    // A false from the frame goes back to Search and ends the loop. The start is not skipped, so
    // looping from a specific sibling includes that sibling.
    return frame.Visit(&entity, m_Body);
}

float gcDoEntityForEachAttached::Evaluate() const
{
    gcEventStackData* const data = gcEvent::GetCurStackData();
    if (data == nullptr) {
        return 0.0f;
    }
    gcIterationFrame frame(*data);
    Search(frame);
    return frame.GetResult();
}

void gcDoEntityForEachAttached::GetText(gcText& out) const
{
    AppendSearchText(out, "ForEachAttachedEntity", true);
}
