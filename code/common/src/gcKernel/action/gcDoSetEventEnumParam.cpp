/*
 * Script action that writes an enumeration entry into one of the current event's parameter slots.
 * OnRead checks the slot number when the action is loaded, and Evaluate later uses it directly.
 * Outside an event Evaluate writes nothing and still returns 1.
 */
#include "gcKernel/action/gcDoSetEventEnumParam.h"

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

template class cReflected<gcDoSetEventEnumParam, gcAction>;

const cFields& gcDoSetEventEnumParam::Fields()
{
    using T = gcDoSetEventEnumParam;
    static const cFieldTable<2> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Param>(cPropertyKind_Enum, "Param", "").Since(kParamSince).StoredAt(1),
        cField<&T::m_Entry>(gcPropertyKind_EmbeddedEnumEntryRef, "Enumeration Entry", "").StoredAt(0),
    });
    return s_fields;
}

bool gcDoSetEventEnumParam::OnRead(unsigned int /*version*/)
{
    // Evaluate indexes enumParams without a check of its own, so a number outside 0 to
    // kNumEnumParams - 1 must make the load fail here.
    if (m_Param < 0 || m_Param >= gcEventStackData::kNumEnumParams) {
        cLogError_("%s: enumeration parameter %d is not one of the event's", kTypeInfo.name, static_cast<int>(m_Param));
        return false;
    }
    return true;
}

float gcDoSetEventEnumParam::Evaluate() const
{
    if (gcEventStackData* const data = gcEvent::GetCurStackData()) {
        gcEnumEntryRef entry;
        m_Entry.GetSubObject(&entry);
        data->enumParams[m_Param] = entry;
    }
    return 1.0f;
}

void gcDoSetEventEnumParam::GetText(gcText& out) const
{
    out.AppendEnum(m_Param).Append(" = ");
    m_Entry.GetText(out, false);
}
