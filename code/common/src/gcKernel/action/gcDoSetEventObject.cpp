/*
 * Script action that stores an object in one of the current event's temporary slots. The slot
 * number is checked on load, the reference is resolved on each Evaluate, and the result is 0 when
 * no event is running. The slot check and the object text are static helpers that need no
 * instance.
 */
#include "gcKernel/action/gcDoSetEventObject.h"

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

template class cReflected<gcDoSetEventObject, gcAction>;

const cFields& gcDoSetEventObject::Fields()
{
    using T = gcDoSetEventObject;
    static const cFieldTable<2> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Destination>(cPropertyKind_Enum, "Destination", ""),
        cField<&T::m_Object>(cPropertyKind_ObjectRelationship, "Object", ""),
    });
    return s_fields;
}

// The array action uses this check as well, so reader tells the log which action had the bad slot.
bool gcDoSetEventObject::IsTempObjectSlot(int slot, const char* reader)
{
    if (slot < 0 || slot >= gcEventStackData::kNumTempObjects) {
        cLogError_("%s: temporary object %d is not one of the event's", reader, slot);
        return false;
    }
    return true;
}

bool gcDoSetEventObject::OnRead(unsigned int /*version*/)
{
    return IsTempObjectSlot(m_Destination, kTypeInfo.name);
}

void gcDoSetEventObject::SetObject(gcDesiredObject* object)
{
    gcTakeOperand(m_Object, object);
}

float gcDoSetEventObject::Evaluate() const
{
    gcEventStackData* const data = gcEvent::GetCurStackData();
    if (data == nullptr) {
        return 0.0f;
    }
    // An empty reference overwrites the slot with null instead of leaving the previous object
    // there.
    data->tempObjects[m_Destination] = m_Object.Get() != nullptr ? m_Object->GetObjectA(false) : nullptr;
    return 1.0f;
}

void gcDoSetEventObject::AppendObjectText(const gcDesiredObject* object, gcText& out)
{
    if (object == nullptr) {
        out.Append("<empty>");
        return;
    }
    // The type's friendly name goes in front, giving text of the form "Type( object )".
    out.Append(object->GetDesiredType()->GetFriendlyName()).Append("( ");
    object->GetText(out);
    out.Append(" )");
}

void gcDoSetEventObject::GetText(gcText& out) const
{
    out.AppendEnum(m_Destination).Append(" = ");
    AppendObjectText(m_Object.Get(), out);
}
