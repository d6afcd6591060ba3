/*
 * Writes a platform chunk with no content, skips one on reading, and logs a platform without a
 * writer. Writing and skipping share one version constant, so they must change together.
 */
#include "eRuntime/system/ePlatformWriteTable.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cReflected.h"

namespace {
constexpr unsigned int kEmptyChunkVersion = 1;
}

void eWriteEmptyPlatformChunk(cFile& file)
{
    const cWriteBlock block(file, kEmptyChunkVersion);
}

bool eSkipPlatformChunk(cFile& file)
{
    return cReadPlatformBlock(file, nullptr, kEmptyChunkVersion);
}

void eLogMissingPlatformWriter(const char* className, unsigned int platform)
{
    cLogWarn_("%s: platform %u has no writer; its platform data is left out", className, platform);
}
