#pragma once

// eHeightFile: the ".raw" height files heightmap templates are built from: a square grid
// of 32-bit little-endian floats, rows one after the other, no header, 33 to 2049 samples
// a side. A sample is a normalised height (1 stands for 128 metres), clamped to 0…1; y
// counts up from the file's last row. Reads a template's window out of a file's bytes and
// writes such files. Any thread.

#include "cFoundation/container/cArray.h"

#include <cstdint>

class eHeightFile {
public:
    static constexpr int kAllowedSides[] = {33, 65, 129, 257, 513, 1025, 2049};
    static constexpr uint32_t kSampleBytes = 4;

    // The side of a file of bytes bytes (the truncated square root of its sample count);
    // 0 when that side is not allowed.
    static int GetSide(uint32_t bytes);

    // The window of size samples a side whose first column is offsetX and which has
    // storedOffsetY file rows below it, with a border of one sample, into outTable:
    // (size + 2)² samples, table row r + 1 from file row side − size − storedOffsetY + r,
    // table column c from file column offsetX − 1 + c, clamped to 0…1 (a sample that is
    // not a number counts 0). Samples outside the file read 0. False (logged for file),
    // with outTable and outSide as they were, for a side not allowed or a size below 1.
    static bool ReadWindow(const char* file, const void* data, uint32_t bytes, int offsetX, int storedOffsetY,
                           int size, cArray<float>* outTable, int* outSide);

    // Writes side × side samples (in stored order: the first row is the top) as a height
    // file at path, creating its folders. False, logged, when it cannot be written whole or
    // the side is not allowed.
    static bool Write(const char* path, int side, const float* samples);
};
