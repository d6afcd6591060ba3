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

#include <cstdint>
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
    unsigned int GetCurrentPos() const;
    void SetCurrentPos(unsigned int offset);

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

    // count elements of elementSize bytes (1, 2 or 4) in the file's byte order; bytes
    // and raw data are never reversed. Reads stop at the read limit; what they could not
    // read is zero. Both return the elements' bytes moved.
    uint64_t WriteElements(const void* src, uint64_t count, int elementSize);
    uint64_t ReadElements(void* dst, uint64_t count, int elementSize);
    // The read limit: the end of the innermost open block, else of the file. cReadBlock
    // narrows it while it is open and restores it when it closes.
    uint64_t GetReadLimit() const { return m_readLimit; }
    void SetReadLimit(uint64_t limit) { m_readLimit = limit; }
    uint64_t GetSize() const;

    bool WriteWord(uint32_t word) { return WriteElements(&word, 1, sizeof(word)) == sizeof(word); }

    cFileHandle* m_handle = nullptr; // null while closed
    bool m_opened = false; // true: opened for reading; false: created for writing
    bool m_packed = false;
    bool m_localized = false;
    bool m_swapped = false;
    cStr m_filename; // as given to Open or Create
    uint64_t m_readLimit = 0; // bytes, see GetReadLimit
    int m_numDependencies = 0;
    std::unique_ptr<const cObject*[]> m_dependencies; // kMaxDependencies, while a created file is open

    static cStr s_dataDir;
    static bool s_bSwapEndianess;
    static bool s_bWritePack;
    static bool s_bWritePackLocalized;
    static unsigned int s_nTargetPlatformId; // platform id, 0 = PC
};
