// The settings file through osSettingsFile::Parse: any text must parse without fault, and
// what it keeps must write out in a form that parses back to the same keys and values.

#include "support/FuzzSupport.h"

#include "settings/osSettingsFile.h"
#include "settings/osSettingsNode.h"

namespace {

constexpr size_t kMaxInput = 64 * 1024; // bytes; a settings file is a few KiB

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInput) {
        return 0;
    }
    // The file is read whole as bytes: NUL bytes and all reach the parser.
    const std::string text(reinterpret_cast<const char*>(data), size);
    osSettingsNode root;
    osSettingsFile::Parse(text, "fuzz", &root);

    const std::string written = osSettingsFile::Format(root);
    osSettingsNode again;
    osSettingsFile::Parse(written, "fuzz", &again);
    if (osSettingsFile::Format(again) != written) {
        __builtin_trap(); // the writer and the reader disagree on the form
    }
    return 0;
}
