#pragma once

// What the table-template target and its seed writer share: the column names (an
// enumeration of six entries) and a string table for a string-table column, under fixed
// GUIDs in groups of a pool of their own, as data loaded from files of their own would be,
// so that a table read finds what the seeds' tables name; and a table of three rows with a
// column of each kind on them, whose stream form the target restores.

#include "gcKernel/script/data/gcStringTableGroup.h"
#include "gcKernel/script/data/gcTableColumnByte.h"
#include "gcKernel/script/data/gcTableColumnFloat.h"
#include "gcKernel/script/data/gcTableColumnGUID.h"
#include "gcKernel/script/data/gcTableColumnShort.h"
#include "gcKernel/script/data/gcTableColumnStringBuffer.h"
#include "gcKernel/script/data/gcTableColumnStringTable.h"
#include "gcKernel/script/data/gcTableTemplate.h"
#include "gcKernel/script/gcEnumerationGroup.h"

#include "cFoundation/memory/cDynamicMemPool.h"

namespace fuzz {

class TableData {
public:
    static constexpr int kColumns = 6; // one for each kind

    TableData()
    {
        m_names->AddObject(names, cGUID(0x7AB1E, 0x5EED), false, false);
        m_strings->AddObject(strings, cGUID(0x7AB1F, 0x5EED), false, false);
        for (int i = 0; i < kColumns; ++i) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, names);
            entry->SetName("Column");
            gcEnumEntryRef ref;
            names->AddNew(entry, &ref);
        }
        table = MakeTable(&m_pool);
    }
    ~TableData()
    {
        delete table;
        delete m_strings;
        delete m_names;
    }
    TableData(const TableData&) = delete;
    TableData& operator=(const TableData&) = delete;

    // A table of three rows on the column names, a column of each kind, cells filled in.
    gcTableTemplate* MakeTable(cMemPool* pool) const
    {
        gcTableTemplate* const made = gcTableTemplate::New(pool, nullptr);
        made->SetName("Loadout");
        made->SetColumnNames(cHandleT<gcEnumeration>(names));
        made->Reset(pool, false);
        gcTableColumnStringBuffer* const buffers = gcTableColumnStringBuffer::New(pool, nullptr);
        buffers->GetProperties()->FindProperty("BufferSize")->SetValue(*buffers, 12);
        gcTableColumnStringTable* const texts = gcTableColumnStringTable::New(pool, nullptr);
        texts->SetStringTable(cHandleT<gcStringTable>(strings));
        gcTableColumn* const columns[kColumns] = {gcTableColumnByte::New(pool, nullptr),
            gcTableColumnShort::New(pool, nullptr), gcTableColumnFloat::New(pool, nullptr),
            gcTableColumnGUID::New(pool, nullptr), buffers, texts};
        for (int c = 0; c < kColumns; ++c) {
            made->GetColumns().Set(c, columns[c]);
        }
        made->SetNumRows(3);
        const char16_t* const cells[3][kColumns] = {
            {u"7", u"-300", u"2.5", u"0000000A0000000B", u"Axe", u"Hose"},
            {u"255", u"1", u"-0.25", u"", u"", u"Ladder"},
            {u"0", u"30000", u"1e10", u"00000001FFFFFFFF", u"Breathing set", u""},
        };
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                made->GetColumn(c)->Set(r, cells[r][c], false);
            }
        }
        made->Reset(pool, false);
        return made;
    }

private:
    cDynamicMemPool m_pool {"fuzz TableData", 1u << 18, 0};
    gcEnumerationGroup* m_names = gcEnumerationGroup::New(&m_pool, nullptr);
    gcStringTableGroup* m_strings = gcStringTableGroup::New(&m_pool, nullptr);

public:
    gcEnumeration* const names = gcEnumeration::New(&m_pool, nullptr);
    gcStringTable* const strings = gcStringTable::New(&m_pool, nullptr);
    gcTableTemplate* table = nullptr;
};

} // namespace fuzz
