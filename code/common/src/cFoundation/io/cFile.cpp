/*
 * Writes and reads binary data files through cFileSystem, one open file per object. Create copies
 * the static write settings into the object and writes a two-word header, the element calls move
 * the payload, and Close ends a written file with a trailer before the file system puts it in
 * place. Open accepts a file only after checking its header. Changing a static setting therefore
 * leaves a file already being written as it is.
 */
#include "cFoundation/io/cFile.h"

#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/io/cFilename.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

// Words are moved between memory and file as they lie in memory; files of this
// platform are little-endian.
static_assert(std::endian::native == std::endian::little, "data files are read in this machine's order");

cStr cFile::s_dataDir;
bool cFile::s_bSwapEndianess = false;
bool cFile::s_bWritePack = false;
bool cFile::s_bWritePackLocalized = false;
unsigned int cFile::s_nTargetPlatformId = 0;

namespace {

constexpr uint64_t kSwapChunkSize = 1024; // bytes reversed per pass, a multiple of 4
constexpr uint64_t kLargestTransfer = 1u << 30; // bytes per call to the file system

// A remainder shorter than elementSize is left alone: with size 10 and elementSize 4, the last two
// bytes keep their order.
void ReverseEach(uint8_t* bytes, uint64_t size, int elementSize)
{
    for (uint64_t offset = 0; offset + elementSize <= size; offset += elementSize) {
        std::reverse(bytes + offset, bytes + offset + elementSize);
    }
}

// The file system takes an unsigned int count, so a 64-bit size goes out in pieces: 2.5 GiB
// becomes 1, 1 and 0.5 GiB. A short piece ends the loop, and the bytes accepted so far are
// returned.
uint64_t WriteBytes(cFileHandle* handle, const uint8_t* src, uint64_t size)
{
    uint64_t done = 0;
    while (done < size) {
        const unsigned int piece = static_cast<unsigned int>(std::min(size - done, kLargestTransfer));
        const unsigned int written = cFileSystem::Write(handle, src + done, piece);
        done += written;
        if (written != piece) {
            break;
        }
    }
    return done;
}

uint64_t ReadBytes(cFileHandle* handle, uint8_t* dst, uint64_t size)
{
    uint64_t done = 0;
    while (done < size) {
        const unsigned int piece = static_cast<unsigned int>(std::min(size - done, kLargestTransfer));
        const unsigned int got = cFileSystem::Read(handle, dst + done, piece);
        done += got;
        if (got != piece) {
            break;
        }
    }
    return done;
}

} // namespace

bool cFile::Create(const char* name)
{
    // Must run while m_opened still describes the previous file, because Close uses it to decide
    // whether a trailer is due.
    Close(true);
    cBuildPath(name);
    cStrCopy(m_filename.Get(), name, cStr::kSize);
    m_handle = cFileSystem::Create(name);
    if (m_handle == nullptr) {
        cLogWarn_("Unable to create file: [%s]", m_filename.Get());
        return false;
    }
    m_opened = false;
    m_packed = s_bWritePack;
    m_localized = s_bWritePackLocalized;
    m_swapped = s_bSwapEndianess;
    m_readLimit = 0;
    m_numDependencies = 0;
    // If this allocation fails the file can still be written; AddDependency finds the null table
    // and refuses.
    m_dependencies.reset(new (std::nothrow) const cObject*[kMaxDependencies]());
    WriteWord(m_packed ? kPackedMagic : kMagic);
    WriteWord(s_nTargetPlatformId);
    return true;
}

bool cFile::Open(const char* name)
{
    Close(true);
    cStrCopy(m_filename.Get(), name, cStr::kSize);
    m_handle = cFileSystem::Open(name);
    if (m_handle == nullptr) {
        return false;
    }
    uint32_t header[2]; // magic, platform; as they lie in the file
    // Read zero-fills what a short file lacks, so the checks below do not see uninitialised words.
    const bool complete = cFileSystem::Read(m_handle, header, sizeof(header)) == sizeof(header);
    const bool knownMagic = header[0] == kMagic || header[0] == kPackedMagic;
    if (!complete || !knownMagic || header[1] != 0) {
        cFileSystem::Close(m_handle);
        m_handle = nullptr;
        return false;
    }
    m_opened = true;
    m_packed = header[0] == kPackedMagic;
    m_localized = false;
    m_swapped = false;
    m_readLimit = GetSize();
    return true;
}

// Gives true when nothing is open and false when a written file could not be stored. The trailer
// has to precede cFileSystem::Close, which flushes the buffer and renames the temporary file to
// its final name.
bool cFile::Close(bool skipTrailer)
{
    if (m_handle == nullptr) {
        return true;
    }
    if (!m_opened) {
        WriteWord(kTrailer); // whatever skipTrailer says: a data file always ends with it
    } else if (skipTrailer) {
        SetCurrentPos(GetCurrentPos() + sizeof(kTrailer));
    }
    const bool stored = cFileSystem::Close(m_handle);
    m_handle = nullptr;
    m_readLimit = 0;
    m_numDependencies = 0;
    m_dependencies.reset();
    return stored;
}

unsigned int cFile::GetCurrentPos() const
{
    return cFileSystem::GetCurrentPos(m_handle);
}

void cFile::SetCurrentPos(unsigned int offset)
{
    cFileSystem::SetCurrentPos(m_handle, offset);
}

uint64_t cFile::GetSize() const
{
    return cFileSystem::GetSize(m_handle);
}

// True means the object was newly listed; a duplicate, a full table or a file that is not being
// written gives false. Objects keep the order of their addition, which is the index GetDependency
// takes.
bool cFile::AddDependency(const cObject* object)
{
    if (m_dependencies == nullptr) {
        return false;
    }
    const cObject* const* listed = m_dependencies.get();
    if (std::find(listed, listed + m_numDependencies, object) != listed + m_numDependencies) {
        return false;
    }
    if (m_numDependencies >= kMaxDependencies) {
        cLogWarn_("cFile: dependency table of [%s] is full.", m_filename.Get());
        return false;
    }
    m_dependencies[m_numDependencies++] = object;
    return true;
}

const cObject* cFile::GetDependency(int index) const
{
    return index >= 0 && index < m_numDependencies ? m_dependencies[index] : nullptr;
}

uint64_t cFile::WriteElements(const void* src, uint64_t count, int elementSize)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(src);
    const uint64_t size = count * static_cast<uint64_t>(elementSize);
    if (!m_swapped || elementSize == 1) {
        return WriteBytes(m_handle, bytes, size);
    }
    // The caller's data is const, so elements are reversed in a copy. 3000 bytes go out as 1024,
    // 1024 and 952; elementSize must divide the chunk size, or an element would be split between
    // two passes.
    uint8_t chunk[kSwapChunkSize];
    uint64_t done = 0;
    while (done < size) {
        const uint64_t piece = std::min(size - done, kSwapChunkSize);
        std::memcpy(chunk, bytes + done, piece);
        ReverseEach(chunk, piece, elementSize);
        const uint64_t written = WriteBytes(m_handle, chunk, piece);
        done += written;
        if (written != piece) {
            break;
        }
    }
    return done;
}

uint64_t cFile::ReadElements(void* dst, uint64_t count, int elementSize)
{
    uint8_t* bytes = static_cast<uint8_t*>(dst);
    const uint64_t size = count * static_cast<uint64_t>(elementSize);
    const uint64_t position = GetCurrentPos();
    // If 10 bytes remain before m_readLimit and four 4-byte elements are wanted, 10 bytes are
    // read, the other 6 are zeroed and 10 is returned.
    const uint64_t available = m_readLimit > position ? m_readLimit - position : 0;
    const uint64_t done = ReadBytes(m_handle, bytes, std::min(size, available));
    if (done < size) {
        std::memset(bytes + done, 0, size - done);
    }
    if (m_swapped && elementSize > 1) {
        ReverseEach(bytes, size, elementSize);
    }
    return done;
}

void cFile::SetDataDirectory(const char* folder)
{
    cStrCopy(s_dataDir.Get(), folder, cStr::kSize);
}

// Returns the previous setting, so that a caller can put it back afterwards.
bool cFile::EnableEndianSwap(bool enable)
{
    return std::exchange(s_bSwapEndianess, enable);
}

bool cFile::EnablePackedWrites(bool enable)
{
    return std::exchange(s_bWritePack, enable);
}

bool cFile::EnableLocalizedWrites(bool enable)
{
    return std::exchange(s_bWritePackLocalized, enable);
}

unsigned int cFile::SetTargetPlatformId(unsigned int platformId)
{
    return std::exchange(s_nTargetPlatformId, platformId);
}

// Moves the file into the backups folder instead of copying it, so the name is free afterwards.
// Does nothing while backups are disabled.
void cFile::Backup(const char* name)
{
    cFileSystem::Backup(name);
}
