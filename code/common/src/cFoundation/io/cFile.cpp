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

constexpr uint64_t kLargestTransfer = 1u << 30; // bytes per call to the file system

void WriteToSystem(cFileHandle* handle, uint64_t offset, const uint8_t* src, uint64_t size)
{
    cFileSystem::SetCurrentPos(handle, static_cast<unsigned int>(offset));
    uint64_t done = 0;
    while (done < size) {
        const unsigned int piece = static_cast<unsigned int>(std::min(size - done, kLargestTransfer));
        const unsigned int written = cFileSystem::Write(handle, src + done, piece);
        done += written;
        if (written != piece) {
            break; // the handle keeps the failure; Close reports it
        }
    }
}

} // namespace

bool cFile::Create(const char* name)
{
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
    m_dependencies.reset(new (std::nothrow) const cObject*[kMaxDependencies]());
    WriteValue(m_packed ? kPackedMagic : kMagic);
    WriteValue(static_cast<uint32_t>(s_nTargetPlatformId));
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
    m_contents = static_cast<const uint8_t*>(cFileSystem::GetContents(m_handle));
    m_readLimit = GetSize();
    uint32_t header[2] = {}; // magic, platform; as they lie in the file
    const uint8_t* const stored = TakeAt(0, sizeof(header));
    if (stored != nullptr) {
        std::memcpy(header, stored, sizeof(header));
    }
    const bool knownMagic = header[0] == kMagic || header[0] == kPackedMagic;
    if (stored == nullptr || !knownMagic || header[1] != 0) {
        cFileSystem::Close(m_handle);
        Forget();
        return false;
    }
    m_opened = true;
    m_packed = header[0] == kPackedMagic;
    m_localized = false;
    m_swapped = false;
    return true;
}

bool cFile::Close(bool skipTrailer)
{
    if (m_handle == nullptr) {
        return true;
    }
    if (!m_opened) {
        WriteValue(kTrailer); // whatever skipTrailer says: a data file always ends with it
        FlushBuffer();
    } else if (skipTrailer) {
        SetCurrentPos(GetCurrentPos() + sizeof(kTrailer));
    }
    const bool stored = cFileSystem::Close(m_handle);
    Forget();
    return stored;
}

void cFile::Forget()
{
    m_handle = nullptr;
    m_position = 0;
    m_contents = nullptr;
    m_readLimit = 0;
    m_buffer.reset();
    m_bufferStart = 0;
    m_bufferLength = 0;
    m_bufferCapacity = 0;
    m_numDependencies = 0;
    m_dependencies.reset();
}

uint64_t cFile::GetSize() const
{
    return cFileSystem::GetSize(m_handle);
}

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

void cFile::FlushBuffer()
{
    if (m_bufferLength > 0) {
        WriteToSystem(m_handle, m_bufferStart, m_buffer.get(), m_bufferLength);
        m_bufferLength = 0;
    }
}

// The buffer cannot take the bytes where they go: it moves there, and what it held goes to
// the file system first. A created file takes its buffer at its first write; bytes that do
// not fit even an empty buffer (or all of them, when no buffer could be had) go straight
// through.
void cFile::WriteOutsideBuffer(const void* src, uint64_t size)
{
    if (!WasCreated()) {
        return;
    }
    FlushBuffer();
    if (m_buffer == nullptr) {
        m_buffer.reset(new (std::nothrow) uint8_t[kWriteBufferSize]);
        m_bufferCapacity = m_buffer != nullptr ? kWriteBufferSize : 0;
    }
    m_bufferStart = m_position;
    if (size > m_bufferCapacity) {
        WriteToSystem(m_handle, m_position, static_cast<const uint8_t*>(src), size);
    } else {
        std::memcpy(m_buffer.get(), src, size);
        m_bufferLength = size;
    }
    m_position += size;
}

void cFile::ReadPastLimit(void* dst, uint64_t size)
{
    const uint64_t available = m_readLimit > m_position ? m_readLimit - m_position : 0;
    if (available > 0) {
        std::memcpy(dst, m_contents + m_position, available);
        m_position += available;
    }
    std::memset(static_cast<uint8_t*>(dst) + available, 0, size - available);
}

void cFile::SetDataDirectory(const char* folder)
{
    cStrCopy(s_dataDir.Get(), folder, cStr::kSize);
}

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

void cFile::Backup(const char* name)
{
    cFileSystem::Backup(name);
}
