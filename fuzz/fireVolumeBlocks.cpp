// Fire detector and fire volume blocks: the bytes as a file holding a fire detector's stored
// form (its two events, colour, volume and shape, flags and counts), then a fire volume's,
// each read twice in a row and asked where it reaches. Bad versions, short blocks and shapes
// outside the fire volume types must fail the read, and nothing may stay behind once the
// objects are deleted.

#include "support/FuzzDataFile.h"

#include "gcKernel/fire/gcFireDetector.h"
#include "gcKernel/fire/gcFireVolume.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz fireVolumeBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    const mVec3 probe(0.25f, -0.5f, 1.0f);
    scope.ReadInput("input.fdt", data, size, [&](cFile& file) {
        fuzz::ReadTwiceAndDelete(gcFireDetector::New(pool, nullptr), file, pool,
            [&](const gcFireDetector& detector) { (void)detector.IsPosInside(probe); });
        fuzz::ReadTwiceAndDelete(gcFireVolume::New(pool, nullptr), file, pool, [&](const gcFireVolume& volume) {
            (void)volume.IsPosInside(probe);
            (void)volume.GetRadiusSq();
        });
    });
    return 0;
}
