// Controller template blocks: the bytes as a file holding a primary controller template's
// stored form (its animation sets, two state machine handles, attack sets and dampening
// values), read twice in a row into one template. Bad versions, short blocks, counts the block
// cannot hold and sets of another class must fail the read, and nothing may stay behind once
// the template is deleted.

#include "support/FuzzControllerTemplate.h"
#include "support/FuzzDataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz controllerTemplateBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.et", data, size, [&](cFile& file) {
        fuzz::PlainControllerTemplate* const controllerTemplate = fuzz::PlainControllerTemplate::New(pool);
        controllerTemplate->Read(file, pool);
        controllerTemplate->Read(file, pool);
        delete controllerTemplate;
    });
    return 0;
}
