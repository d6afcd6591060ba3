/*
 * Implements a script enumeration that holds a list of entry objects, is a bare count of numbered
 * entries without objects, or is an alias of another enumeration. Queries first follow the aliases
 * to the root and answer from its list or count, while the references they return name the
 * enumeration that was asked. An entry id contains the entry's index, so lookups go straight to
 * the slot and then compare the whole id. Edits and loading both refuse alias chains that lead
 * back to their start, and the property table connects the editing methods to their checks and to
 * OnEntrySet.
 */
#include "gcKernel/script/gcEnumeration.h"

#include "gcKernel/script/gcPropertyKind.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"

template class cReflected<gcEnumeration, cObject>;

namespace {

// A chain of aliases longer than the object table has objects passes one of them twice.
constexpr int kMaxChain = cManager::kMaxObjects;

} // namespace

const cFields& gcEnumeration::Fields()
{
    // Built once, on the first call. Changing any of the four editable properties runs OnEntrySet,
    // which gives new entries their ids; the last property has no setter and is read-only.
    static const cFieldTable<5> s_fields("General", cNamed::Properties(), {
        cField<&gcEnumeration::m_Entries>(
            cPropertyDesc::ListAccessors<&gcEnumeration::SetEntry, &gcEnumeration::GetEntry,
                                         &gcEnumeration::GetNumEntries>(cPropertyKind_SubObject, "Entries", "",
                                                                        kMaxListedEntries)
                .Accepts(gcEnumerationEntry::Type())
                .ApplicableIf<&gcEnumeration::IsPlainList>()
                .OnChanged<&gcEnumeration::OnEntrySet>()),
        cField<&gcEnumeration::m_Flags>(
            cPropertyDesc::Accessors<&gcEnumeration::SetIndexed, &gcEnumeration::IsIndexed>(cPropertyKind_Bool,
                "Indexed", "True if the entries of this enumeration are all indexed no storage")
                .ApplicableIf<&gcEnumeration::IsNotAlias>()
                .OnChanged<&gcEnumeration::OnEntrySet>())
            .Since(2),
        cField<&gcEnumeration::m_nIndexedCount>(
            cPropertyDesc::Accessors<&gcEnumeration::SetNumEntriesIndexed, &gcEnumeration::GetNumEntriesIndexed>(
                cPropertyKind_Int, "Entries (Indexed)", "Number of entries when in indexed mode")
                .Range(0, kMaxIndexedEntries)
                .ApplicableIf<&gcEnumeration::IsIndexedList>()
                .OnChanged<&gcEnumeration::OnEntrySet>())
            .Since(2),
        cField<&gcEnumeration::m_Parent>(
            cPropertyDesc::Accessors<&gcEnumeration::SetParentEnum, &gcEnumeration::GetParentEnum>(
                gcPropertyKind_Enumeration, "Alias", "Specifies another enumeration to alias.")
                .Accepts(gcEnumeration::Type())
                .OnChanged<&gcEnumeration::OnEntrySet>())
            .Since(3),
        cProperty(cPropertyDesc::Accessors<nullptr, &gcEnumeration::HasReplicatedEntries>(cPropertyKind_Bool,
            "Replicated Entries", "True if the enumeration has any entries that are mark replicated.")),
    });
    return s_fields;
}

// The root

const gcEnumeration* gcEnumeration::ChainEnd(const gcEnumeration* first, const gcEnumeration* stop)
{
    const gcEnumeration* e = first;
    for (int step = 0; step < kMaxChain; ++step) {
        if (e == stop) {
            return nullptr;
        }
        const gcEnumeration* const next = e->m_Parent.Get();
        if (next == nullptr) {
            return e;
        }
        e = next;
    }
    return nullptr;
}

// Never returns null. An enumeration whose chain has no end, or whose alias no longer resolves to
// an object, acts as its own root.
const gcEnumeration* gcEnumeration::GetRoot() const
{
    if (m_Parent == cHandle()) {
        return this; // no alias: the chain is not walked, as every send checks its message
    }
    const gcEnumeration* const root = ChainEnd(this, nullptr);
    return root != nullptr ? root : this;
}

// Null for an index outside the root's list as well as for an empty slot. The index is 64 bits
// wide so that callers can add an offset without overflow.
const gcEnumerationEntry* gcEnumeration::EntryAt(int64_t index) const
{
    const cBaseArrayT<gcEnumerationEntry>& entries = GetRoot()->m_Entries;
    return index >= 0 && index < entries.GetSize() ? entries.Get(static_cast<int>(index)) : nullptr;
}

// Compares the whole id, not just the index, so an id is refused once its slot holds an entry with
// a different one.
bool gcEnumeration::NamesEntry(cSubHandleT<gcEnumerationEntry> id) const
{
    const gcEnumerationEntry* const entry = EntryAt(id.GetIndex());
    return entry != nullptr && entry->m_Id == id;
}

// Names this enumeration rather than the root, so a reference obtained through an alias stays tied
// to the alias. Id 0 is used where there is no entry.
gcEnumEntryRef gcEnumeration::RefTo(uint32_t id) const
{
    return gcEnumEntryRef(cHandleT<gcEnumeration>(this), cSubHandleT<gcEnumerationEntry>(id));
}

// Queries

bool gcEnumeration::IsValid(cSubHandleT<gcEnumerationEntry> id, int offset) const
{
    const int64_t index = id.GetIndex();
    const int64_t target = index + offset;
    if (id.IsEmpty() || target < 0) {
        return false;
    }
    const gcEnumeration* const root = GetRoot(); // once: messages are checked on every send
    if (root->HasFlag(kFlag_Indexed)) {
        const int count = root->m_nIndexedCount;
        return index < count && target < count;
    }
    const cBaseArrayT<gcEnumerationEntry>& entries = root->m_Entries;
    const gcEnumerationEntry* const named = index < entries.GetSize() ? entries.Get(static_cast<int>(index)) : nullptr;
    // The target slot may be empty even inside the list, so it is checked as well.
    return named != nullptr && named->m_Id == id && target < entries.GetSize() && entries.Get(static_cast<int>(target)) != nullptr;
}

// In indexed mode the id is made from the tag and the low 16 bits of the index, without comparing
// it to the count; IsValid does that. In list mode a missing entry gives id 0.
gcEnumEntryRef gcEnumeration::Get(int index) const
{
    if (IsIndexed()) {
        return RefTo(kIndexedTag | (static_cast<uint32_t>(index) & 0xFFFFu));
    }
    const gcEnumerationEntry* const entry = EntryAt(index);
    return RefTo(entry != nullptr ? entry->m_Id.GetValue() : 0);
}

// Steps from one entry to another by offset. In list mode the starting id must still match its
// slot; an indexed enumeration has no stored id to match, so the new id is calculated from the
// index alone.
gcEnumEntryRef gcEnumeration::GetSubObjectHandle(cSubHandleT<gcEnumerationEntry> id, int offset) const
{
    const int64_t target = int64_t {id.GetIndex()} + offset;
    if (target < 0) {
        return RefTo(0);
    }
    if (IsIndexed()) {
        return RefTo(kIndexedTag | (static_cast<uint32_t>(target) & 0xFFFFu));
    }
    const gcEnumerationEntry* const entry = NamesEntry(id) ? EntryAt(target) : nullptr;
    return RefTo(entry != nullptr ? entry->m_Id.GetValue() : 0);
}

// Null for an indexed enumeration, as it has numbers but no entry objects.
gcEnumerationEntry* gcEnumeration::GetSubObject(cSubHandleT<gcEnumerationEntry> id, int offset) const
{
    if (id.IsEmpty() || IsIndexed() || !NamesEntry(id)) {
        return nullptr;
    }
    return const_cast<gcEnumerationEntry*>(EntryAt(int64_t {id.GetIndex()} + offset));
}

int gcEnumeration::GetSize() const
{
    const gcEnumeration* const root = GetRoot();
    return root->HasFlag(kFlag_Indexed) ? root->m_nIndexedCount : root->m_Entries.GetSize();
}

// out must have room for kEntryNameSize characters. An indexed entry is named by its number, so 7
// gives "7". Outside the list out is left untouched, so callers should set it beforehand.
void gcEnumeration::GetEntryName(int index, char* out) const
{
    if (IsIndexed()) {
        cStrFormat(out, kEntryNameSize, "%i", index);
        return;
    }
    if (index < 0 || index >= GetRoot()->m_Entries.GetSize()) {
        return;
    }
    const gcEnumerationEntry* const entry = EntryAt(index);
    cStrCopy(out, entry != nullptr ? entry->GetName() : "<none>", kEntryNameSize);
}

bool gcEnumeration::IsIndexed() const
{
    return GetRoot()->HasFlag(kFlag_Indexed);
}

bool gcEnumeration::HasReplicatedEntries() const
{
    return GetRoot()->HasFlag(kFlag_ReplicatedEntries);
}

bool gcEnumeration::IsEntryReplicated(int index) const
{
    if (IsIndexed()) {
        return HasReplicatedEntries();
    }
    const gcEnumerationEntry* const entry = EntryAt(index);
    return entry != nullptr && entry->GetFlag(gcEnumerationEntry::kNetReplicate);
}

// Writes the entries in list order without a limit, so out needs room for as many references as
// the root's list has slots. Empty slots are skipped, and the result can be smaller than GetSize.
int gcEnumeration::BuildSubObjectList(gcEnumEntryRef* out, const cType* /*type*/) const
{
    const gcEnumeration* const root = GetRoot();
    if (root->HasFlag(kFlag_Indexed)) {
        return 0; // whatever a file stored beside the count is not an entry of it
    }
    const cBaseArrayT<gcEnumerationEntry>& entries = root->m_Entries;
    int written = 0;
    for (int i = 0; i < entries.GetSize(); ++i) {
        if (const gcEnumerationEntry* const entry = entries.Get(i)) {
            out[written++] = RefTo(entry->m_Id.GetValue());
        }
    }
    return written;
}

// Editing

bool gcEnumeration::SetParentEnum(const cHandleT<gcEnumeration>& parent)
{
    // Checked before anything changes, so a refused alias leaves the enumeration as it was. An
    // empty parent passes, which is how an alias is removed.
    if (parent.Get() != nullptr && ChainEnd(parent.Get(), this) == nullptr) {
        cLogError_("gcEnumeration: [%s] cannot alias [%s]: the alias chain would lead back to it.", GetName(),
                   parent.GetName());
        return false;
    }
    // An alias answers from its root, so its own list, flags and count are dropped. This also
    // happens when the alias is removed: the enumeration then starts out empty.
    m_Entries.RemoveAll();
    m_Flags = 0;
    m_nIndexedCount = 0;
    m_Parent = parent;
    return true;
}

// Adds to the root's list, also when called on an alias. The id is generated after Add because it
// contains the new slot, the last one, and it replaces any id the entry had.
void gcEnumeration::AddNew(gcEnumerationEntry* entry, gcEnumEntryRef* out)
{
    gcEnumeration* const root = GetRoot();
    root->m_Entries.Add(entry);
    entry->m_Id = cSubHandleT<gcEnumerationEntry>::Generate(root->m_Entries.GetSize() - 1);
    *out = RefTo(entry->m_Id.GetValue());
}

void gcEnumeration::SetFlag(uint8_t flag, bool on)
{
    m_Flags = static_cast<uint8_t>(on ? (m_Flags | flag) : (m_Flags & ~flag));
}

// The call goes to the root first, so the root empties its list when it becomes indexed;
// then every enumeration of the chain takes the bit.
void gcEnumeration::SetIndexed(bool indexed)
{
    gcEnumeration* const root = GetRoot();
    // Emptied just on the change to indexed. Switching back brings no entries back.
    if (indexed && !root->HasFlag(kFlag_Indexed)) {
        root->m_Entries.RemoveAll();
    }
    for (gcEnumeration* e = this;; e = e->m_Parent.Get()) {
        e->SetFlag(kFlag_Indexed, indexed);
        // The root is always met: it is the chain's end, or this object itself if the chain has
        // none.
        if (e == root) {
            break;
        }
    }
}

// Keeps the count within 0 to kMaxIndexedEntries, the range OnRead accepts: -5 becomes 0.
void gcEnumeration::SetNumEntriesIndexed(int count)
{
    m_nIndexedCount = count < 0 ? 0 : (count > kMaxIndexedEntries ? kMaxIndexedEntries : count);
}

// Does nothing on an alias, whose entries belong to the root; a negative count empties the list.
void gcEnumeration::SetNumEntries(int count)
{
    if (!IsAlias()) {
        m_Entries.SetSize(count < 0 ? 0 : count);
    }
}

int gcEnumeration::GetNumEntries() const
{
    return GetRoot()->m_Entries.GetSize();
}

// Ignored for an alias and for an index outside the list. The entry gets its id afterwards in
// OnEntrySet, the change handler of this property. GetEntry, in contrast, reads through an alias.
void gcEnumeration::SetEntry(int index, gcEnumerationEntry* entry)
{
    if (!IsAlias() && index >= 0 && index < m_Entries.GetSize()) {
        m_Entries.Set(index, entry);
    }
}

gcEnumerationEntry* gcEnumeration::GetEntry(int index) const
{
    return const_cast<gcEnumerationEntry*>(EntryAt(index));
}

// Fills in missing ids and keeps existing ones, so references already handed out still match their
// entries.
void gcEnumeration::OnEntrySet()
{
    for (int i = 0; i < m_Entries.GetSize(); ++i) {
        gcEnumerationEntry* const entry = m_Entries.Get(i);
        if (entry != nullptr && entry->m_Id.IsEmpty()) {
            entry->m_Id = cSubHandleT<gcEnumerationEntry>::Generate(i);
        }
    }
}

// Stored form

void gcEnumeration::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cReflected::Reset(pool, full);
    }
    if (!IsAlias()) {
        UpdateReplicatedFlag();
    }
}

// Condenses the entries' kNetReplicate flags into one bit, so that HasReplicatedEntries needn't
// search the list. The search stops at the first entry that has it.
void gcEnumeration::UpdateReplicatedFlag()
{
    bool replicated = false;
    for (int i = 0; i < m_Entries.GetSize() && !replicated; ++i) {
        const gcEnumerationEntry* const entry = m_Entries.Get(i);
        replicated = entry != nullptr && entry->GetFlag(gcEnumerationEntry::kNetReplicate);
    }
    SetFlag(kFlag_ReplicatedEntries, replicated);
}

// Checks what was loaded and returns false if it had to drop something: a count out of range
// becomes 0, and an alias that would close a loop is emptied.
bool gcEnumeration::OnRead(unsigned int /*version*/)
{
    if (m_nIndexedCount < 0 || m_nIndexedCount > kMaxIndexedEntries) {
        cLogError_("gcEnumeration: [%s] holds an indexed count of [%i]; at most [%i] are allowed.", GetName(),
                   m_nIndexedCount, kMaxIndexedEntries);
        m_nIndexedCount = 0;
        return false;
    }
    if (IsAlias() && ChainEnd(m_Parent.Get(), this) == nullptr) {
        cLogError_("gcEnumeration: [%s] would alias [%s], whose alias chain leads back to it.", GetName(),
                   m_Parent.GetName());
        m_Parent.Empty();
        return false;
    }
    // Not a full reset: it keeps the loaded data and just recalculates the replicated flag from
    // the entries.
    Reset(nullptr, false);
    return true;
}
