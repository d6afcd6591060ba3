/*
 * Holds a list of surface properties and, for each two of them, the contact values that apply when
 * they meet. The values sit in a triangle of rows, since a pair is the same in either order.
 * Entries are named by handles made of an index and an id, which IsValid checks against the entry
 * now in that slot. Adding an entry does not touch the rows: Reset must run afterwards to size
 * them, as OnRead does after loading. Until then GetPair returns null for pairs that the rows
 * lack.
 */
#include "eRuntime/collision/eSurfacePropertyTable.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"

#include <algorithm>
#include <utility>

template class cReflected<eSurfacePropertyTable, cObject>;

namespace {

constexpr const char* kNoEntryName = "<none>";

} // namespace

eSurfacePropertyTable::eSurfacePropertyTable(cBase* owner) : cReflected(owner), m_entries(this) {}

eSurfacePropertyTable& eSurfacePropertyTable::operator=(const eSurfacePropertyTable& other) = default;

const cFields& eSurfacePropertyTable::Fields()
{
    using T = eSurfacePropertyTable;
    constexpr uint32_t kListLimit = 500;
    static const cFieldTable<2> s_fields("General", cObject::Properties(), {
        cProperty(cPropertyDesc::ListAccessors<nullptr, &T::GetEntry, &T::GetSize>(
            cPropertyKind_SubObject, "Entries", nullptr, kListLimit)
                      .Accepts(eSurfaceProperty::Type())
                      .OnChanged<&T::OnEntrySet>()),
        cStoredForm<&T::WriteEntriesAndRows, &T::ReadEntriesAndRows>(),
    });
    return s_fields;
}

// Both surfaces must exist and name the same table, otherwise there is no pair and the result is
// null. The pointer leads into the table's own rows, so it should not be held across a Reset or a
// read.
const eSurfacePropertyPair* eSurfacePropertyTable::GetPairProperties(cHandleT<eSurface> a, cHandleT<eSurface> b)
{
    const eSurface* const first = a.Get();
    const eSurface* const second = b.Get();
    if (first == nullptr || second == nullptr) {
        return nullptr;
    }
    const eSurfacePropertyTable* const table = first->GetSurfaceType().Get();
    if (table == nullptr || second->GetSurfaceType().Get() != table) {
        return nullptr;
    }
    return table->GetPair(first->GetSurfaceType().sub.GetIndex(), second->GetSurfaceType().sub.GetIndex());
}

eSurfacePropertyPair* eSurfacePropertyTable::GetPair(int i, int j)
{
    return const_cast<eSurfacePropertyPair*>(std::as_const(*this).GetPair(i, j));
}

// An id's index may name a slot that no longer exists (entries removed or moved since the
// id was made), and rows may not match the entries until the next Reset: such a pair is
// absent, never a read outside the rows.
const eSurfacePropertyPair* eSurfacePropertyTable::GetPair(int i, int j) const
{
    // Ordering the indices makes (3, 1) and (1, 3) the same pair, found at m_rows[1][2]: a row
    // starts at its own diagonal, so the column is the difference.
    const int low = std::min(i, j);
    const int high = std::max(i, j);
    if (low < 0 || high >= GetSize() || low >= m_rows.GetSize() || high - low >= m_rows[low].GetSize()) {
        return nullptr;
    }
    return &m_rows[low][high - low];
}

void eSurfacePropertyTable::AddNew(eSurfaceProperty* entry, cEntryHandle* out)
{
    // Taken before the add, so it is the slot the entry is about to fill.
    const int index = GetSize();
    m_entries.Add(entry);
    const cSubHandle id = cSubHandle::Generate(index);
    // A null entry still takes up a slot, and the handle given out names that slot.
    if (entry != nullptr) {
        entry->SetHandle(id);
    }
    if (out != nullptr) {
        *out = cEntryHandle(cHandleT<eSurfacePropertyTable>(this), id);
    }
}

// An index out of range leaves the caller's buffer untouched; an empty slot gives the placeholder
// name.
void eSurfacePropertyTable::GetEntryName(int i, char* out) const
{
    if (i < 0 || i >= GetSize()) {
        return;
    }
    const eSurfaceProperty* const entry = m_entries.Get(i);
    cStrCopy(out, entry != nullptr ? entry->GetName() : kNoEntryName);
}

// The editor edits the entry it chose; the table owns it either way.
eSurfaceProperty* eSurfacePropertyTable::GetSubObject(cSubHandle id, int offset) const
{
    // Stepping backwards is refused here, although IsValid and GetSubObjectHandle allow a negative
    // offset.
    return offset >= 0 && IsValid(id, offset) ? const_cast<eSurfaceProperty*>(GetEntry(id.GetIndex() + offset))
                                              : nullptr;
}

bool eSurfacePropertyTable::IsValid(cSubHandle id, int offset) const
{
    const int index = id.GetIndex();
    const int target = index + offset;
    // The index needs its own upper check, because a negative offset can bring the target back in
    // range: with 4 entries, index 5 and offset -3 give target 2, yet slot 5 does not exist.
    if (id.IsEmpty() || target < 0 || target >= GetSize() || index >= GetSize()) {
        return false;
    }
    const eSurfaceProperty* const named = m_entries.Get(index);
    // Comparing the full handle rejects an old id whose slot now holds a different entry. The
    // target slot only has to be filled.
    return named != nullptr && named->GetHandle() == id && m_entries.Get(target) != nullptr;
}

eSurfacePropertyTable::cEntryHandle eSurfacePropertyTable::GetSubObjectHandle(cSubHandle id, int offset) const
{
    const cHandleT<eSurfacePropertyTable> self(this);
    return IsValid(id, offset) ? cEntryHandle(self, GetEntry(id.GetIndex() + offset)->GetHandle())
                               : cEntryHandle(self, cSubHandle());
}

// Lists the filled slots in order, whatever type is asked for, and returns how many were written.
int eSurfacePropertyTable::BuildSubObjectList(cArray<cEntryHandle>* out, const cType* /*type*/) const
{
    const cHandleT<eSurfacePropertyTable> self(this);
    int count = 0;
    for (int i = 0; i < GetSize(); ++i) {
        count += m_entries.Get(i) != nullptr ? 1 : 0;
    }
    // Counting first lets the array be sized once; the loop below also stops at its real size,
    // should that be smaller than asked.
    out->SetSize(count, cEntryHandle());
    int written = 0;
    for (int i = 0; i < GetSize() && written < out->GetSize(); ++i) {
        if (const eSurfaceProperty* const entry = m_entries.Get(i)) {
            (*out)[written++] = cEntryHandle(self, entry->GetHandle());
        }
    }
    return written;
}

void eSurfacePropertyTable::OnEntrySet()
{
    for (int i = 0; i < GetSize(); ++i) {
        eSurfaceProperty* const entry = m_entries.Get(i);
        // Entries that already have an id keep it, so handles made earlier still match.
        if (entry != nullptr && entry->GetHandle().IsEmpty()) {
            entry->SetHandle(cSubHandle::Generate(i));
        }
    }
}

void eSurfacePropertyTable::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cObject::Reset(pool, full);
    }
    const int n = GetSize();
    // With an unchanged entry count the rows stay as they are, which preserves the values set or
    // loaded for the pairs.
    if (m_rows.GetSize() == n) {
        return;
    }
    m_rows.SetSize(n, cRow());
    for (int i = 0; i < n; ++i) {
        // Row i holds the pairs of entry i with itself and the entries after it: 3 entries give
        // rows of 3, 2 and 1, six pairs in all.
        m_rows[i].SetSize(n - i, eSurfacePropertyPair());
    }
}

// Each row is preceded by its own length, so ReadRows can load rows that do not match the entry
// count.
void eSurfacePropertyTable::WriteEntriesAndRows(cWriteBlock& block) const
{
    m_entries.Write(block);
    block.Write(m_rows.GetSize());
    for (int i = 0; i < m_rows.GetSize(); ++i) {
        const cRow& row = m_rows[i];
        block.Write(row.GetSize());
        for (int k = 0; k < row.GetSize(); ++k) {
            row[k].Write(block);
        }
    }
}

bool eSurfacePropertyTable::ReadEntriesAndRows(cReadBlock& block)
{
    // The entries come first in the block, so they must be read first. If either part fails both
    // are emptied, and no half-loaded table remains.
    if (!m_entries.Read(block) || !ReadRows(block)) {
        m_entries.RemoveAll();
        m_rows.Clear();
        return false;
    }
    return true;
}

bool eSurfacePropertyTable::OnRead(unsigned int /*version*/)
{
    // Builds rows when the loaded ones do not match the number of entries; the base class is not
    // reset.
    Reset(cMemPool::GetPoolFromPtr(this), false);
    return true;
}

bool eSurfacePropertyTable::ReadRows(cReadBlock& block)
{
    // Version 1 pairs lack the contact radius, so both their stored size and their read function
    // differ.
    const bool withRadius = block.GetVersion() >= 2;
    const unsigned int pairSize = withRadius ? eSurfacePropertyPair::kStoredSize : eSurfacePropertyPair::kStoredSizeVersion1;
    int rowCount = 0;
    // The smallest stored row is just its own pair count, hence the size of one int32_t.
    if (!block.ReadCount(sizeof(int32_t), kMaxEntries, "eSurfacePropertyTable", "rows", &rowCount)) {
        return false;
    }
    m_rows.SetSize(rowCount, cRow());
    // Stops before the loop can index rows that were not allocated; the pairs get the same check.
    if (m_rows.GetSize() != rowCount) {
        return false;
    }
    for (int i = 0; i < rowCount; ++i) {
        int pairCount = 0;
        if (!block.ReadCount(pairSize, kMaxEntries, "eSurfacePropertyTable", "pairs", &pairCount)) {
            return false;
        }
        cRow& row = m_rows[i];
        row.SetSize(pairCount, eSurfacePropertyPair());
        if (row.GetSize() != pairCount) {
            return false;
        }
        for (int k = 0; k < pairCount; ++k) {
            if (withRadius) {
                row[k].Read(block);
            } else {
                row[k].ReadWithoutRadius(block);
            }
        }
    }
    return true;
}
