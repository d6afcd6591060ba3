#pragma once

// cFileSystem: the static file layer under every library. Files opened for reading are
// loaded whole into memory and read from there; files created for writing go to a
// temporary file in the same folder that replaces the target only when it is closed,
// after the replaced file has been moved into rotating backups. Paths may use '\' or '/'
// and may differ in ASCII case from the names on disk.
//
// Any thread may open, read and close its own handles; one handle is used by one thread
// at a time. The settings and hooks are set from the main thread at start-up.

#include "cFoundation/text/cStr.h"

#include <cstdint>

struct cFileHandle; // opaque: defined by the file system's source

class cFileSystem {
public:
    // The storage device's state as the error hooks see it. This platform has no
    // removable media, so the state is always ready.
    enum cFileStatus : int {
        cFileStatus_Ready = 5,
    };

    using cErrorNotify = void (*)(cFileStatus status);
    using cDisplayHook = void (*)();

    // Makes "/data_pc" beside the executable the data folder and the current folder, and
    // records the command line for cGetCommandLineValue (the text must outlive every
    // look-up), then makes the platform the "platform" option names current (0 when it names
    // none). Always true.
    static bool Initialize(const char* commandLine);
    // Nothing to release; safe without Initialize.
    static void Uninitialize() {}

    // The whole file in memory, position 0; null when it cannot be opened or read.
    static cFileHandle* Open(const char* name);
    // A new, empty file for writing, position 0. Null when the file exists and is
    // read-only, or when it cannot be created (a missing folder). An existing file of
    // that name stays as it is until the handle is closed.
    static cFileHandle* Create(const char* name);
    // Releases the handle (null does nothing). For a created file, backs up the file it
    // replaces (Backup) and stores what was written under its name; false (logged) when
    // the bytes could not be stored, in which case the old file is left as it was.
    static bool Close(cFileHandle* handle);
    // Makes Close of a created file wait until the device holds its bytes before the file
    // takes its name, so that a crash leaves the old file or the whole new one, never one
    // half-written: for files whose loss costs the user more than the wait (saves). A
    // failure there fails Close. Nothing for a handle opened for reading.
    static void SyncOnClose(cFileHandle* handle);

    // Copies up to size bytes from the position and advances past them; returns the
    // bytes copied, fewer than size (the rest of dst zero-filled) at the end of the file.
    // A handle being written reads nothing.
    static unsigned int Read(cFileHandle* handle, void* dst, unsigned int size);
    // Writes size bytes at the position and advances past them; returns the bytes
    // written (0 for a handle opened for reading, or after a write error).
    static unsigned int Write(cFileHandle* handle, const void* src, unsigned int size);

    // The whole file's bytes (GetSize of them) of a handle opened for reading, owned by the
    // handle; null for a handle being written.
    static const void* GetContents(const cFileHandle* handle);

    // Bytes of the file (reading) or the end of what was written so far (writing); low
    // 32 bits.
    static unsigned int GetSize(const cFileHandle* handle);
    static unsigned int GetCurrentPos(const cFileHandle* handle);
    // The next read or write happens at offset (reads past the end read nothing).
    static void SetCurrentPos(cFileHandle* handle, unsigned int offset);

    // The path names an existing file or folder.
    static bool Exists(const char* name);
    // It exists and its owner's write permission is clear.
    static bool IsReadOnly(const char* name);

    // Moves name to "<folder>/.backups/<file>.bk1" after shifting the older backups up to
    // bk5 (the previous bk5 is lost). A name without a folder keeps its backups in
    // ".backups" of the current folder. Moves that fail are skipped. Nothing while
    // backups are off.
    static void Backup(const char* name);
    // Removes the backups Backup kept of name, and their folder once it is empty.
    static void RemoveBackups(const char* name);
    // Returns the previous setting; on by default.
    static bool EnableBackups(bool enable);

    // The path as the operating system names it: every '\' made '/', and each component
    // that does not exist as written replaced by the entry of its folder that matches it
    // without regard to ASCII case (one scan of the folder per such component). The
    // components from the first one without a match on stay as written. Empty (logged)
    // for a name longer than 255 characters, which a cut would make name another file.
    // It places nothing below a root: names from data go through cAppendBelow first.
    static cStr GetSystemPath(const char* name);

    // Hooks through which the game hears of storage errors (null removes).
    static void SetFileErrorNotify(cErrorNotify notify) { s_errorNotify = notify; }
    static void SetFileErrorDisplay(cDisplayHook display) { s_errorDisplay = display; }
    static void SetLoadingMessageDisplay(cDisplayHook display) { s_loadingDisplay = display; }
    static cFileStatus GetFileStatus() { return cFileStatus_Ready; }
    // Calls the notify hook when the status is not ready.
    static void CheckFileStatus();
    static void DisplayFileError();
    static void DisplayLoadingMessage();

private:
    static bool s_bBackup;
    static cErrorNotify s_errorNotify;
    static cDisplayHook s_errorDisplay;
    static cDisplayHook s_loadingDisplay;
};
