#include "cFoundation/system/cBuildInfo.h"

#include "cFoundation/system/cLog.h"

#include <cstring>

namespace {

constexpr char kBuildDateTime[] = __DATE__ " " __TIME__;

// A build step finds the marker in the built library and overwrites the 40 blanks
// after it, so the marker and the field must stay together in one array.
constexpr int kBuildInfoMarkerLength = 13;
constexpr int kBuildInfoFieldLength = 40;
[[gnu::used]] char g_buildInfo[] = "VCSBuildInfo:"
                                   "                                        ";
static_assert(sizeof(g_buildInfo) == kBuildInfoMarkerLength + kBuildInfoFieldLength + 1);

// Reads the six digits of "HH:MM:SS" as one decimal number; false for any other form.
bool ReadTimeDigits(const char* timeOfDay, uint32_t* outDigits)
{
    constexpr char kForm[] = "00:00:00"; // each '0' is a digit
    if (std::strlen(timeOfDay) != sizeof(kForm) - 1) {
        return false;
    }
    uint32_t digits = 0;
    for (size_t i = 0; i < sizeof(kForm) - 1; ++i) {
        const char c = timeOfDay[i];
        if (kForm[i] == ':') {
            if (c != ':') {
                return false;
            }
            continue;
        }
        if (c < '0' || c > '9') {
            return false;
        }
        digits = digits * 10u + static_cast<uint32_t>(c - '0');
    }
    *outDigits = digits;
    return true;
}

// Computed when the library loads.
const uint32_t g_buildId = cMakeBuildId(__TIME__);

} // namespace

const char* cGetBuildDateTime()
{
    return kBuildDateTime;
}

uint32_t cGetBuildId()
{
    return g_buildId;
}

const char* cGetBuildInfo()
{
    return g_buildInfo + kBuildInfoMarkerLength;
}

uint32_t cMakeBuildId(const char* timeOfDay)
{
    uint32_t digits = 0;
    if (timeOfDay == nullptr || !ReadTimeDigits(timeOfDay, &digits)) {
        cLogError_("cBuildInfo: [%s] is not a time of day.", timeOfDay != nullptr ? timeOfDay : "");
        return 0;
    }
    return digits | 1u;
}
