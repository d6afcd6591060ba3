// Enumeration blocks: the bytes as a file holding an enumeration (its entries, flags, count and
// alias), read twice in a row into one enumeration. Versions, counts and entries that do not
// fit must fail the read; whatever reads must answer every query for every index and id it
// holds, list its entries, visit its references and copy itself, and nothing may stay behind
// once it is deleted.

#include "support/FuzzDataFile.h"

#include "gcKernel/script/gcEnumeration.h"

#include <vector>

namespace {

void Inspect(const gcEnumeration& e, cMemPool* pool)
{
    const int size = e.GetSize();
    for (int i = -1; i <= size; ++i) {
        const gcEnumEntryRef ref = e.Get(i);
        for (const int offset : {-1, 0, 1}) {
            e.IsValid(ref.sub, offset);
            e.GetSubObject(ref.sub, offset);
            e.GetSubObjectHandle(ref.sub, offset);
        }
        char name[gcEnumeration::kEntryNameSize] = "";
        e.GetEntryName(i, name);
        e.IsEntryReplicated(i);
    }
    std::vector<gcEnumEntryRef> list(static_cast<size_t>(size > 0 ? size : 0));
    e.BuildSubObjectList(list.data(), nullptr);
    e.HasReplicatedEntries();
    const_cast<gcEnumeration&>(e).VisitReferences(0, nullptr, nullptr, nullptr, 0);
    gcEnumeration* const copy = gcEnumeration::New(pool, nullptr);
    *copy = e;
    delete copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz enumerationBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.enu", data, size, [&](cFile& file) {
        gcEnumeration* const e = gcEnumeration::New(pool, nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            if (e->Read(file, pool)) {
                Inspect(*e, pool);
            }
        }
        delete e;
    });
    return 0;
}
