// String-table blocks: the bytes as a file holding a string table (its strings, each a
// counted text and a sub-handle, and the localize flag), read twice in a row into one table.
// Versions, counts and texts that do not fit or do not end must fail the read; whatever reads
// must answer every query for every slot and sub-handle it holds, give every text and name,
// visit its references and copy itself, and nothing may stay behind once it is deleted.

#include "support/FuzzDataFile.h"

#include "gcKernel/script/data/gcStringTable.h"

#include "cFoundation/text/cString.h"

#include <vector>

namespace {

void Inspect(const gcStringTable& table, cMemPool* pool)
{
    const int count = table.GetNumStrings();
    for (int i = -1; i <= count; ++i) {
        const gcString* const string = table.Get(i);
        const cSubHandleT<gcString> sub = string != nullptr ? string->GetHandle() : cSubHandleT<gcString>(0x10000u | uint32_t(i));
        for (const int offset : {-1, 0, 1}) {
            table.IsValid(sub, offset);
            table.GetSubObject(sub, offset);
            table.GetSubObjectHandle(sub, offset);
        }
        if (string != nullptr) {
            char name[gcString::kNameSize] = "";
            string->GetName(name);
            cStrLength(string->Get());
        }
    }
    std::vector<gcStringRef> list(static_cast<size_t>(count));
    table.BuildSubObjectList(list.data(), nullptr);
    const_cast<gcStringTable&>(table).VisitReferences(0, nullptr, nullptr, nullptr, 0);
    gcStringTable* const copy = gcStringTable::New(pool, nullptr);
    *copy = table;
    delete copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz stringTableBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.stb", data, size, [&](cFile& file) {
        gcStringTable* const table = gcStringTable::New(pool, nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            if (table->Read(file, pool)) {
                Inspect(*table, pool);
            }
        }
        delete table;
    });
    return 0;
}
