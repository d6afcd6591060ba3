/*
 * Owns a list of strings and hands out references that pair the table with a string's sub handle.
 * The handle carries the slot index, so lookups go straight to the slot, and IsValid then compares
 * the stored handle to detect a string that has since been replaced. Strings placed without a
 * handle get one in OnStringChanged.
 */
#include "gcKernel/script/data/gcStringTable.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"

#include <cstdint>

template class cReflected<gcStringTable, cObject>;

gcStringTable::gcStringTable(cBase* owner) : cReflected(owner)
{
    ForceLanguageSpecific(true);
}

const cFields& gcStringTable::Fields()
{
    static const cFieldTable<2> s_fields("General", cNamed::Properties(), {
        cField<&gcStringTable::m_Strings>(
            cPropertyDesc::ListAccessors<&gcStringTable::SetString, &gcStringTable::GetString,
                                         &gcStringTable::GetNumStrings>(cPropertyKind_SubObject, "Strings", "",
                                                                        kMaxEditedStrings)
                .Accepts(gcString::Type())
                .ListFlags(2)
                .OnChanged<&gcStringTable::OnStringChanged>()),
        cField<&gcStringTable::m_bLocalize>(cPropertyKind_Bool, "Localize", "Set to enable localization export.")
            .Shown([](cPropertyDesc& record) { record.OnChanged<&gcStringTable::OnStringChanged>(); })
            .Since(2),
    });
    return s_fields;
}

// Null for an index out of range as well as for an empty slot.
gcString* gcStringTable::Get(int index) const
{
    return index >= 0 && index < m_Strings.GetSize() ? const_cast<gcString*>(m_Strings.Get(index)) : nullptr;
}

bool gcStringTable::SlotsInTable(cSubHandleT<gcString> sub, int offset, int* outSlot, int* outTarget) const
{
    // Added in 64 bits, so a large offset cannot overflow before the range check. Slot 3 with
    // offset 2 gives target 5, which needs at least 6 slots.
    const int64_t slot = sub.GetIndex();
    const int64_t target = slot + offset;
    if (sub.IsEmpty() || slot >= m_Strings.GetSize() || target < 0 || target >= m_Strings.GetSize()) {
        return false;
    }
    *outSlot = static_cast<int>(slot);
    *outTarget = static_cast<int>(target);
    return true;
}

// Requires both slots to be filled but does not compare handles, so unlike IsValid it also accepts
// a handle whose string was replaced.
gcString* gcStringTable::GetSubObject(cSubHandleT<gcString> sub, int offset) const
{
    int slot = 0;
    int target = 0;
    return SlotsInTable(sub, offset, &slot, &target) && Get(slot) != nullptr ? Get(target) : nullptr;
}

bool gcStringTable::IsValid(cSubHandleT<gcString> sub, int offset) const
{
    int slot = 0;
    int target = 0;
    if (!SlotsInTable(sub, offset, &slot, &target)) {
        return false;
    }
    const gcString* const named = Get(slot);
    return named != nullptr && named->m_SubHandle == sub && Get(target) != nullptr;
}

const gcString* gcStringTable::Find(const gcStringRef& ref)
{
    const gcStringTable* const table = ref.Get();
    return table != nullptr && table->IsValid(ref.sub, 0) ? table->Get(ref.sub.GetIndex()) : nullptr;
}

// On failure the reference still names this table, but its sub handle is empty.
gcStringRef gcStringTable::GetSubObjectHandle(cSubHandleT<gcString> sub, int offset) const
{
    const gcStringRef none(cHandleT<gcStringTable>(this), cSubHandleT<gcString>());
    if (!IsValid(sub, offset)) {
        return none;
    }
    return gcStringRef(none.handle, Get(sub.GetIndex() + offset)->m_SubHandle);
}

void gcStringTable::AddNew(gcString* string, gcStringRef* out)
{
    m_Strings.Add(string);
    // Generated after Add, because the new string's index is the size less one.
    string->m_SubHandle = cSubHandleT<gcString>::Generate(m_Strings.GetSize() - 1);
    *out = gcStringRef(cHandleT<gcStringTable>(this), string->m_SubHandle);
}

// Empty slots are skipped, so the result may be smaller than the table; out needs room for every
// string present.
int gcStringTable::BuildSubObjectList(gcStringRef* out, const cType* /*type*/) const
{
    int written = 0;
    for (int i = 0; i < m_Strings.GetSize(); ++i) {
        if (const gcString* const string = m_Strings.Get(i)) {
            out[written++] = gcStringRef(cHandleT<gcStringTable>(this), string->m_SubHandle);
        }
    }
    return written;
}

void gcStringTable::Set(int index, const char16_t* text)
{
    if (index < 0 || index >= m_Strings.GetSize()) {
        return;
    }
    gcString* const string = m_Strings.Get(index);
    if (text == nullptr || text[0] == u'\0') {
        // Empty text removes the string but keeps the slot, so later strings do not move and their
        // handles stay valid.
        m_Strings.Set(index, nullptr);
    } else if (string != nullptr) {
        // Changes the text in place, so references to this string still resolve; the branch below
        // makes a new string with a new handle.
        string->Set(text);
    } else if (gcString* const made = gcString::New(cMemPool::GetPoolFromPtr(this), this)) {
        made->Set(text);
        made->m_SubHandle = cSubHandleT<gcString>::Generate(index);
        m_Strings.Set(index, made);
    }
}

void gcStringTable::SetString(int index, gcString* string)
{
    if (index >= 0 && index < m_Strings.GetSize()) {
        m_Strings.Set(index, string);
    }
}

// Fills in missing handles only. Replacing an existing one would break the references that already
// hold it.
void gcStringTable::OnStringChanged()
{
    for (int i = 0; i < m_Strings.GetSize(); ++i) {
        gcString* const string = m_Strings.Get(i);
        if (string != nullptr && string->m_SubHandle.IsEmpty()) {
            string->m_SubHandle = cSubHandleT<gcString>::Generate(i);
        }
    }
}
