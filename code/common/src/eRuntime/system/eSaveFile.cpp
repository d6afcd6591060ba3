/*
 * Stores a save as a header of three words (version, CRC of the data, data size) followed by the
 * data, and reads it back. Write goes through the file system's create and close; Read opens the
 * file and leaves the checks to Parse, which works on bytes in memory. Both sides use DataCRC, so
 * changing its seed would make existing saves fail.
 */
#include "eRuntime/system/eSaveFile.h"

#include "cFoundation/io/cCRC.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/system/cLog.h"

#include <cstring>

namespace {

void PutWord(uint8_t* out, uint32_t word)
{
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first, whatever the machine's own order: 0x11223344 is stored as 44 33 22
        // 11.
        out[i] = static_cast<uint8_t>(word >> (8 * i));
    }
}

uint32_t GetWord(const uint8_t* in)
{
    // The casts come before the shifts because a byte of 128 or more shifted by 24 would not fit a
    // signed int.
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16
        | static_cast<uint32_t>(in[3]) << 24;
}

unsigned int DataCRC(const void* data, int32_t size)
{
    return cCRC::Calc(data, size, eSaveFile::kCRCSeed);
}

} // namespace

eMemCard::eStatus eSaveFile::Write(const char* path, uint32_t version, const void* data, int32_t size)
{
    // Null data is accepted when size is 0; the file then holds just the header.
    if (size < 0 || (size > 0 && data == nullptr)) {
        cLogError_("eSaveFile: [%s] has no data of %d bytes to save.", path, static_cast<int>(size));
        return eMemCard::kSaveError;
    }
    cFileHandle* const file = cFileSystem::Create(path);
    if (file == nullptr) {
        cLogError_("eSaveFile: [%s] cannot be created.", path);
        return eMemCard::kSaveError;
    }
    cFileSystem::SyncOnClose(file);
    uint8_t header[kHeaderSize];
    PutWord(header, version);
    PutWord(header + 4, DataCRC(data, size));
    PutWord(header + 8, static_cast<uint32_t>(size));
    const unsigned int dataSize = static_cast<unsigned int>(size);
    const bool written = cFileSystem::Write(file, header, kHeaderSize) == kHeaderSize
        && (dataSize == 0 || cFileSystem::Write(file, data, dataSize) == dataSize);
    // Close stores the file only when every byte was written; otherwise the earlier save stays.
    return cFileSystem::Close(file) && written ? eMemCard::kSuccess : eMemCard::kSaveError;
}

eMemCard::eStatus eSaveFile::Read(const char* path, void* outBuffer, int32_t expectedSize)
{
    cFileHandle* const file = cFileSystem::Open(path);
    if (file == nullptr) {
        return eMemCard::kNoSaveFile;
    }
    // Parse reads straight from the open file's contents, so Close has to come after it.
    const eMemCard::eStatus status = Parse(static_cast<const uint8_t*>(cFileSystem::GetContents(file)),
        cFileSystem::GetSize(file), outBuffer, expectedSize, path);
    cFileSystem::Close(file);
    return status;
}

eMemCard::eStatus eSaveFile::Parse(const uint8_t* bytes, uint64_t length, void* outBuffer, int32_t expectedSize,
    const char* source)
{
    // This test must come first: the words read below need a full header, and the unsigned length
    // - kHeaderSize would wrap on a shorter file.
    if (length < kHeaderSize) {
        cLogWarn_("eSaveFile: [%s] is cut short: %llu bytes.", source, static_cast<unsigned long long>(length));
        return eMemCard::kCorruptedSaveFile;
    }
    const int32_t size = static_cast<int32_t>(GetWord(bytes + 8));
    if (size != expectedSize || size < 0) {
        cLogWarn_("eSaveFile: [%s] holds %d bytes of data, not %d.", source, static_cast<int>(size),
            static_cast<int>(expectedSize));
        return eMemCard::kCorruptedSaveFile;
    }
    // Bytes beyond the stated size are accepted and ignored.
    if (length - kHeaderSize < static_cast<uint64_t>(size)) {
        cLogWarn_("eSaveFile: [%s] is cut short: %llu of %d bytes of data.", source,
            static_cast<unsigned long long>(length - kHeaderSize), static_cast<int>(size));
        return eMemCard::kCorruptedSaveFile;
    }
    const uint8_t* const data = bytes + kHeaderSize;
    if (DataCRC(data, size) != GetWord(bytes + 4)) {
        cLogWarn_("eSaveFile: [%s] fails its CRC.", source);
        return eMemCard::kCorruptedSaveFile;
    }
    // The buffer is written only after all checks pass, so a failed load leaves it untouched.
    if (size > 0) {
        std::memcpy(outBuffer, data, static_cast<size_t>(size));
    }
    return eMemCard::kSuccess;
}
