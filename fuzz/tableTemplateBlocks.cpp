// Table-template blocks: the bytes as a file holding a table template (its column names, its
// columns of every kind with their cells, its row count and row order), read twice in a row
// into one table; and the same bytes as the stream form of a table's cells (a profile's or a
// save game's), restored into a table with a column of each kind and into each table that
// read. Versions, counts, lengths and row orders that do not fit must fail the
// read and leave nothing half-read; whatever reads must give every cell as a number, text,
// GUID and string, compare its rows, sort them, write and read its stream form again, visit
// its references and copy itself, and nothing may stay behind once it is deleted.

#include "support/FuzzDataFile.h"
#include "support/FuzzTableData.h"

#include "gcKernel/script/data/gcTableTemplate.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/value/gcValNumber.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cGUID.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMaxRowsAsked = 64; // rows whose cells are each asked for

void InspectColumn(const gcTableColumn& column, int rows)
{
    char name[gcTableColumn::kNameSize] = "";
    column.GetName(name);
    column.IsValid();
    column.GetNumCells();
    column.GetContainer();
    for (int row = -1; row <= std::min(rows, kMaxRowsAsked); ++row) {
        column.Get(row);
        char16_t text[64];
        column.Get(row, text, 64);
        column.Get(row, text, 1);
        cGUID guid;
        column.Get(row, guid);
        gcStringRef ref;
        column.Get(row, ref);
        column.Compare(row, row + 1);
    }
}

void Inspect(gcTableTemplate& table, const uint8_t* data, size_t size, cMemPool* pool)
{
    const int rows = table.GetNumRows();
    for (int c = -1; c <= table.GetNumColumns(); ++c) {
        char name[gcTableTemplate::kColumnNameSize] = "";
        table.GetColumnName(c, name);
        if (const gcTableColumn* const column = table.GetColumn(c)) {
            InspectColumn(*column, rows);
        }
    }
    for (int i = -1; i <= std::min(table.GetQueryRowCount(), kMaxRowsAsked); ++i) {
        table.GetQueryResult(i);
    }

    cBaseArrayT<gcValue> columns(nullptr);
    cBaseArrayT<gcValue> directions(nullptr);
    for (int c = 0; c < table.GetNumColumns(); ++c) {
        columns.Add(gcValNumber::Make(pool, float(c)));
        directions.Add(gcValNumber::Make(pool, c % 2 == 0 ? 1.0f : -1.0f));
    }
    gcEvent* const none = gcEvent::New(pool, nullptr);
    table.Query(columns, directions, *none, *none, *none);
    delete none;

    std::vector<uint8_t> stream(64 * 1024);
    cOutStream out(stream.data(), int(stream.size()), false);
    table.Write(out);
    if (!out.HasBufferOverflowed()) {
        cInStream in(stream.data(), out.NumBytesWritten());
        if (!table.Read(in)) {
            __builtin_trap(); // a table refuses its own stream form
        }
    }
    cInStream fuzzed(data, int(size));
    table.Read(fuzzed);

    table.VisitReferences(0, nullptr, nullptr, nullptr, 0);
    gcTableTemplate* const copy = gcTableTemplate::New(pool, nullptr);
    *copy = table;
    delete copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::TableData tableData;
    static fuzz::DataFileScope scope("fuzz tableTemplateBlocks", 8 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    if (size <= fuzz::DataFileScope::kMaxInput) {
        cInStream restore(data, int(size));
        if (tableData.table->Read(restore)) {
            Inspect(*tableData.table, nullptr, 0, pool);
        }
    }
    scope.ReadInput("input.tt", data, size, [&](cFile& file) {
        fuzz::ReadTwiceAndDelete(gcTableTemplate::New(pool, nullptr), file, pool,
                                 [&](gcTableTemplate& table) { Inspect(table, data, size, pool); });
    });
    return 0;
}
