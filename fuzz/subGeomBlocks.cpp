// The stored blocks of an entity's sub-geometry configuration and partial controller: the
// bytes as a file of blocks holding, in a row, a configuration and a partial controller, each
// read twice. Another version must fail the read and step over its block.

#include "support/FuzzDataFile.h"

#include "gcKernel/entity/controller/gcEntityGeomConfig.h"
#include "gcKernel/entity/controller/gcPartialEntityController.h"

#include <cstdint>

namespace {

void Query(const gcEntityGeomConfig& config)
{
    char name[256] = "";
    config.GetName(name);
    config.GetStartDelay();
    config.GetAttachNode().IsEmpty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz subGeomBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    if (size > fuzz::DataFileScope::kMaxInput) {
        return 0;
    }
    scope.ReadInput("input.dat", data, size, [&](cFile& file) {
        fuzz::ReadTwiceAndDelete(gcEntityGeomConfig::New(pool, nullptr), file, pool,
                                 [](const gcEntityGeomConfig& read) { Query(read); });
        fuzz::ReadTwiceAndDelete(gcPartialEntityController::New(pool, nullptr), file, pool);
    });
    return 0;
}
