#pragma once

// eSaveFile: the stored form of one save: version, CRC-32 of the data, data size and the
// data, little-endian. A save is written whole to a temporary file that takes the save's
// name only once the device holds it, and its data reaches the caller only when every
// field checks out. Static; any thread, one path at a time.

#include "eRuntime/system/eMemCard.h"

#include <cstdint>

class eSaveFile {
public:
    static constexpr int kHeaderSize = 12; // version, CRC, size: 32 bits each
    static constexpr unsigned int kCRCSeed = 0xFFFFFFFFu;

    // kSuccess, or kSaveError (logged) with the save that had the name before left as it was.
    static eMemCard::eStatus Write(const char* path, uint32_t version, const void* data, int32_t size);
    // kSuccess with the data in outBuffer; kNoSaveFile when there is no file to read;
    // kCorruptedSaveFile (logged) when it is short, holds another size than expectedSize
    // or data that fails its CRC. outBuffer is untouched unless kSuccess.
    static eMemCard::eStatus Read(const char* path, void* outBuffer, int32_t expectedSize);
    // The same check of a save's bytes in memory; source names them in the log.
    static eMemCard::eStatus Parse(const uint8_t* bytes, uint64_t length, void* outBuffer, int32_t expectedSize,
        const char* source);
};
