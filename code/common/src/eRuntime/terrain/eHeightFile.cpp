/*
 * Reads and writes square height files of raw little-endian floats. ReadWindow finds the side from
 * the byte count, then copies a window with a border one sample wide into a table, turning each
 * sample into the range 0 to 1. Write stores a whole square in the order given, without clamping
 * or flipping it.
 */
#include "eRuntime/terrain/eHeightFile.h"

#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/io/cFilename.h"
#include "cFoundation/system/cLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

float ClampedSample(const uint8_t* at)
{
    // Building the word from single bytes makes the result independent of the host's byte order
    // and of the alignment of the data.
    const uint32_t word = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                          static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
    float sample = 0.0f;
    std::memcpy(&sample, &word, sizeof(sample));
    // Not a number fails both tests and counts as 0.
    return sample > 0.0f ? std::min(sample, 1.0f) : 0.0f;
}

bool IsAllowedSide(int side)
{
    return std::find(std::begin(eHeightFile::kAllowedSides), std::end(eHeightFile::kAllowedSides), side) !=
           std::end(eHeightFile::kAllowedSides);
}

} // namespace

int eHeightFile::GetSide(uint32_t bytes)
{
    // The root is truncated, so side * side samples never exceed the data, and a few surplus bytes
    // do not change the side found.
    const auto side = static_cast<int>(std::sqrt(static_cast<double>(bytes / kSampleBytes)));
    return IsAllowedSide(side) ? side : 0;
}

bool eHeightFile::ReadWindow(const char* file, const void* data, uint32_t bytes, int offsetX, int storedOffsetY,
                             int size, cArray<float>* outTable, int* outSide)
{
    const int side = GetSide(bytes);
    if (side == 0) {
        cLogWarn_("eHeightFile: [%s] of %u bytes is no square of an allowed side.", file, bytes);
        return false;
    }
    if (size < 1 || size > side) {
        cLogWarn_("eHeightFile: a window of %d samples does not fit [%s].", size, file);
        return false;
    }
    // One extra sample on each edge gives the normals at the window's rim a neighbour on both
    // sides.
    const int tableSide = size + 2;
    cArray<float> table;
    // Filling with 0 settles the samples that lie outside the file, since the loops below skip
    // them.
    table.SetSize(tableSide * tableSide, 0.0f);
    if (table.GetSize() != tableSide * tableSide) {
        return false;
    }
    const auto* const samples = static_cast<const uint8_t*>(data);
    // 64-bit: offsets come from data and may be anything.
    const int64_t firstRow = int64_t {side} - size - storedOffsetY;
    const int64_t firstColumn = int64_t {offsetX} - 1;
    // Y counts up from the file's last row. For a side of 65, a size of 33 and no offset, firstRow
    // is 32: table rows 1 to 33 take file rows 32 to 64, and row 34 would need row 65, so it stays
    // 0.
    for (int r = 0; r < tableSide; ++r) {
        const int64_t fileRow = firstRow + r - 1;
        if (fileRow < 0 || fileRow >= side) {
            continue;
        }
        for (int c = 0; c < tableSide; ++c) {
            const int64_t fileColumn = firstColumn + c;
            if (fileColumn >= 0 && fileColumn < side) {
                table[r * tableSide + c] = ClampedSample(samples + (fileRow * side + fileColumn) * kSampleBytes);
            }
        }
    }
    *outTable = table;
    *outSide = side;
    return true;
}

bool eHeightFile::Write(const char* path, int side, const float* samples)
{
    if (!IsAllowedSide(side)) {
        cLogError_("eHeightFile: no height file has %d samples a side.", side);
        return false;
    }
    cBuildPath(path);
    cFileHandle* const handle = cFileSystem::Create(path);
    if (handle == nullptr) {
        cLogError_("eHeightFile: [%s] cannot be created.", path);
        return false;
    }
    bool written = true;
    // The first short write ends the loop.
    for (int i = 0; i < side * side && written; ++i) {
        uint32_t word = 0;
        std::memcpy(&word, &samples[i], sizeof(word));
        const uint8_t bytes[kSampleBytes] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
            static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
        written = cFileSystem::Write(handle, bytes, kSampleBytes) == kSampleBytes;
    }
    // Close stands on the left of && so that the handle is closed even after a failed write, and a
    // failing Close also counts as failure.
    written = cFileSystem::Close(handle) && written;
    if (!written) {
        cLogError_("eHeightFile: [%s] could not be written whole.", path);
    }
    return written;
}
