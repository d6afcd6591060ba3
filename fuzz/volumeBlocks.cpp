// Collision volumes: the bytes as a file holding an outer block of volume blocks, as the
// volumes' owners store them, read one after another into the same volume. A volume that
// reads is placed in a world and asked about movements that start inside it, cross it and
// pass it by; one that fails keeps what it held. Nothing may stay in the pool behind.

#include "support/FuzzDataFile.h"

#include "cFoundation/io/cReadBlock.h"
#include "eRuntime/world/eVolume.h"
#include "eRuntime/world/eVolumeQuery.h"
#include "eRuntime/world/eWorld.h"

namespace {

constexpr int kMaxVolumes = 8;

void Query(eWorld& world, eVolume& volume)
{
    volume.SetFilter(1, nullptr);
    volume.AddToWorld(&world);
    volume.SetVolumeFlagsOnOff(eVolume::kVolumeActive, 0);
    const mVec3 centre = volume.GetLocalToWorld().origin;
    const mVec3 moves[][2] = {
        {centre, centre},
        {mVec3(centre.x - 5.0f, centre.y - 5.0f, centre.z), mVec3(centre.x + 5.0f, centre.y + 5.0f, centre.z)},
        {mVec3(centre.x, centre.y + 1.0f, centre.z), mVec3(centre.x, centre.y - 1.0f, centre.z)},
    };
    for (const auto& move : moves) {
        for (const unsigned int flags : {0u, 1u, 2u}) {
            eVolumeQuery query(move[0], move[1], flags, 0xFF, &volume);
            world.QueryVolumes(&query, nullptr);
        }
    }
    volume.SetVolumeFlagsOnOff(0, eVolume::kVolumeActive);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz volumeBlocks", 256 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.vol", data, size, [&](cFile& file) {
        eWorld world;
        eVolume* const volume = eVolume::New(pool, nullptr);
        cReadBlock outer(file, 1, false);
        for (int i = 0; i < kMaxVolumes && outer.GetBytesLeft() > 0; ++i) {
            if (volume->Read(outer)) {
                Query(world, *volume);
            }
        }
        delete volume;
    });
    return 0;
}
