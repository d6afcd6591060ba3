/*
 * Holds an object's relationship as an embedded enumeration entry, with its stored field, its
 * editor record and its bracketed text.
 */
#include "gcKernel/script/ref/gcObjectRelationship.h"

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcObjectRelationship, cBase>;

const cFields& gcObjectRelationship::Fields()
{
    static const cFieldTable<1> s_fields("General", cBase::Properties(), {
        cField<&gcObjectRelationship::m_relationship>(),
    });
    return s_fields;
}

// The stored row in Fields carries no caption; this separate record supplies the name and kind for
// showing the same member.
cPropertyDesc gcObjectRelationship::RelationshipRecord()
{
    return cPropertyDesc::Embedded<&gcObjectRelationship::m_relationship>(gcPropertyKind_EmbeddedEnumEntryRef,
        "Relationship", "The relationship of the requested object.");
}

gcEnumEntryRef gcObjectRelationship::GetKey() const
{
    // Starts as an empty entry that GetSubObject fills from the embedded reference.
    gcEnumEntryRef key;
    m_relationship.GetSubObject(&key);
    return key;
}

void gcObjectRelationship::AppendRelationshipText(gcText& out) const
{
    out.Append("[");
    m_relationship.GetText(out, false);
    out.Append("]");
}
