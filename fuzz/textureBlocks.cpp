// Texture blocks: the bytes as a file holding a texture map's stored form (its texture and
// object blocks inside, its mip-map flag and alpha shades, the platform chunk) and then a
// bump-offset map's, each read twice. Bad versions and chunks must fail the read; a map
// that reads names its image file, and nothing may stay behind once the maps are deleted.
// No device exists, so no image is loaded.

#include "support/FuzzDataFile.h"

#include "eRuntime/render/material/eBumpOffsetMap.h"
#include "eRuntime/render/material/eTextureMap.h"

#include "cFoundation/io/cFilename.h"

namespace {

template <class Map>
void ReadAndName(Map* map, cFile& file, cMemPool* pool)
{
    fuzz::ReadTwiceAndDelete(map, file, pool, [](const Map& read) {
        read.GetFilename();
        cFilename dependency;
        for (int i = 0; i < read.GetNumExternalDependencies(); ++i) {
            read.GetExternalDependency(i, &dependency);
        }
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz textureBlocks", 256 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.tex", data, size, [&](cFile& file) {
        ReadAndName(eTextureMap::New(pool, nullptr), file, pool);
        ReadAndName(eBumpOffsetMap::New(pool, nullptr), file, pool);
    });
    return 0;
}
