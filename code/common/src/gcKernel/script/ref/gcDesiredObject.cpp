/*
 * Gives scripted references their shared relationship field and a common way to print themselves.
 */
#include "gcKernel/script/ref/gcDesiredObject.h"

#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDesiredObject, cBase>;

const cFields& gcDesiredObject::Fields()
{
    static const cFieldTable<1> s_fields("General", cBase::Properties(), {
        cField<&gcDesiredObject::m_Relationship>(),
    });
    return s_fields;
}

void gcDesiredObject::GetName(gcText& out) const
{
    // Wraps whatever the derived class prints, giving for example "Type( <Initiator> )".
    out.AppendF("%s( ", GetDesiredType()->GetFriendlyName());
    GetText(out);
    out.Append(" )");
}

void gcDesiredObject::SetRelationship(gcObjectRelationship* relationship)
{
    gcTakeOperand(m_Relationship, relationship);
}
