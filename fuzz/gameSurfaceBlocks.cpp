// The game surface's stored block: the bytes as a file holding a surface (the engine part,
// then the events its version stores), read twice. Another version or a bad engine part
// must fail the read and step over the block; the events' scripts run nothing here.

#include "support/FuzzDataFile.h"

#include "gcKernel/entity/controller/gcSurface.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz gameSurfaceBlocks", 1024 * 1024);
    fuzz::ReadNewTwice<gcSurface>(scope, "input.srf", data, size, [](gcSurface& surface, cMemPool*) {
        surface.GetFlags();
        surface.GetOnTouchedRigidBody().IsEmpty();
    });
    return 0;
}
