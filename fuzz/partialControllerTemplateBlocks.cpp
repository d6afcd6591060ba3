// Partial controller template blocks: the bytes as a file holding a look-at template's
// stored form twice (its name, state machine and look-at entry), then a partial body
// template's twice (its name, state machine, animation sets, slot and attack sets), each
// read twice in a row into one template. Bad versions, short blocks, counts the block cannot
// hold and sets of another class must fail the read, and nothing may stay behind once the
// templates are deleted.

#include "support/FuzzDataFile.h"

#include "gcKernel/entity/controller/gcLookAtControllerTemplate.h"
#include "gcKernel/entity/controller/gcPartialBodyControllerTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz partialControllerTemplateBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.et", data, size, [&](cFile& file) {
        fuzz::ReadTwiceAndDelete(gcLookAtControllerTemplate::New(pool, nullptr), file, pool);
        fuzz::ReadTwiceAndDelete(gcPartialBodyControllerTemplate::New(pool, nullptr), file, pool);
    });
    return 0;
}
