/*
 * Writes the user's data folder into the caller's buffer: XDG_DATA_HOME if it is an absolute path,
 * otherwise HOME plus "/.local/share".
 */
#include "gcKernel/kernel/gcUserDataFolder.h"

#include "cFoundation/system/cLog.h"

#include <cstdio>
#include <cstdlib>

bool gcGetUserDataFolder(char* out, int size)
{
    if (size < 1) {
        return false;
    }
    out[0] = '\0';
    const char* const data = std::getenv("XDG_DATA_HOME");
    const char* const home = std::getenv("HOME");
    int length = -1;
    if (data != nullptr && data[0] == '/') {
        length = std::snprintf(out, static_cast<size_t>(size), "%s", data);
    } else if (home != nullptr && home[0] == '/') {
        length = std::snprintf(out, static_cast<size_t>(size), "%s/.local/share", home);
    } else {
        cLogWarn_("gcUserDataFolder: neither XDG_DATA_HOME nor HOME names a folder.");
        return false;
    }
    // snprintf returns the length it needed without the terminator, so a length equal to size is
    // already cut short.
    if (length < 0 || length >= size) {
        cLogWarn_("gcUserDataFolder: the folder's path is longer than %d characters.", size - 1);
        out[0] = '\0';
        return false;
    }
    // Drops trailing slashes but keeps a lone root: "/data//" becomes "/data", "/" stays.
    while (length > 1 && out[length - 1] == '/') {
        out[--length] = '\0';
    }
    return true;
}
