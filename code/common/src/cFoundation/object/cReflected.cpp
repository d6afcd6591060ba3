/*
 * Accepts a block whose version lies from oldest to newest, both included. Others are refused with
 * a warning, except kBadVersion, which is refused without one here.
 */
#include "cFoundation/object/cReflected.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/system/cLog.h"

bool cAcceptBlockVersion(const cReadBlock& block, const char* className, unsigned int oldest, unsigned int newest)
{
    const unsigned int version = block.GetVersion();
    if (version >= oldest && version <= newest) {
        return true;
    }
    if (version != cReadBlock::kBadVersion) {
        cLogWarn_("%s: skipped a block of version %u in [%s]; versions %u to %u are read.", className, version,
            block.GetFile().GetFilename(), oldest, newest);
    }
    return false;
}
