/*
 * Script action that runs its body once for each object that the chosen object is related to
 * through a relationship set. Evaluate fetches the related objects into a local array and lets a
 * gcIterationFrame, built on the current event's stack data, visit them in turn. The frame also
 * supplies the action's result.
 */
#include "gcKernel/action/gcDoObjectForEachRelationship.h"

#include "gcKernel/action/gcIterationFrame.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoObjectForEachRelationship, gcAction>;

const cFields& gcDoObjectForEachRelationship::Fields()
{
    using T = gcDoObjectForEachRelationship;
    static const cFieldTable<3> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Object>(cPropertyKind_ObjectRelationship, "Object", ""),
        cField<&T::m_RelationshipSet>(gcPropertyKind_EmbeddedEnumEntryRef, "Relationship Set", "")
            .ReadBy<&T::ReadRelationshipSet>(),
        cField<&T::m_Body>(),
    });
    return s_fields;
}

bool gcDoObjectForEachRelationship::ReadRelationshipSet(gcDesiredEnumerationEntry& set, cReadBlock& block)
{
    // Older blocks hold a bare enumeration handle. It is wrapped as an entry reference with an
    // empty entry, so the rest of the class sees one form.
    if (block.GetVersion() >= 2) {
        return set.Read(block.GetFile(), cMemPool::GetPoolFromPtr(&set));
    }
    cHandleT<gcEnumeration> enumeration;
    const bool read = enumeration.Read(block);
    set.Empty();
    set.SetHelper(gcDesiredEnumerationEntryHelper(gcEnumEntryRef(enumeration, {})));
    return read;
}

void gcDoObjectForEachRelationship::SetObject(gcDesiredObject* object)
{
    gcTakeOperand(m_Object, object);
}

float gcDoObjectForEachRelationship::Evaluate() const
{
    gcEventStackData* const data = gcEvent::GetCurStackData();
    if (data == nullptr || m_Object.Get() == nullptr) {
        return 0.0f;
    }
    gcEnumEntryRef set;
    m_RelationshipSet.GetSubObject(&set);
    // The array size and the limit passed below must stay the same constant.
    cObject* related[kMaxRelated];
    const int count = m_Object->GetRelationships(set.handle, kMaxRelated, related);
    gcIterationFrame frame(*data);
    // The body is empty because Visit does the work inside the condition; a false return ends the
    // loop before the remaining objects.
    for (int i = 0; i < count && frame.Visit(related[i], m_Body); ++i) {
    }
    return frame.GetResult();
}

void gcDoObjectForEachRelationship::GetText(gcText& out) const
{
    out.Append("ForEachRelationship( ");
    if (m_Object.Get() != nullptr) {
        m_Object->GetName(out);
    } else {
        out.Append("<none>");
    }
    out.Append(", ").AppendReference(m_RelationshipSet.GetHelper().GetExplicit().handle).Append(" )");
}
