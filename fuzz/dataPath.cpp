// Paths below the data folder: a folder and a file name as data gives them (first line,
// then the rest) through the readers that turn names into paths: the language-file
// search, the system-path mapping and the name splitters. A name from data must never
// lead outside the data folder.

#include "support/FuzzSupport.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/io/cFilename.h"
#include "cFoundation/platform/cLanguage.h"
#include "cFoundation/text/cStr.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr size_t kMaxInput = 1024; // bytes; a path holds at most 255 characters

// A data folder with language folders that differ in case from the names asked for, and
// a file beside it that no name from data may reach.
struct Scope {
    Scope()
    {
        const std::filesystem::path data = folder.GetRoot() / "data_pc";
        std::filesystem::create_directories(data / "Text" / "English");
        std::filesystem::create_directories(data / "Text" / "en");
        folder.WriteFile(data / "Text" / "English" / "Strings.txt", nullptr, 0);
        folder.WriteFile(data / "Text" / "Menu.txt", nullptr, 0);
        folder.WriteFile("outside.txt", nullptr, 0);
        cFile::SetDataDirectory(data.c_str());
        dataFolder = data.lexically_normal();
    }

    bool IsInside(const char* path) const
    {
        const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
        const auto [end, unused] = std::mismatch(dataFolder.begin(), dataFolder.end(), normal.begin(), normal.end());
        (void)unused;
        return end == dataFolder.end();
    }

    void Check(const char* path) const
    {
        if (!IsInside(path)) {
            __builtin_trap(); // a name from data reached outside the data folder
        }
    }

    fuzz::ScratchFolder folder;
    std::filesystem::path dataFolder;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Scope scope;
    if (size > kMaxInput) {
        return 0;
    }
    std::string folder;
    std::string file;
    fuzz::SplitFirstLine(data, size, &folder, &file);

    cStr found;
    if (cLanguage::FindLanguageFile(folder.c_str(), file.c_str(), &found)) {
        scope.Check(found);
    }
    // Names from data are placed below the data folder through cAppendBelow, then mapped.
    cStr placed("%s", cFile::GetDataDirectory());
    if (cAppendBelow(&placed, folder.c_str()) && cAppendBelow(&placed, file.c_str())) {
        const cStr mapped = cFileSystem::GetSystemPath(placed);
        if (cFileSystem::Exists(mapped)) {
            scope.Check(mapped);
        }
    }

    cStr part;
    cGetFilenameAndExt(file.c_str(), &part);
    cGetFilename(file.c_str(), &part);
    cGetFileExt(file.c_str(), &part);
    cGetPath(file.c_str(), &part);
    cCheckFileExt(file.c_str(), "txt");
    return 0;
}
