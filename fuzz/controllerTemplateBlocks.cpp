// Controller template blocks: the bytes as a file holding a primary controller template's
// stored form (its animation sets, two state machine handles, attack sets and dampening
// values), read twice in a row into one template. Bad versions, short blocks, counts the block
// cannot hold and sets of another class must fail the read, and nothing may stay behind once
// the template is deleted. Then, each from the start of the bytes, the PC biped, NPC biped
// and NPC flying templates, read twice each.

#include "support/FuzzControllerTemplate.h"
#include "support/FuzzDataFile.h"

#include "gcKernel/entity/controller/gcNPCBipedControllerTemplate.h"
#include "gcKernel/entity/controller/gcNPCFlyingControllerTemplate.h"
#include "gcKernel/entity/controller/gcPCBipedControllerTemplate.h"

namespace {

// The input read twice into a new T, from its start.
template <class T>
void ReadCreatureTemplate(fuzz::DataFileScope& scope, const uint8_t* data, size_t size)
{
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("creature.et", data, size,
                    [&](cFile& file) { fuzz::ReadTwiceAndDelete(T::New(pool, nullptr), file, pool); });
}

} // namespace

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
    ReadCreatureTemplate<gcPCBipedControllerTemplate>(scope, data, size);
    ReadCreatureTemplate<gcNPCBipedControllerTemplate>(scope, data, size);
    ReadCreatureTemplate<gcNPCFlyingControllerTemplate>(scope, data, size);
    return 0;
}
