#pragma once

// gcEnumeration: a designer's named list of entries, the vocabulary scripts name things by
// (messages, search categories, the keys of variables and relationships, table columns, set
// members). It is a list of stored entries, or indexed (a count of numbered entries without
// storage), or an alias that answers every question for the enumeration it names. Code
// outside holds entry references (gcEnumEntryRef) and asks the enumeration about them; every
// query goes to the root at the end of the alias chain, and a chain that would lead back to
// itself is refused. Owns its entries. A data object of its own file; main thread.

#include "gcKernel/script/gcEnumerationEntry.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/text/cName.h"

#include <cstdint>
#include <utility>

class gcEnumeration;

// An enumeration entry: the enumeration's handle and the entry's 32-bit id (0 names nothing).
using gcEnumEntryRef = cHandlePairT<gcEnumeration, cSubHandleT<gcEnumerationEntry>>;

class gcEnumeration : public cReflected<gcEnumeration, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEnumeration", .friendlyName = "Enumeration", .id = 171,
        .dataDirectory = "Enumerations", .fileExtension = "enu", .flags = 5};
    static constexpr unsigned int kVersion = 3;
    static constexpr unsigned int kOldestVersion = 1; // no flags, count or alias; version 2 no alias

    static constexpr uint8_t kFlag_ReplicatedEntries = 1; // some entry has "Net Replicate"
    static constexpr uint8_t kFlag_Indexed = 2;
    // The tag of every id of an indexed enumeration.
    static constexpr uint32_t kIndexedTag = 0x10000;
    static constexpr int kMaxIndexedEntries = 10000; // a larger stored count fails the read
    static constexpr int kMaxListedEntries = 1000; // the most an editor offers
    static constexpr int kEntryNameSize = cName::kTextSize; // characters GetEntryName may write

    explicit gcEnumeration(cBase* owner) : cReflected(owner) {}

    // Queries. Each answers for the root; the references returned name this enumeration,
    // with the root's entry ids. Offsets move from the entry the id names to the one that
    // many places after it.

    // id names an entry of the root, and the entry offset places after it exists.
    bool IsValid(cSubHandleT<gcEnumerationEntry> id, int offset) const;
    // The entry at index; the id 0 for an index that names none.
    gcEnumEntryRef Get(int index) const;
    gcEnumEntryRef GetSubObjectHandle(cSubHandleT<gcEnumerationEntry> id, int offset) const;
    // Null for an indexed root, whose entries have no storage.
    gcEnumerationEntry* GetSubObject(cSubHandleT<gcEnumerationEntry> id, int offset) const;
    // The indexed count, or the length of the entry list (empty slots included).
    int GetSize() const;
    // out (kEntryNameSize characters): the number of an indexed entry, the name of a listed
    // one, "<none>" for an empty slot; nothing for an index outside the list.
    void GetEntryName(int index, char* out) const;
    bool IsIndexed() const;
    bool HasReplicatedEntries() const;
    bool IsEntryReplicated(int index) const;
    // The alias's parent, not followed.
    cHandleT<gcEnumeration> GetParentEnum() const { return m_Parent; }
    // A reference for every stored entry of a listed root, in list order; none for an
    // indexed root, whose entries have no storage. out holds GetSize(). The type is not used.
    // Returns how many were written.
    int BuildSubObjectList(gcEnumEntryRef* out, const cType* type) const;

    // Makes this enumeration an alias of parent (empty: a plain enumeration again), dropping
    // its entries, flags and count. False, logged and unchanged, when parent's alias chain
    // leads back to this enumeration.
    bool SetParentEnum(const cHandleT<gcEnumeration>& parent);
    // Appends entry (owned from now on) to the root's list with a new id; out: the
    // reference to it, naming this enumeration.
    void AddNew(gcEnumerationEntry* entry, gcEnumEntryRef* out);

    // full: the base's reset first. Then, unless an alias, the replicated-entries flag
    // follows the entries.
    void Reset(cMemPool* pool, bool full) override;
    // A stored count outside 0 to kMaxIndexedEntries, or an alias chain that leads back to
    // this enumeration, fails the read (logged; the count and the alias are dropped).
    bool OnRead(unsigned int version);

    static const cFields& Fields();

private:
    // The end of the alias chain; this enumeration itself when the chain never ends (a
    // loop made before it could be refused).
    const gcEnumeration* GetRoot() const;
    gcEnumeration* GetRoot() { return const_cast<gcEnumeration*>(std::as_const(*this).GetRoot()); }
    // The last enumeration of the chain from first; null when the chain meets stop or
    // does not end.
    static const gcEnumeration* ChainEnd(const gcEnumeration* first, const gcEnumeration* stop);
    bool IsAlias() const { return m_Parent.Get() != nullptr; }
    bool IsNotAlias() const { return !IsAlias(); }
    bool IsPlainList() const { return !IsAlias() && !IsIndexed(); }
    bool IsIndexedList() const { return !IsAlias() && IsIndexed(); }
    bool HasFlag(uint8_t flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(uint8_t flag, bool on);
    // The root's entry at index; null outside the list or for an empty slot.
    const gcEnumerationEntry* EntryAt(int64_t index) const;
    // The root's entry at id's index carries id.
    bool NamesEntry(cSubHandleT<gcEnumerationEntry> id) const;
    gcEnumEntryRef RefTo(uint32_t id) const;

    // The editor's operations (the properties).
    void SetIndexed(bool indexed);
    int GetNumEntriesIndexed() const { return m_nIndexedCount; }
    void SetNumEntriesIndexed(int count);
    void SetNumEntries(int count);
    int GetNumEntries() const;
    void SetEntry(int index, gcEnumerationEntry* entry);
    gcEnumerationEntry* GetEntry(int index) const;
    // Gives every stored entry without an id one for its index.
    void OnEntrySet();
    void UpdateReplicatedFlag();

    cBaseArrayT<gcEnumerationEntry> m_Entries {this};
    uint8_t m_Flags = 0; // kFlag_ReplicatedEntries, kFlag_Indexed
    int32_t m_nIndexedCount = 0; // 0 to kMaxIndexedEntries
    cHandleT<gcEnumeration> m_Parent; // "Alias"
};

extern template class cReflected<gcEnumeration, cObject>;
