/*
 * Script action that picks one object reference from a list by a computed index and stores what it
 * resolves to in a temporary slot of the current event. It returns 0, leaving the slot as it was,
 * when no event is running or the index is out of range.
 */
#include "gcKernel/action/gcDoSetEventObjectArray.h"

#include "gcKernel/action/gcDoSetEventObject.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoSetEventObjectArray, gcAction>;

const cFields& gcDoSetEventObjectArray::Fields()
{
    using T = gcDoSetEventObjectArray;
    // The member pointer is a constant so that it can serve as template argument to the field and
    // its three list accessors.
    constexpr auto M = &T::m_Objects;
    static const cFieldTable<3> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Destination>(cPropertyKind_Enum, "Destination", "").StoredAt(0),
        cField<&T::m_Index>(cPropertyKind_OwnedValue, "Index", "").StoredAt(2),
        cField<M>(cPropertyDesc::ListAccessors<&T::SetOwned<M>, &T::GetOwned<M>, &T::GetOwnedCount<M>>(
                      cPropertyKind_SubObject, "Object", "", kMaxObjects)
                      .Accepts(gcDesiredObject::Type(), 1))
            .StoredAt(1),
    });
    return s_fields;
}

bool gcDoSetEventObjectArray::OnRead(unsigned int /*version*/)
{
    return gcDoSetEventObject::IsTempObjectSlot(m_Destination, kTypeInfo.name);
}

float gcDoSetEventObjectArray::Evaluate() const
{
    gcEventStackData* const data = gcEvent::GetCurStackData();
    if (data == nullptr) {
        return 0.0f;
    }
    const float index = m_Index.Evaluate();
    // Written as a negation so that NaN, which fails both comparisons, is refused before the cast
    // to int. With 3 objects, -0.5 selects entry 0, 2.9 selects entry 2, and 3 is refused.
    if (!(index > -1.0f && index < static_cast<float>(m_Objects.GetSize()))) {
        return 0.0f;
    }
    const gcDesiredObject* const object = m_Objects.Get(static_cast<int>(index));
    data->tempObjects[m_Destination] = object != nullptr ? object->GetObjectA(false) : nullptr;
    return 1.0f;
}

void gcDoSetEventObjectArray::GetText(gcText& out) const
{
    out.AppendEnum(m_Destination).Append(" = ObjectArray[");
    m_Index.GetText(out);
    out.Append("]");
}
