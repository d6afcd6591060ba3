/*
 * Resolves a scripted reference to a string. A set relationship supplies a string table, and the
 * offset is then the index into it. Otherwise the helper's rule gives either an explicit string,
 * from which the offset counts, or an event object that is a string or a table. Lookups by index
 * go through StringAt, so a position outside the table gives null.
 */
#include "gcKernel/script/ref/gcDesiredString.h"

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

#include <cstdint>

template class cReflected<gcDesiredString, gcDesiredObject>;

namespace {

// The string at index of table; null outside it.
gcString* StringAt(const gcStringTable& table, int64_t index)
{
    // The index is 64 bits wide so that a sum of two ints can be tested before it is narrowed; the
    // range test makes the cast exact.
    return index >= 0 && index < table.GetNumStrings() ? table.Get(static_cast<int>(index)) : nullptr;
}

} // namespace

// The rule

gcString* gcDesiredStringHelper::GetExplicit(int offset) const
{
    const gcStringTable* const table = m_Table.Get();
    // The stored string has to exist by itself. In a table of 10, a stored index of 12 with offset
    // -5 gives null, although string 7 exists.
    if (table == nullptr || m_String.IsEmpty() || StringAt(*table, m_String.GetIndex()) == nullptr) {
        return nullptr;
    }
    // Widened before the addition so that it cannot overflow. In a table of 10, index 3 with
    // offset 4 gives string 7, and with offset 8 it gives null.
    return StringAt(*table, int64_t {m_String.GetIndex()} + offset);
}

gcString* gcDesiredStringHelper::GetString(int offset, bool /*report*/) const
{
    // GetExplicit does not look at the event, so this check is what makes explicit strings follow
    // the same rule as the others.
    if (gcEvent::GetCurParams() == nullptr || gcEvent::GetCurStackData() == nullptr) {
        return nullptr;
    }
    // The empty handle is not used, because the explicit rule is handled by GetExplicit.
    cBase* const object = m_Rule == gcDesiredObjectHelper::kExplicit
                              ? GetExplicit(offset)
                              : gcDesiredObjectHelper::GetDesiredObject(m_Rule, cHandle());
    if (object == nullptr) {
        return nullptr;
    }
    // For an explicit rule the offset is already applied. A string that comes from the event has
    // no table to count in, so its offset is ignored.
    if (object->IsA(gcString::Type())) {
        return static_cast<gcString*>(object);
    }
    // With a table the offset is the index itself, so an offset of 2 gives the third string.
    return object->IsA(gcStringTable::Type()) ? StringAt(static_cast<const gcStringTable&>(*object), offset) : nullptr;
}

void gcDesiredStringHelper::GetText(gcText& out) const
{
    if (m_Rule != gcDesiredObjectHelper::kExplicit) {
        out.Append(gcDesiredObjectHelper::GetPrimaryText(m_Rule));
        return;
    }
    out.AppendReference(m_Table);
    // If the stored string is not in the table, the text ends after the table's reference.
    if (const gcString* const string = GetExplicit(0)) {
        char name[gcString::kNameSize] = "";
        string->GetName(name);
        out.Append(".").Append(string->GetHandle() == m_String ? name : "???");
    }
}

void gcDesiredStringHelper::Write(cWriteBlock& owner) const
{
    // The order of rule, table and string is the stored format that Read and ReadPair follow.
    cWriteBlock block(owner.GetFile(), kVersion);
    block.Write(static_cast<unsigned int>(m_Rule));
    m_Table.Write(block);
    block.Write(static_cast<unsigned int>(m_String.GetValue()));
}

bool gcDesiredStringHelper::Read(cReadBlock& owner)
{
    cReadBlock block(owner.GetFile(), kVersion, false);
    return gcDesiredObjectHelper::ReadRule(block, kVersion, "gcDesiredStringHelper", &m_Rule) && ReadPair(block);
}

bool gcDesiredStringHelper::ReadExplicit(cReadBlock& block)
{
    // For data without a rule code, where the table and the string follow directly.
    m_Rule = gcDesiredObjectHelper::kExplicit;
    return ReadPair(block);
}

bool gcDesiredStringHelper::ReadPair(cReadBlock& block)
{
    const bool read = m_Table.Read(block);
    unsigned int string = 0;
    // The string is read even after a failed table handle, so that data behind the pair, such as
    // the offset in ReadHandle, starts at the right place.
    block.Read(string);
    m_String = cSubHandleT<gcString>(string);
    return read;
}

// The reference

const cFields& gcDesiredString::Fields()
{
    static const cFieldTable<3> s_fields("General", gcDesiredObject::Properties(), {
        cField<&gcDesiredString::m_Helper>(gcPropertyKind_DesiredString, "String", "")
            .Shown([](cPropertyDesc& record) {
                record.Accepts(gcString::Type(), 1, gcStringTable::Type()).OnChanged<&gcDesiredString::OnStringSet>();
            }),
        cProperty(cPropertyDesc::SubObject<&gcDesiredString::m_Relationship>(cPropertyKind_ObjectRelationship,
                                                                             "Object Relationship", "")
                       .Accepts(gcObjectRelationship::Type(), 1)
                       .OnChanged<&gcDesiredString::OnRelationshipSet>()),
        cField<&gcDesiredString::m_Offset>(cPropertyKind_OwnedValue, "Offset", ""),
    });
    return s_fields;
}

gcString* gcDesiredString::Get(bool report) const
{
    const int offset = cTruncateToInt32(m_Offset.Evaluate());
    const gcObjectRelationship* const relationship = m_Relationship.Get();
    // The relationship takes priority and the helper is not used as a fallback, even if the
    // relationship finds no table.
    if (relationship == nullptr) {
        return m_Helper.GetString(offset, report);
    }
    const cObject* const table = relationship->Get(report, gcStringTable::Type());
    return table != nullptr ? StringAt(static_cast<const gcStringTable&>(*table), offset) : nullptr;
}

void gcDesiredString::GetText(gcText& out) const
{
    // Follows the priority in Get, so the text shows the source that is really used.
    if (const gcObjectRelationship* const relationship = m_Relationship.Get()) {
        relationship->GetText(out);
    } else {
        m_Helper.GetText(out);
    }
    if (m_Offset.GetValue() != nullptr) {
        out.Append(" + ");
        m_Offset.GetText(out);
    }
}

void gcDesiredString::SetHelper(const gcDesiredStringHelper& helper)
{
    m_Helper = helper;
    // Called here as well, so that setting the helper from code has the same effect as a change
    // through the property.
    OnStringSet();
}

void gcDesiredString::Clear()
{
    // Both sources are reset, while the offset keeps its value.
    m_Relationship = nullptr;
    m_Helper = gcDesiredStringHelper();
}

bool gcDesiredString::ReadHandle(cReadBlock& block, unsigned int fullSince)
{
    // From fullSince on, a complete reference is stored and read from the file into this object's
    // pool. Earlier blocks hold the table, string and offset inline.
    if (block.GetVersion() >= fullSince) {
        return Read(block.GetFile(), cMemPool::GetPoolFromPtr(this));
    }
    const bool string = m_Helper.ReadExplicit(block);
    const bool offset = m_Offset.Read(block); // read whatever the string gave
    return string && offset;
}
