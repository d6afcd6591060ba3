// The command-line look-up: a line of outside text searched for options through
// cGetCommandLineValue and the readers built on it. The first line of the input is an
// option name to look for, the rest the command line.

#include "support/FuzzSupport.h"

#include "cFoundation/system/cCommandLine.h"
#include "cFoundation/system/cSetPlatform.h"
#include "cFoundation/text/cStr.h"

namespace {

constexpr size_t kMaxInput = 4096; // bytes; only the first 255 characters are examined

// The options the foundation itself looks for, beside the one the input names.
constexpr const char* kKnownOptions[] = {"platform", "language", "left", "top"};

void LookUp(const char* name)
{
    cStr value("<untouched>");
    const bool present = cGetCommandLineValue(name, &value);
    if (present && value.GetLength() >= cStr::kSize) {
        __builtin_trap(); // a value longer than its cStr holds
    }
    cGetCommandLineValue(name, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInput) {
        return 0;
    }
    std::string name;
    std::string line;
    fuzz::SplitFirstLine(data, size, &name, &line);
    cSetCommandLine(line.c_str()); // the text outlives every look-up below
    LookUp(name.c_str());
    for (const char* option : kKnownOptions) {
        LookUp(option);
    }
    if (cGetPlatformFromCommandLine() >= cNumPlatforms) {
        __builtin_trap();
    }
    cSetCommandLine(nullptr);
    return 0;
}
