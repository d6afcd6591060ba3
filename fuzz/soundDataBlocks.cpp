// Sound asset blocks: the bytes as a file holding a sound data map's stored form (the map's
// block around the sound's block, its object part, settings and platform chunk), read twice
// in a row. Bad versions and categories must fail the read, and nothing may stay behind once
// the sound is deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/sound/eSoundDataMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz soundDataBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.snd", data, size, [&](cFile& file) {
        eSoundDataMap* const sound = eSoundDataMap::New(pool, nullptr);
        sound->Read(file, pool);
        sound->Read(file, pool);
        if (sound->GetCategory() < eSoundData::kCatMusic || sound->GetCategory() > eSoundData::kCatVO) {
            __builtin_trap(); // a category the volume tables do not have
        }
        delete sound;
    });
    return 0;
}
