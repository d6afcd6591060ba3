// Set blocks: the bytes as a file holding a set, read as each kind of set (bools, floats,
// strings), twice in a row into one set. Versions, counts and values that do not fit must
// fail the read; whatever reads must give every value and its name, visit its references and
// copy itself, and nothing may stay behind once the set is deleted.

#include "support/FuzzDataFile.h"

#include "gcKernel/script/data/gcBoolSet.h"
#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/script/data/gcStringSet.h"

namespace {

template <class T>
void ReadAs(fuzz::DataFileScope& scope, const uint8_t* data, size_t size)
{
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.set", data, size, [&](cFile& file) {
        T* const set = T::New(pool, nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            if (!set->Read(file, pool)) {
                continue;
            }
            char name[gcNamedSet::kValueNameSize] = "";
            set->GetName(name);
            for (int i = -1; i <= set->GetSize(); ++i) {
                set->GetValue(i);
                set->GetValueName(i, name);
            }
            set->VisitReferences(0, nullptr, nullptr, nullptr, 0);
            delete set->Copy(pool, nullptr);
        }
        delete set;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz setBlocks", 4 * 1024 * 1024);
    ReadAs<gcBoolSet>(scope, data, size);
    ReadAs<gcFloatSet>(scope, data, size);
    ReadAs<gcStringSet>(scope, data, size);
    return 0;
}
