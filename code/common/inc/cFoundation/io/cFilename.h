#pragma once

// cFilename: a path held in place in a cStr and compared as a path: ASCII case is
// ignored and '/' counts the same as '\'. Beside it, the free functions that split,
// compare, create and remove paths. The text functions work on the caller's memory
// only; cBuildPath and cRemovePath act on the disk through cFileSystem's path rules.

#include "cFoundation/text/cStr.h"

class cFilename : public cStr {
public:
    cFilename() = default;
    // Formats by printf rules, cut at 255 characters; a null format gives the empty name.
    explicit cFilename(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Same length, and every character equal up to the case of 'A' to 'Z', '/' and '\'
    // counting as one character.
    bool operator==(const cStr& other) const { return *this == other.Get(); }
    bool operator==(const char* text) const;
};

// Each writes its result into out and returns out's text; a null or empty path gives the
// empty text. out may hold path itself.

// The text after the last '\', '/' or ':'.
char* cGetFilenameAndExt(const char* path, cStr* out);
// The same without its extension: cut at the last '.' after the last separator
// ("a/b.c.d" gives "b.c").
char* cGetFilename(const char* path, cStr* out);
// The text after the last '.' of the path ("x.tar.gz" gives "gz", ".cfg" gives "cfg");
// empty when it has none.
char* cGetFileExt(const char* path, cStr* out);
// The path cut at its last '\' or '/' found at an index of 1 or more ("a/b/c.txr" gives
// "a/b"); empty when there is none. A ':' is not a separator here.
char* cGetPath(const char* path, cStr* out);

// The last three characters of path equal ext, ignoring ASCII case; false for a path
// shorter than three characters.
bool cCheckFileExt(const char* path, const char* ext);

// Names that come from data (a data file, a script, a save, the command line) must stay
// below the root they are placed in (the data folder, the save root, the settings root);
// paths the engine builds from its own roots need no such check.
//
// The check every such place makes: with each '\' read as '/', name is not absolute and
// has no ".." component.
bool cStaysBelow(const char* name);
// Appends '/' and name, with each '\' made '/', to ioPath (a root, or a path already
// placed below one). False (logged), ioPath unchanged, when name does not stay below
// (cStaysBelow) or the path would not fit 255 characters: a cut path may name another
// file, or end in "..".
bool cAppendBelow(cStr* ioPath, const char* name);

// Creates every folder named by a prefix of path that ends in '\' or '/', outermost
// first; the last component (the file name) is not created, existing folders are kept.
void cBuildPath(const char* path);
// Deletes the folder path with everything in it; anything but a folder is left alone.
// Symbolic links inside are removed, never followed.
void cRemovePath(const char* path);
