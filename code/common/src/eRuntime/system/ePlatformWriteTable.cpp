#include "eRuntime/system/ePlatformWriteTable.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

namespace {
constexpr unsigned int kEmptyChunkVersion = 1;
}

void eWriteEmptyPlatformChunk(cFile& file)
{
    const cWriteBlock block(file, kEmptyChunkVersion);
}

bool eSkipPlatformChunk(cFile& file)
{
    const cReadBlock block(file, kEmptyChunkVersion, false);
    return block.GetVersion() != cReadBlock::kBadVersion;
}

void eLogMissingPlatformWriter(const char* className, unsigned int platform)
{
    cLogWarn_("%s: platform %u has no writer; its platform data is left out", className, platform);
}
