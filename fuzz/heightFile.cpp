// Height files: the bytes after a 12-byte head as a ".raw" file's content, the head giving
// the window a template reads out of it (its X offset, its rows below, its size). A file of
// a side not allowed or a window that does not fit must fail with the table untouched;
// otherwise every sample of the bordered table is a height in 0 to 1.

#include "support/FuzzSupport.h"

#include "eRuntime/terrain/eHeightFile.h"

#include <cstring>

namespace {
constexpr size_t kHeadBytes = 12;
constexpr size_t kMaxInput = 4 * 1024 * 1024; // bytes
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kHeadBytes || size > kMaxInput) {
        return 0;
    }
    int32_t head[3];
    std::memcpy(head, data, kHeadBytes);
    cArray<float> table;
    int side = 0;
    const int windowSize = head[2] % 70;
    if (!eHeightFile::ReadWindow("fuzz", data + kHeadBytes, static_cast<uint32_t>(size - kHeadBytes), head[0],
            head[1], windowSize, &table, &side)) {
        if (table.GetSize() != 0 || side != 0) {
            __builtin_trap(); // a failed read changed what it was given
        }
        return 0;
    }
    if (table.GetSize() != (windowSize + 2) * (windowSize + 2)) {
        __builtin_trap();
    }
    for (int i = 0; i < table.GetSize(); ++i) {
        if (!(table[i] >= 0.0f && table[i] <= 1.0f)) {
            __builtin_trap(); // a height outside 0 to 1
        }
    }
    return 0;
}
