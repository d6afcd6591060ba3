/*
 * Keeps the index of the current platform and translates between indexes and short names. A
 * cSetPlatform object switches the platform for its lifetime and then restores the one it found,
 * so nested objects must end in reverse order.
 */
#include "cFoundation/system/cSetPlatform.h"

#include "cFoundation/system/cCommandLine.h"
#include "cFoundation/text/cStr.h"
#include "cFoundation/text/cString.h"

#include <iterator>

namespace {

// The position is the platform's index, so the order matters: "pc" is 0 and "ps2" is 3.
const char* const kPlatformNames[] = {"pc", "gc", "xbox", "ps2", "psp", "pcr", "ps3", "x360", "wii", "switch", "ps4", "xb1"};
static_assert(std::size(kPlatformNames) == cNumPlatforms, "cSetPlatform: one name per platform");

unsigned int s_nCurrentPlatform = 0;

} // namespace

unsigned int cGetCurrentPlatform()
{
    return s_nCurrentPlatform;
}

void cSetCurrentPlatform(unsigned int platform)
{
    s_nCurrentPlatform = platform;
}

const char* cGetPlatformName(unsigned int platform)
{
    return platform < cNumPlatforms ? kPlatformNames[platform] : nullptr;
}

// "/platform=ps2" gives 3. A missing option or an unknown name gives 0, the same as "pc". The
// current platform is not changed.
unsigned int cGetPlatformFromCommandLine()
{
    cStr value;
    if (!cGetCommandLineValue("platform", &value)) {
        return 0;
    }
    for (unsigned int platform = 0; platform < cNumPlatforms; ++platform) {
        if (cStrCompare(value.Get(), kPlatformNames[platform], false) == 0) {
            return platform;
        }
    }
    return 0;
}

cSetPlatform::cSetPlatform(int platform) : m_nPrevious(s_nCurrentPlatform)
{
    // A negative index turns into a large unsigned one, for which cGetPlatformName returns null.
    s_nCurrentPlatform = static_cast<unsigned int>(platform);
}

cSetPlatform::~cSetPlatform()
{
    s_nCurrentPlatform = m_nPrevious;
}
