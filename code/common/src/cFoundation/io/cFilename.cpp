/*
 * Takes paths apart, compares them, joins them and creates or removes the folders they name. The
 * text helpers accept both slash and backslash as separators and put their result in the caller's
 * cStr, while the calls that touch the disk first pass the name through
 * cFileSystem::GetSystemPath. Code that adds a relative name to a folder goes through
 * cAppendBelow, which relies on cStaysBelow to refuse names that climb out.
 */
#include "cFoundation/io/cFilename.h"

#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"

#include <cstdarg>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsSlash(char c)
{
    return c == '/' || c == '\\';
}

char FoldForPath(char c)
{
    if (c == '\\') {
        return '/';
    }
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Index of the last character of path (below its length) that matches, -1 when none.
template <typename Predicate>
int FindLast(const char* path, Predicate matches)
{
    for (int i = cStrLength(path) - 1; i >= 0; --i) {
        if (matches(path[i])) {
            return i;
        }
    }
    return -1;
}

// The first length characters of text (all of it for a negative length) into out.
char* Keep(const char* text, int length, cStr* out)
{
    // Built apart from *out, because text may point into that same buffer and would be overwritten
    // while being read.
    const cStr result("%.*s", length, text != nullptr ? text : "");
    *out = result;
    return out->Get();
}

// A colon also ends the folder part, so "c:a.txt" gives 2. With no separator FindLast gives -1,
// and the name starts at 0.
int FileNameStart(const char* path)
{
    return FindLast(path, [](char c) { return IsSlash(c) || c == ':'; }) + 1;
}

// A folder itself, not a link to one.
bool IsRealFolder(const char* path)
{
    struct stat status;
    return lstat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

// Children go before their folder, since rmdir takes only an empty one. A link is unlinked and not
// followed, so what it points to survives. A child that is skipped keeps its parent folders in
// place too.
void RemoveTree(const char* folder)
{
    DIR* dir = opendir(folder);
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        const cStr child("%s/%s", folder, entry->d_name);
        if (child.GetLength() >= cStr::kSize - 1) {
            cLogWarn_("cRemovePath: [%s/%s] is too long to remove.", folder, entry->d_name);
            continue; // a cut path would name some other file
        }
        if (IsRealFolder(child)) {
            RemoveTree(child);
        } else {
            unlink(child);
        }
    }
    closedir(dir);
    rmdir(folder);
}

} // namespace

cFilename::cFilename(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    cStrVFormat(Get(), kSize, format, args);
    va_end(args);
}

bool cFilename::operator==(const char* text) const
{
    const char* mine = Get();
    // Equal lengths let the loop below index text by the length of mine.
    if (cStrLength(mine) != cStrLength(text)) {
        return false;
    }
    for (int i = 0; mine[i] != '\0'; ++i) {
        if (FoldForPath(mine[i]) != FoldForPath(text[i])) {
            return false;
        }
    }
    return true;
}

char* cGetFilenameAndExt(const char* path, cStr* out)
{
    return Keep(path != nullptr ? path + FileNameStart(path) : nullptr, -1, out);
}

char* cGetFilename(const char* path, cStr* out)
{
    cGetFilenameAndExt(path, out);
    // The folder part is already gone, so a dot in a folder name does not count: "v1.2/readme"
    // gives "readme", and "a.tar.gz" gives "a.tar".
    const int dot = FindLast(out->Get(), [](char c) { return c == '.'; });
    if (dot >= 0) {
        out->Truncate(dot);
    }
    return out->Get();
}

char* cGetFileExt(const char* path, cStr* out)
{
    const int dot = FindLast(path, [](char c) { return c == '.'; });
    return Keep(dot >= 0 ? path + dot + 1 : nullptr, -1, out);
}

// The result has no trailing separator: "data/maps/a.txt" gives "data/maps". A path without a
// separator gives an empty string.
char* cGetPath(const char* path, cStr* out)
{
    const int slash = FindLast(path, IsSlash);
    return Keep(slash >= 1 ? path : nullptr, slash, out);
}

bool cCheckFileExt(const char* path, const char* ext)
{
    const int length = cStrLength(path);
    return length >= 3 && cStrCompare(path + length - 3, ext, true) == 0;
}

bool cStaysBelow(const char* name)
{
    if (name == nullptr || IsSlash(name[0])) {
        return false;
    }
    for (const char* component = name;;) {
        const char* end = component;
        while (*end != '\0' && !IsSlash(*end)) {
            ++end;
        }
        // Only a component of exactly two dots is refused; "a..b" and "..." pass. "a/../b" is
        // refused although it would end up below the folder.
        if (end - component == 2 && component[0] == '.' && component[1] == '.') {
            return false;
        }
        if (*end == '\0') {
            return true;
        }
        component = end + 1;
    }
}

bool cAppendBelow(cStr* ioPath, const char* name)
{
    if (!cStaysBelow(name)) {
        cLogWarn_("cFilename: [%s] is refused below [%s]: it leaves the folder.", name != nullptr ? name : "", ioPath->Get());
        return false;
    }
    // Checked before appending, because a cut path would name a different file. On either refusal
    // *ioPath stays unchanged.
    if (ioPath->GetLength() + 1 + cStrLength(name) >= cStr::kSize) {
        cLogWarn_("cFilename: [%s] is refused below [%s]: the path is longer than %i characters.", name, ioPath->Get(),
                  cStr::kSize - 1);
        return false;
    }
    const int start = ioPath->GetLength();
    ioPath->Append("/%s", name);
    for (char* c = ioPath->Get() + start; *c != '\0'; ++c) {
        *c = *c == '\\' ? '/' : *c;
    }
    return true;
}

// Creates the folders before the last slash, not the final component: "a/b/c.txt" makes "a" and
// then "a/b". Parents come first because mkdir makes one level at a time. Its result is ignored,
// as it also fails for a folder that already exists.
void cBuildPath(const char* path)
{
    cStr folders = cFileSystem::GetSystemPath(path);
    char* text = folders.Get();
    // From index 1: a leading '/' names the root, which exists.
    for (int i = 1; text[i] != '\0'; ++i) {
        if (text[i] == '/') {
            text[i] = '\0';
            mkdir(text, 0777);
            text[i] = '/';
        }
    }
}

void cRemovePath(const char* path)
{
    const cStr folder = cFileSystem::GetSystemPath(path);
    if (!folder.IsEmpty() && IsRealFolder(folder)) {
        RemoveTree(folder);
    }
}
