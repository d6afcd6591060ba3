#pragma once

// eSurfacePropertyTable: the named surface kinds (entries) of a game or map and the
// contact values of every pair of them, one symmetric triangle of rows: row i holds the
// pairs (i, i) to (i, n - 1). Owns its entries and rows; surfaces name an entry through
// their surface type. Loaded on the loader thread, read on the main thread.

#include "eRuntime/collision/eSurface.h"
#include "eRuntime/collision/eSurfacePropertyPair.h"
#include "eRuntime/collision/eSurfaceProperty.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBaseArray.h"

// The property kind of a surface's reference to a table entry.
inline constexpr cPropertyKind ePropertyKind_SurfaceType = cPropertyKind(186);

class eSurfacePropertyTable : public cReflected<eSurfacePropertyTable, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSurfacePropertyTable", .friendlyName = "Surface Property Table",
        .id = 696, .dataDirectory = "SurfaceProperties", .fileExtension = "spt", .flags = 5};
    static constexpr unsigned int kVersion = 2; // of the table's own block
    static constexpr unsigned int kOldestVersion = 1; // three floats a pair
    static constexpr int kMaxEntries = 0x10000; // an id holds the index in 16 bits

    using cSubHandle = cSubHandleT<eSurfaceProperty>;
    using cEntryHandle = eSurface::cSurfaceType;
    using cRow = cArray<eSurfacePropertyPair>;

    explicit eSurfacePropertyTable(cBase* owner);
    eSurfacePropertyTable& operator=(const eSurfacePropertyTable& other);

    // "General": "Entries". The block holds the entries, then the rows of pairs. Versions
    // 1 (three floats a pair) and 2. Counts are checked against the block; a bad one fails
    // the read with the table left empty.
    static const cFields& Fields();
    // Brings the rows into shape for the entries read.
    bool OnRead(unsigned int version);

    // The values for a contact between surfaces a and b: null when either handle or either
    // surface's table does not resolve, when they name different tables, or when an entry
    // index lies outside the table.
    static const eSurfacePropertyPair* GetPairProperties(cHandleT<eSurface> a, cHandleT<eSurface> b);

    // The pair of entries i and j in either order; null when either is outside the table.
    eSurfacePropertyPair* GetPair(int i, int j);
    const eSurfacePropertyPair* GetPair(int i, int j) const;
    int GetSize() const { return m_entries.GetSize(); }
    // Null for an empty slot; no bounds check.
    const eSurfaceProperty* GetEntry(int i) const { return m_entries.Get(i); }
    int GetRowCount() const { return m_rows.GetSize(); }
    const cRow& GetRow(int i) const { return m_rows[i]; }

    // Appends entry (owned from then on) with a fresh id for its slot and writes this
    // table's handle and that id to out (when not null). Rows follow at the next Reset.
    void AddNew(eSurfaceProperty* entry, cEntryHandle* out);
    // The name of entry i, "<none>" for an empty slot; nothing written when i is outside.
    void GetEntryName(int i, char* out) const;

    // The editor's choice of entries.
    eSurfaceProperty* GetSubObject(cSubHandle id, int offset) const;
    bool IsValid(cSubHandle id, int offset) const;
    cEntryHandle GetSubObjectHandle(cSubHandle id, int offset) const;
    // Writes (this table, id) for every non-empty entry in order and returns how many.
    int BuildSubObjectList(cArray<cEntryHandle>* out, const cType* type) const;

    // full: the base's Reset first. Then, when the row count differs from the entries,
    // rows and pairs are brought into shape (kept where they stand, new ones default).
    void Reset(cMemPool* pool, bool full) override;

private:
    // Gives every non-empty entry without an id one for its slot.
    void OnEntrySet();
    // The entries and the rows, read whole or left empty.
    void WriteEntriesAndRows(cWriteBlock& block) const;
    bool ReadEntriesAndRows(cReadBlock& block);
    bool ReadRows(cReadBlock& block);

    cBaseArrayT<eSurfaceProperty> m_entries;
    cArray<cRow> m_rows;
};

extern template class cReflected<eSurfacePropertyTable, cObject>;
