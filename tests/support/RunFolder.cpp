/*
 * Makes a uniquely named directory, points the process's environment into it and deletes the tree
 * on destruction; an empty m_root stands for failure.
 */
#include "RunFolder.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

RunFolder::RunFolder(const char* prefix)
{
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    std::string pattern = (temporary / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the six X's inside pattern, so the string names the real folder only after
    // this call. A failed temporary-path lookup short-circuits it.
    if (error || mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "RunFolder: no folder could be made in [%s]\n", temporary.c_str());
        return;
    }
    m_root = pattern;
    PointAt("HOME", "home");
    PointAt("XDG_CONFIG_HOME", "home/.config");
    PointAt("XDG_DATA_HOME", "home/.local/share");
    PointAt("XDG_CACHE_HOME", "home/.cache");
    PointAt("XDG_DOCUMENTS_DIR", "home/Documents");
    PointAt("TMPDIR", "tmp");
}

RunFolder::~RunFolder()
{
    if (!m_root.empty()) {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
}

void RunFolder::PointAt(const char* variable, const char* relative) const
{
    const std::filesystem::path folder = m_root / relative;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    setenv(variable, folder.c_str(), 1);
}
