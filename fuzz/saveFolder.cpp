// The save folder's listing: each line of the input names an entry the save root is made
// to hold before it is listed: "profile" a folder, "profile/save.sav" a file in it, "name"
// with no folder a file when it has a dot, and "@name" a link in the root to a folder
// beside it that holds a save. eMemCard::FindNextSave then lists the profiles and the saves
// of each, and each save found is asked for. A listing must end, name only what the root
// holds (the saves by their titles) and never follow a link out of it.

#include "support/FuzzSupport.h"

#include "eRuntime/system/eMemCard.h"

#include "cFoundation/io/cFilename.h"

#include <cctype>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxInput = 8 * 1024; // bytes
constexpr size_t kMaxEntries = 32; // lines made into entries
constexpr size_t kMaxName = 255; // bytes of a name the file system takes

void Touch(const fs::path& path)
{
    std::ofstream file(path);
}

// The save root below a documents folder of the process's own.
struct Scope {
    Scope() : root(folder.GetRoot() / "Documents" / "Emberlake" / "save"), outside(folder.GetRoot() / "outside")
    {
        setenv("XDG_DOCUMENTS_DIR", (folder.GetRoot() / "Documents").c_str(), 1);
        eMemCard::Initialize();
        fs::create_directories(outside);
        Touch(outside / "hidden.sav");
    }

    fuzz::ScratchFolder folder;
    fs::path root;
    fs::path outside; // what a link leads to: nothing of it may be listed
};

// A name the file system takes and the game could have made: no separator of either kind.
bool IsName(const std::string& name)
{
    return !name.empty() && name.size() <= kMaxName && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Paths fall back to a match without regard to ASCII case, so names are compared so.
std::string Folded(std::string name)
{
    for (char& c : name) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

std::string Title(const std::string& name)
{
    cStr title;
    return Folded(cGetFilename(name.c_str(), &title));
}

// Makes the entry a line names. The root's entries go into outNames by the titles the
// listing gives them, the saves as "folder/title", all case-folded.
void MakeEntry(const Scope& scope, const std::string& line, std::set<std::string>* outNames)
{
    std::error_code ignored;
    if (line.size() > 1 && line[0] == '@') {
        const std::string name = line.substr(1);
        if (IsName(name)) {
            fs::create_directory_symlink(scope.outside, scope.root / name, ignored);
            outNames->insert(Title(name));
        }
        return;
    }
    const size_t slash = line.find('/');
    const std::string first = line.substr(0, slash);
    if (!IsName(first)) {
        return;
    }
    outNames->insert(Title(first));
    if (slash == std::string::npos) {
        if (first.find('.') != std::string::npos) {
            Touch(scope.root / first);
        } else {
            fs::create_directory(scope.root / first, ignored);
        }
        return;
    }
    const std::string save = line.substr(slash + 1);
    if (IsName(save) && !fs::is_regular_file(scope.root / first, ignored)) {
        fs::create_directory(scope.root / first, ignored);
        Touch(scope.root / first / save);
        outNames->insert(Folded(first) + "/" + Title(save));
    }
}

// Every name one search lists, in the order found; traps when it runs past what was made.
std::vector<std::string> List(const char* directory, size_t made)
{
    std::vector<std::string> names;
    cStr name;
    eMemCard::eFileTime time {};
    while (eMemCard::FindNextSave(directory, &name, &time)) {
        names.emplace_back(name.Get());
        if (names.size() > made + 1) {
            __builtin_trap(); // a listing that does not end
        }
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Scope scope;
    if (size > kMaxInput) {
        return 0;
    }
    std::error_code ignored;
    fs::remove_all(scope.root, ignored);
    fs::create_directories(scope.root);
    std::set<std::string> made;
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t lines = 0;
    for (size_t begin = 0; begin <= text.size() && lines < kMaxEntries; ++lines) {
        const size_t end = std::min(text.find('\n', begin), text.size());
        MakeEntry(scope, text.substr(begin, end - begin), &made);
        begin = end + 1;
    }

    for (const std::string& profile : List("", lines)) {
        fuzz::Require(made.count(Folded(profile)) != 0);
        if (profile.empty()) {
            continue; // the title of ".sav": an empty folder name lists the root
        }
        for (const std::string& save : List(profile.c_str(), made.size())) {
            fuzz::Require(made.count(Folded(profile + "/" + save)) != 0);
            eMemCard::FileExists(profile.c_str(), save.c_str());
        }
    }
    return 0;
}
