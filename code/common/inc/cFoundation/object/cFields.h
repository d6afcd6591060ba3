#pragma once

// cFields: the own fields of one reflected class, described once as a table of entries.
// Each entry names a member, says since which version of the class's block it is stored (and
// its place in the block, where the block's order is not the declaration order), and, for a
// field an editor shows, carries its property record. From the table, cReflected gives the
// class its block, its reference visit and its property group. This header holds what a
// class's header needs to declare `static const cFields& Fields();` and what cReflected
// calls; the entries' templates and the table itself are in cFieldTable.h, included by the
// source that defines Fields(). A table is built once behind a static guard and read-only
// afterwards, so any thread may read it.

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cPropertyDesc.h"

#include <optional>

class cPropertyGroup;
class cReadBlock;
class cWriteBlock;

// One reference visit as VisitReferences receives it; the referrer is the visiting object.
struct cVisit {
    unsigned int mask;
    cBase::cVisitFunc visit;
    void* context;
    unsigned int flags;

    // The foundation's rule for one referenced or owned object (cObject::VisitReferenced).
    void Referenced(cBase* object, cBase* referrer) const;
};

// One entry of a field table, its member baked into small typed functions (cFieldTable.h
// makes them).
class cFieldEntry {
public:
    using cWriteFunc = void (*)(const cBase& object, cWriteBlock& block);
    using cReadFunc = bool (*)(cBase& object, cReadBlock& block);
    using cVisitFunc = void (*)(cBase& object, const cVisit& visit);

    bool IsStored() const { return m_write != nullptr; }
    unsigned int GetSince() const { return m_since; }
    const cPropertyDesc* GetProperty() const { return m_property ? &*m_property : nullptr; }

protected:
    friend class cFields;
    template <int N, int G>
    friend class cFieldTable;

    cFieldEntry() = default;

    cWriteFunc m_write = nullptr; // null: not stored
    cReadFunc m_read = nullptr;
    cVisitFunc m_visit = nullptr; // null: references nothing
    unsigned int m_since = 1; // the first version of the class's block that stores it
    int m_storedAt = -1; // its place in the block; -1: its place in the table
    std::optional<cPropertyDesc> m_property; // empty: not shown
    const char* m_groupName = nullptr; // set: the entry starts the next property group
};

// The table's behaviour; cFieldTable<N, G> (cFieldTable.h) holds the entries.
class cFields {
public:
    cFields(const cFields&) = delete;
    cFields& operator=(const cFields&) = delete;

    // The stored fields in block order.
    void Write(const cBase& object, cWriteBlock& block) const;
    // Mirrors Write for a block of any accepted version: a field stored only since a later
    // version keeps its value. False at the first field that fails; the fields read before
    // it keep what they read.
    bool Read(cBase& object, cReadBlock& block) const;
    // Every member that references or owns objects, in table order, object as referrer.
    void Visit(cBase& object, const cVisit& visit) const;
    // The class's group, or the parent given when the table shows nothing.
    const cPropertyGroup* GetProperties() const { return m_pProperties; }

    int GetCount() const { return m_count; }
    const cFieldEntry& GetEntry(int i) const { return m_pEntries[i]; }

protected:
    // What Write and Read take of one stored entry, kept apart in block order so that a block
    // walks a short packed list rather than the entries.
    struct cStoredRow {
        cFieldEntry::cWriteFunc write;
        cFieldEntry::cReadFunc read;
        unsigned int since;
    };

    cFields() = default;

    const cFieldEntry* m_pEntries = nullptr;
    const cStoredRow* m_pStored = nullptr; // the stored entries, in block order
    int m_count = 0;
    int m_storedCount = 0;
    const cPropertyGroup* m_pProperties = nullptr;
};
