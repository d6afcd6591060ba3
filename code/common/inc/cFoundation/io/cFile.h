#pragma once

// cFile: a data file of the foundation's format: a magic word (0xFBBFFBBF, or 0xFAAFFAAF
// for a packed file), the platform word of the writer, versioned blocks (cWriteBlock,
// cReadBlock) each starting at a multiple of 4, and the trailer 0xFEEFFEEF. Words are
// little-endian, or byte-reversed in files written for a big-endian platform. A file
// created for writing also lists the objects it depends on.
//
// A cFile owns its handle and its dependency table, and is used by one thread at a time.
// The process-wide switches below are read when a file is created; set them from the main
// thread while no file is being created.

#include "cFoundation/text/cStr.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

struct cFileHandle;
class cObject;

class cFile {
public:
    static constexpr uint32_t kMagic = 0xFBBFFBBFu;
    static constexpr uint32_t kPackedMagic = 0xFAAFFAAFu;
    static constexpr uint32_t kTrailer = 0xFEEFFEEFu;
    static constexpr int kMaxDependencies = 8192;

    cFile() = default;
    ~cFile() { Close(true); }
    cFile(const cFile&) = delete;
    cFile& operator=(const cFile&) = delete;

    // Creates the file's folders, then the file, and writes its header with the current
    // switches. False (logged) when the file cannot be created. An open file is closed
    // first.
    bool Create(const char* name);
    // Opens a data file written for this platform: false, without a message, when the
    // file cannot be read, has another magic or another platform word. The position is
    // then at the first block. An open file is closed first.
    bool Open(const char* name);
    // A created file gets its trailer and is stored (false when that failed, logged); a
    // file opened for reading steps over its trailer when skipTrailer is set. Nothing
    // when closed.
    bool Close(bool skipTrailer);

    bool IsOpen() const { return m_handle != nullptr; }
    bool WasCreated() const { return IsOpen() && !m_opened; }
    bool IsPacked() const { return m_packed; }
    bool AllowsLocalizedWrites() const { return m_localized; }
    // True for a created file whose words are written byte-reversed. A file opened for
    // reading is always in this machine's order: Open refuses the others.
    bool IsEndianSwapped() const { return m_swapped; }
    const char* GetFilename() const { return m_filename; }
    // 0 while closed.
    unsigned int GetCurrentPos() const { return static_cast<unsigned int>(m_position); }
    // Nothing while closed.
    void SetCurrentPos(unsigned int offset)
    {
        if (m_handle != nullptr) {
            m_position = offset;
        }
    }

    // Lists object once in a created file: false for a file opened for reading, for an
    // object listed already, and once kMaxDependencies are listed (logged).
    bool AddDependency(const cObject* object);
    int GetNumDependencies() const { return m_numDependencies; }
    // Null outside 0 to GetNumDependencies() - 1.
    const cObject* GetDependency(int index) const;

    static const char* GetDataDirectory() { return s_dataDir; }
    static void SetDataDirectory(const char* folder);
    // Each returns the previous setting.
    static bool EnableEndianSwap(bool enable);
    static bool EnablePackedWrites(bool enable);
    static bool EnableLocalizedWrites(bool enable);
    static unsigned int SetTargetPlatformId(unsigned int platformId);
    static unsigned int GetTargetPlatformId() { return s_nTargetPlatformId; }
    static void Backup(const char* name);

private:
    friend class cWriteBlock;
    friend class cReadBlock;

    // The fields of blocks go straight between the caller and the file's bytes: the whole
    // contents of a file opened for reading, the write buffer of a created one. The inline
    // paths below take what fits there; the rest goes to the out-of-line path beside each.
    //
    // A value of 1, 2 or 4 bytes in the file's byte order.
    template <typename T>
    void WriteValue(T value);
    template <typename T>
    T InFileOrder(T value) const;
    // count values back to back; nothing for a count below 1.
    template <typename T>
    void WriteValues(const T* values, int count);
    // size (at least 1) bytes as they are, never reversed; nothing for a file opened for
    // reading.
    void WriteBytes(const void* src, uint64_t size);
    // Writes word in the file's byte order at offset, before the position, and leaves the
    // position where it was: a block's end offset, filled in when the block closes.
    void PatchWord(uint64_t offset, uint32_t word);
    // The place in the write buffer for size bytes at the position, which then moves past
    // them; null, without moving, when the buffer cannot take them there.
    uint8_t* TakeInBuffer(uint64_t size);
    // size (at least 1) bytes; reads stop at the read limit and what they could not read is
    // zero.
    void ReadBytes(void* dst, uint64_t size);
    // The size bytes at offset, read in place, when they lie below the read limit: the
    // position moves past them. Null, without moving, when they do not.
    const uint8_t* TakeAt(uint64_t offset, uint64_t size);
    // The read limit: the end of the innermost open block, else of the file. cReadBlock
    // narrows it while it is open and restores it when it closes.
    uint64_t GetReadLimit() const { return m_readLimit; }
    void SetReadLimit(uint64_t limit) { m_readLimit = limit; }
    uint64_t GetSize() const;

    void WriteOutsideBuffer(const void* src, uint64_t size);
    void ReadPastLimit(void* dst, uint64_t size);
    // Hands the buffered bytes to the file system; the buffer is then empty.
    void FlushBuffer();
    // Clears every field that belongs to an open file.
    void Forget();

    // Created files gather their bytes here before they reach the file system, so that a
    // field costs a copy and a block's end offset is filled in place while the buffer
    // still holds it. Larger than the file system's own buffer, so a full buffer goes to
    // the system without being copied again.
    static constexpr uint64_t kWriteBufferSize = 1024 * 1024;

    cFileHandle* m_handle = nullptr; // null while closed
    bool m_opened = false; // true: opened for reading; false: created for writing
    bool m_packed = false;
    bool m_localized = false;
    bool m_swapped = false;
    cStr m_filename; // as given to Open or Create
    uint64_t m_position = 0; // offset of the next read or write
    // Reading: the file's bytes (owned by the handle) and the read limit, see GetReadLimit.
    const uint8_t* m_contents = nullptr;
    uint64_t m_readLimit = 0;
    // Writing: kWriteBufferSize bytes that hold the file's bytes from m_bufferStart on,
    // m_bufferLength of them written so far. m_bufferCapacity is kWriteBufferSize while a
    // created file has its buffer and 0 otherwise, so no other file takes the inline path.
    std::unique_ptr<uint8_t[]> m_buffer;
    uint64_t m_bufferStart = 0;
    uint64_t m_bufferLength = 0;
    uint64_t m_bufferCapacity = 0;
    int m_numDependencies = 0;
    std::unique_ptr<const cObject*[]> m_dependencies; // kMaxDependencies, while a created file is open

    static cStr s_dataDir;
    static bool s_bSwapEndianess;
    static bool s_bWritePack;
    static bool s_bWritePackLocalized;
    static unsigned int s_nTargetPlatformId; // platform id, 0 = PC
};

template <typename T>
inline T cFile::InFileOrder(T value) const
{
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4);
    if constexpr (sizeof(T) == 2) {
        return m_swapped ? std::bit_cast<T>(__builtin_bswap16(std::bit_cast<uint16_t>(value))) : value;
    } else if constexpr (sizeof(T) == 4) {
        return m_swapped ? std::bit_cast<T>(__builtin_bswap32(std::bit_cast<uint32_t>(value))) : value;
    }
    return value;
}

template <typename T>
inline void cFile::WriteValue(T value)
{
    const T stored = InFileOrder(value);
    WriteBytes(&stored, sizeof(stored));
}

template <typename T>
inline void cFile::WriteValues(const T* values, int count)
{
    if (count <= 0) {
        return;
    }
    if (sizeof(T) > 1 && m_swapped) {
        for (int i = 0; i < count; ++i) {
            WriteValue(values[i]);
        }
        return;
    }
    const uint64_t size = static_cast<uint64_t>(count) * sizeof(T);
    uint8_t* const place = TakeInBuffer(size);
    if (place == nullptr) [[unlikely]] {
        WriteOutsideBuffer(values, size);
        return;
    }
    // Element by element: a short array that was just stored is then read back in the
    // widths it was stored in, which the processor forwards without a stall.
    for (int i = 0; i < count; ++i) {
        std::memcpy(place + i * sizeof(T), &values[i], sizeof(T));
    }
}

inline uint8_t* cFile::TakeInBuffer(uint64_t size)
{
    // Before the buffer, at wraps around to far past its capacity.
    const uint64_t at = m_position - m_bufferStart;
    if (at > m_bufferLength || size > m_bufferCapacity - at) [[unlikely]] {
        return nullptr;
    }
    m_position += size;
    m_bufferLength = at + size > m_bufferLength ? at + size : m_bufferLength;
    return m_buffer.get() + at;
}

inline void cFile::WriteBytes(const void* src, uint64_t size)
{
    if (uint8_t* const place = TakeInBuffer(size)) [[likely]] {
        std::memcpy(place, src, size);
        return;
    }
    WriteOutsideBuffer(src, size);
}

inline void cFile::PatchWord(uint64_t offset, uint32_t word)
{
    // Before the buffer, at wraps around to far past its length.
    const uint64_t at = offset - m_bufferStart;
    if (at < m_bufferLength && m_bufferLength - at >= sizeof(word)) [[likely]] {
        const uint32_t stored = InFileOrder(word);
        std::memcpy(m_buffer.get() + at, &stored, sizeof(stored));
        return;
    }
    const uint64_t position = m_position;
    m_position = offset;
    WriteValue(word);
    m_position = position;
}

inline void cFile::ReadBytes(void* dst, uint64_t size)
{
    if (m_position + size <= m_readLimit) [[likely]] {
        std::memcpy(dst, m_contents + m_position, size);
        m_position += size;
        return;
    }
    ReadPastLimit(dst, size);
}

inline const uint8_t* cFile::TakeAt(uint64_t offset, uint64_t size)
{
    if (offset + size > m_readLimit) [[unlikely]] {
        return nullptr;
    }
    m_position = offset + size;
    return m_contents + offset;
}
