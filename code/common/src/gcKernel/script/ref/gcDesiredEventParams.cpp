/*
 * Replaces parts of an event's parameters with values from scripted references: participants,
 * enumeration parameters and a string. The two lists keep a fixed number of slots, where a null
 * slot means that the event's own value stays. Get resolves the filled slots and writes them into
 * the caller's parameters and stack data, and GetText lists the same slots as text. The
 * constructor and OnRead both size the lists, so either way of creating the object gives the full
 * set of slots.
 */
#include "gcKernel/script/ref/gcDesiredEventParams.h"

#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/value/gcStringValue.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDesiredEventParams, cBase>;

gcDesiredEventParams::gcDesiredEventParams(cBase* owner) : cReflected(owner)
{
    // A new object gets its empty slots the same way as one that was read; OnRead ignores the
    // version.
    OnRead(kVersion);
}

const cFields& gcDesiredEventParams::Fields()
{
    // The participant and enumeration lists are edited through the bounds-checked setters, and
    // their slots take their labels from the enums given here. The string is present from version
    // 2 on.
    static const cFieldTable<3> s_fields("General", cBase::Properties(), {
        cField<&gcDesiredEventParams::m_Participants>(
            cPropertyDesc::ListAccessors<&gcDesiredEventParams::SetParticipant, &gcDesiredEventParams::GetParticipant,
                                         &gcDesiredEventParams::GetNumParticipants>(cPropertyKind_SubObject,
                "Participants",
                "Participant Swizzling. Allows you to pass each participant through as another, or other as specific "
                "objects. Note: Initiator is ignored for StateMachine related actions.",
                kNumParticipants)
                .Accepts(gcDesiredObject::Type(), 1)
                .Enum(cGetEnum(gcEventParams::kInitiator))),
        cField<&gcDesiredEventParams::m_Enumerations>(
            cPropertyDesc::ListAccessors<&gcDesiredEventParams::SetEnumeration, &gcDesiredEventParams::GetEnumeration,
                                         &gcDesiredEventParams::GetNumEnumerations>(cPropertyKind_SubObject,
                "Enumeration", "Enumeration parameter", kNumEnumerations)
                .Accepts(gcDesiredEnumerationEntry::Type(), 1)
                .Enum(cGetEnum(gcEventStackData::kEnumParam1)))
            .ReadBy<&gcDesiredEventParams::ReadEnumerations>(),
        cField<&gcDesiredEventParams::m_String>(cPropertyKind_ObjectRelationship, "String", "String parameter")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcStringValue::Type(), 1); })
            .Since(2),
    });
    return s_fields;
}

bool gcDesiredEventParams::ReadEnumerations(cBaseArrayT<gcDesiredEnumerationEntry>& enumerations, cReadBlock& block)
{
    // Blocks before version 3 hold a single entry where later ones hold a list, so that entry is
    // read on its own and becomes slot 0.
    if (block.GetVersion() >= 3) {
        return enumerations.Read(block);
    }
    // The new entry comes from the same pool as the object that holds the list.
    cMemPool* const pool = cMemPool::GetPoolFromPtr(&enumerations);
    gcDesiredEnumerationEntry* const entry = gcDesiredEnumerationEntry::New(pool, enumerations.GetOwner());
    if (entry == nullptr) {
        return false;
    }
    enumerations.SetSize(kNumEnumerations);
    // The entry is placed in the list before it is read, so it already has its holder if the read
    // fails.
    enumerations.Set(0, entry);
    return entry->Read(block.GetFile(), pool);
}

bool gcDesiredEventParams::OnRead(unsigned int /*version*/)
{
    // The stored lists may have had another length. Restoring the fixed size keeps each slot
    // number below the two limits valid.
    m_Participants.SetSize(kNumParticipants);
    m_Enumerations.SetSize(kNumEnumerations);
    return true;
}

void gcDesiredEventParams::SetParticipant(int number, gcDesiredObject* reference)
{
    // Numbers outside the slots are ignored without an error.
    if (number >= 0 && number < kNumParticipants) {
        m_Participants.Set(number, reference);
    }
}

void gcDesiredEventParams::SetEnumeration(int number, gcDesiredEnumerationEntry* reference)
{
    if (number >= 0 && number < kNumEnumerations) {
        m_Enumerations.Set(number, reference);
    }
}

void gcDesiredEventParams::SetString(gcStringValue* value)
{
    gcTakeOperand(m_String, value);
}

gcDesiredObject* gcDesiredEventParams::GetParticipant(int number) const
{
    return const_cast<gcDesiredObject*>(m_Participants.Get(number));
}

gcDesiredEnumerationEntry* gcDesiredEventParams::GetEnumeration(int number) const
{
    return const_cast<gcDesiredEnumerationEntry*>(m_Enumerations.Get(number));
}

void gcDesiredEventParams::Get(gcEventParams* params, gcEventStackData* data, char16_t* text, int size) const
{
    for (int i = 0; i < kNumParticipants; ++i) {
        if (const gcDesiredObject* const reference = m_Participants.Get(i)) {
            // A slot with a reference overwrites the participant even when it resolves to null; an
            // unfilled slot leaves it alone.
            params->SetParticipant(i, reference->GetObjectA(false));
        }
    }
    // Callers without stack data may pass null, which skips just the enumeration parameters.
    for (int j = 0; j < kNumEnumerations && data != nullptr; ++j) {
        if (const gcDesiredEnumerationEntry* const entry = m_Enumerations.Get(j)) {
            entry->GetSubObject(&data->enumParams[j]);
        }
    }
    // The string needs a buffer from the caller. Without a usable one the parameters keep the text
    // they already had.
    if (const gcStringValue* const string = m_String.Get(); string != nullptr && text != nullptr && size > 0) {
        string->Get(text, size);
        params->text = text;
    }
}

bool gcDesiredEventParams::GetText(gcText& out, bool continued) const
{
    // Counting starts at 1 when the caller has already written something, so the first item here
    // gets a comma. The result is then true even if nothing is added.
    int items = continued ? 1 : 0;
    const cEnum* const names = cGetEnum(gcEventParams::kInitiator);
    for (int i = 0; i < kNumParticipants; ++i) {
        if (const gcDesiredObject* const reference = m_Participants.Get(i)) {
            // The slot number doubles as the enum value of the participant, so slot 0 is labelled
            // as the initiator.
            out.Append(items++ > 0 ? ", " : "").Append(names->GetEntryName(i)).Append("=");
            reference->GetText(out);
        }
    }
    for (int j = 0; j < kNumEnumerations; ++j) {
        const gcDesiredEnumerationEntry* const entry = m_Enumerations.Get(j);
        // GetTextEx writes its own separator and returns false for an entry that has nothing to
        // show, which must not be counted.
        if (entry != nullptr && entry->GetTextEx(out, items > 0, true)) {
            ++items;
        }
    }
    if (const gcStringValue* const string = m_String.Get()) {
        out.Append(items++ > 0 ? ", " : "").Append("String=");
        string->GetName(out);
    }
    return items > 0;
}
