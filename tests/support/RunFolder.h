#pragma once

// RunFolder: a fresh folder that a test or benchmark program runs in. HOME, the XDG folders
// and TMPDIR point into it while it lives, so the program reads none of the real user's files
// and leaves nothing behind: Mesa's shader cache goes below XDG_CACHE_HOME, scratch files and
// their rotating backups below TMPDIR. The folder is removed, with all it holds, when the
// object goes.

#include <filesystem>

class RunFolder {
public:
    // A folder "<prefix>-XXXXXX" in the temporary folder.
    explicit RunFolder(const char* prefix);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // False when the folder could not be made; the environment is then left as it was.
    bool IsReady() const { return !m_root.empty(); }

private:
    void PointAt(const char* variable, const char* relative) const;

    std::filesystem::path m_root;
};
