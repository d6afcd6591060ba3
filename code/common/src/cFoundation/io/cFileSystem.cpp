#include "cFoundation/io/cFileSystem.h"

#include "cFoundation/system/cCommandLine.h"
#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFilename.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cSetPlatform.h"
#include "cFoundation/text/cString.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr uint64_t kWriteBufferSize = 64 * 1024; // bytes gathered before they go to the system
constexpr int kBackupCount = 5;
constexpr int kTemporaryNameAttempts = 16;

} // namespace

// A file being read is held whole in contents; a file being written goes to a temporary
// file through a buffer that covers one window [bufferStart, bufferStart + bufferLength)
// of the file, so that the many small writes of a data file reach the system in large
// pieces and a write back into the window (a block's end offset) costs nothing.
struct cFileHandle {
    int fd = -1; // the temporary file being written; -1 for a file being read
    uint64_t position = 0; // offset of the next read or write
    std::unique_ptr<uint8_t[]> contents; // the whole file (reading); null for writing
    uint64_t size = 0; // the file's size (reading) or the end of what was written

    cStr target; // writing: the name the temporary file takes on Close
    cStr temporary;
    std::unique_ptr<uint8_t[]> buffer; // kWriteBufferSize bytes
    uint64_t bufferStart = 0;
    uint64_t bufferLength = 0;
    bool failed = false; // a write to the system failed; Close discards the file
    bool sync = false; // Close waits until the device holds the file and its name
};

bool cFileSystem::s_bBackup = true;
cFileSystem::cErrorNotify cFileSystem::s_errorNotify = nullptr;
cFileSystem::cDisplayHook cFileSystem::s_errorDisplay = nullptr;
cFileSystem::cDisplayHook cFileSystem::s_loadingDisplay = nullptr;

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Index just past the last '/' of path, 0 when it has none.
int NameStartAfterSlash(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? static_cast<int>(slash - path) + 1 : 0;
}

bool ReadWhole(int fd, uint8_t* dst, uint64_t size)
{
    uint64_t done = 0;
    while (done < size) {
        const ssize_t got = read(fd, dst + done, static_cast<size_t>(size - done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        done += static_cast<uint64_t>(got);
    }
    return true;
}

bool WriteAt(int fd, const uint8_t* src, uint64_t size, uint64_t offset)
{
    uint64_t done = 0;
    while (done < size) {
        const ssize_t put = pwrite(fd, src + done, static_cast<size_t>(size - done), static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        done += static_cast<uint64_t>(put);
    }
    return true;
}

bool Flush(cFileHandle& handle)
{
    if (handle.bufferLength == 0) {
        return true;
    }
    const bool written = WriteAt(handle.fd, handle.buffer.get(), handle.bufferLength, handle.bufferStart);
    handle.bufferLength = 0;
    return written;
}

// Writes at the handle's position, through the buffer when the bytes fit its window.
bool BufferedWrite(cFileHandle& handle, const uint8_t* src, uint64_t size)
{
    const uint64_t at = handle.position;
    const bool inWindow = at >= handle.bufferStart && at <= handle.bufferStart + handle.bufferLength
        && at + size <= handle.bufferStart + kWriteBufferSize;
    if (!inWindow) {
        if (!Flush(handle)) {
            return false;
        }
        handle.bufferStart = at;
        if (size > kWriteBufferSize) {
            return WriteAt(handle.fd, src, size, at);
        }
    }
    std::memcpy(handle.buffer.get() + (at - handle.bufferStart), src, static_cast<size_t>(size));
    handle.bufferLength = std::max(handle.bufferLength, at + size - handle.bufferStart);
    return true;
}

// A handle holding the whole regular file behind fd; null for anything else, or when it
// cannot be read.
std::unique_ptr<cFileHandle> LoadWhole(int fd)
{
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return nullptr;
    }
    const uint64_t size = static_cast<uint64_t>(status.st_size);
    std::unique_ptr<cFileHandle> handle(new (std::nothrow) cFileHandle);
    if (handle == nullptr) {
        return nullptr;
    }
    handle->contents.reset(new (std::nothrow) uint8_t[size > 0 ? size : 1]);
    handle->size = size;
    if (handle->contents == nullptr || !ReadWhole(fd, handle->contents.get(), size)) {
        return nullptr;
    }
    return handle;
}

// A new, unique file beside path, named after it, created with the usual permissions.
int CreateTemporaryBeside(const cStr& path, cStr* outName)
{
    static std::atomic<unsigned int> s_counter {0};
    const int nameStart = NameStartAfterSlash(path);
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const unsigned int serial = s_counter.fetch_add(1);
        outName->Set("%.*s.%s.%d-%u.tmp", nameStart, path.Get(), path.Get() + nameStart, static_cast<int>(getpid()), serial);
        if (outName->GetLength() >= cStr::kSize - 1) {
            return -1; // cut: it might not name a file beside path
        }
        const int fd = open(outName->Get(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// folder is empty or ends in '/'.
cStr BackupName(const char* folder, const char* file, int number)
{
    return cStr("%s.backups/%s.bk%i", folder, file, number);
}

// Where the backups of a file go: its system path split into the folder (empty or ending in
// '/') and the file's name; not valid for a name the system cannot take.
struct BackupPlace {
    cStr path;
    cStr folder;
    const char* file = nullptr;

    explicit BackupPlace(const char* name) : path(cFileSystem::GetSystemPath(name))
    {
        const int nameStart = NameStartAfterSlash(path);
        folder.Set("%.*s", nameStart, path.Get());
        file = path.Get() + nameStart;
    }
    bool IsValid() const { return !path.IsEmpty(); }
    cStr Name(int number) const { return BackupName(folder, file, number); }
};

void AllowWriting(const char* path)
{
    struct stat status;
    if (stat(path, &status) == 0 && (status.st_mode & S_IWUSR) == 0) {
        chmod(path, (status.st_mode & 07777) | S_IWUSR);
    }
}

// Replaces the component at text[start..] (terminated there) by the entry of its folder
// that matches it without regard to ASCII case; such a match has the same length.
bool MatchInFolder(char* text, int start)
{
    const cStr folder = start == 0 ? cStr(".") : start == 1 ? cStr("/") : cStr("%.*s", start - 1, text);
    DIR* dir = opendir(folder);
    if (dir == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        if (cStrCompare(entry->d_name, text + start, true) == 0) {
            std::memcpy(text + start, entry->d_name, std::strlen(entry->d_name));
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

} // namespace

bool cFileSystem::Initialize(const char* commandLine)
{
    char executable[cStr::kSize] = {};
    const ssize_t length = readlink("/proc/self/exe", executable, sizeof(executable) - 1);
    if (length < 0) {
        cLogWarn_("cFileSystem: the executable's path is unknown.");
    }
    const int folderLength = std::max(NameStartAfterSlash(executable) - 1, 0);
    cFile::SetDataDirectory(cStr("%.*s/data_pc", folderLength, executable));
    if (chdir(cFile::GetDataDirectory()) != 0) {
        cLogWarn_("cFileSystem: data folder [%s] not found.", cFile::GetDataDirectory());
    }
    cSetCommandLine(commandLine);
    cSetCurrentPlatform(cGetPlatformFromCommandLine());
    return true;
}

cStr cFileSystem::GetSystemPath(const char* name)
{
    cStr path;
    if (cStrLength(name) >= cStr::kSize) {
        cLogWarn_("cFileSystem: [%.*s...] is longer than %i characters; refused.", 64, name, cStr::kSize - 1);
        return path;
    }
    cStrCopy(path.Get(), name, cStr::kSize);
    char* text = path.Get();
    for (char* c = text; *c != '\0'; ++c) {
        if (IsSeparator(*c)) {
            *c = '/';
        }
    }
    struct stat status;
    if (text[0] == '\0' || lstat(text, &status) == 0) {
        return path;
    }
    int start = 0;
    while (text[start] != '\0') {
        if (text[start] == '/') {
            ++start;
            continue;
        }
        int end = start;
        while (text[end] != '\0' && text[end] != '/') {
            ++end;
        }
        const char after = text[end];
        text[end] = '\0';
        const bool found = lstat(text, &status) == 0 || MatchInFolder(text, start);
        text[end] = after;
        if (!found) {
            break;
        }
        start = end;
    }
    return path;
}

cFileHandle* cFileSystem::Open(const char* name)
{
    const int fd = open(GetSystemPath(name), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    std::unique_ptr<cFileHandle> handle = LoadWhole(fd);
    close(fd);
    return handle.release();
}

cFileHandle* cFileSystem::Create(const char* name)
{
    const cStr path = GetSystemPath(name);
    if (path.IsEmpty() || path[path.GetLength() - 1] == '/') {
        return nullptr; // no file name
    }
    struct stat status;
    if (stat(path, &status) == 0 && (S_ISDIR(status.st_mode) || (status.st_mode & S_IWUSR) == 0)) {
        return nullptr;
    }
    std::unique_ptr<cFileHandle> handle(new (std::nothrow) cFileHandle);
    if (handle == nullptr) {
        return nullptr;
    }
    handle->buffer.reset(new (std::nothrow) uint8_t[kWriteBufferSize]);
    if (handle->buffer == nullptr) {
        return nullptr;
    }
    handle->fd = CreateTemporaryBeside(path, &handle->temporary);
    if (handle->fd < 0) {
        return nullptr;
    }
    handle->target = path;
    return handle.release();
}

bool cFileSystem::Close(cFileHandle* handle)
{
    if (handle == nullptr) {
        return true;
    }
    const std::unique_ptr<cFileHandle> owned(handle);
    if (handle->fd < 0) {
        return true;
    }
    bool stored = !handle->failed && Flush(*handle) && (!handle->sync || fsync(handle->fd) == 0);
    stored = close(handle->fd) == 0 && stored;
    // Only a complete new file moves the old one into the backups and takes its place.
    if (stored) {
        Backup(handle->target);
        stored = rename(handle->temporary, handle->target) == 0;
    }
    if (!stored) {
        cLogError_("cFileSystem: unable to write [%s].", handle->target.Get());
        unlink(handle->temporary);
    }
    return stored;
}

void cFileSystem::SyncOnClose(cFileHandle* handle)
{
    if (handle != nullptr && handle->fd >= 0) {
        handle->sync = true;
    }
}

unsigned int cFileSystem::Read(cFileHandle* handle, void* dst, unsigned int size)
{
    if (size == 0) {
        return 0;
    }
    uint64_t available = 0;
    if (handle != nullptr && handle->contents != nullptr && handle->position < handle->size) {
        available = handle->size - handle->position;
    }
    const unsigned int copied = static_cast<unsigned int>(std::min<uint64_t>(size, available));
    if (copied > 0) {
        std::memcpy(dst, handle->contents.get() + handle->position, copied);
        handle->position += copied;
    }
    if (copied < size) {
        std::memset(static_cast<uint8_t*>(dst) + copied, 0, size - copied);
    }
    return copied;
}

unsigned int cFileSystem::Write(cFileHandle* handle, const void* src, unsigned int size)
{
    if (handle == nullptr || handle->fd < 0 || handle->failed || size == 0) {
        return 0;
    }
    if (!BufferedWrite(*handle, static_cast<const uint8_t*>(src), size)) {
        handle->failed = true;
        return 0;
    }
    handle->position += size;
    handle->size = std::max(handle->size, handle->position);
    return size;
}

const void* cFileSystem::GetContents(const cFileHandle* handle)
{
    return handle != nullptr ? handle->contents.get() : nullptr;
}

unsigned int cFileSystem::GetSize(const cFileHandle* handle)
{
    return handle != nullptr ? static_cast<unsigned int>(handle->size) : 0;
}

unsigned int cFileSystem::GetCurrentPos(const cFileHandle* handle)
{
    return handle != nullptr ? static_cast<unsigned int>(handle->position) : 0;
}

void cFileSystem::SetCurrentPos(cFileHandle* handle, unsigned int offset)
{
    if (handle != nullptr) {
        handle->position = offset;
    }
}

bool cFileSystem::Exists(const char* name)
{
    struct stat status;
    return stat(GetSystemPath(name), &status) == 0;
}

bool cFileSystem::IsReadOnly(const char* name)
{
    struct stat status;
    return stat(GetSystemPath(name), &status) == 0 && (status.st_mode & S_IWUSR) == 0;
}

void cFileSystem::Backup(const char* name)
{
    if (!s_bBackup) {
        return;
    }
    const BackupPlace place(name);
    if (!place.IsValid()) {
        return;
    }
    // Every backup shares one folder: made once, not once a name.
    const cStr newest = place.Name(1);
    cBuildPath(newest);
    for (int number = kBackupCount - 1; number >= 1; --number) {
        const cStr newer = place.Name(number);
        AllowWriting(newer);
        rename(newer, place.Name(number + 1));
    }
    rename(place.path, newest);
}

void cFileSystem::RemoveBackups(const char* name)
{
    const BackupPlace place(name);
    if (!place.IsValid()) {
        return;
    }
    for (int number = 1; number <= kBackupCount; ++number) {
        unlink(place.Name(number));
    }
    rmdir(cStr("%s.backups", place.folder.Get())); // only an empty folder goes
}

bool cFileSystem::EnableBackups(bool enable)
{
    return std::exchange(s_bBackup, enable);
}

void cFileSystem::CheckFileStatus()
{
    const cFileStatus status = GetFileStatus();
    if (status != cFileStatus_Ready && s_errorNotify != nullptr) {
        s_errorNotify(status);
    }
}

void cFileSystem::DisplayFileError()
{
    if (s_errorDisplay != nullptr) {
        s_errorDisplay();
    }
}

void cFileSystem::DisplayLoadingMessage()
{
    if (s_loadingDisplay != nullptr) {
        s_loadingDisplay();
    }
}
