// The profile listing and loading over a profile file as it lies in the save storage: the
// input's first line names the profile's folder, the rest is its file's bytes. The save root
// also holds the storage's lock marker and a file of the player's own in the folder. A
// listing must name only folders a profile can take, never the lock marker, hold at most its
// header entries, and give each listed header a terminated short name; its values are read
// whatever the bytes hold. Each listed profile is then loaded into an in-memory profile: a
// load that fails must leave the profile's options as they were.

#include "support/FuzzSupport.h"

#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/settings/gcGameSettings.h"

#include "cFoundation/io/cOutStream.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/text/cString.h"
#include "eRuntime/system/eMemCard.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxInput = 64 * 1024; // bytes

// The save root below a documents folder of the process's own, with the lock marker, and
// settings of two save slots.
struct Scope {
    Scope() : root(folder.GetRoot() / "Documents" / "Emberlake" / "save")
    {
        setenv("XDG_DOCUMENTS_DIR", (folder.GetRoot() / "Documents").c_str(), 1);
        eMemCard::Initialize();
        fs::create_directories(root);
        gcGameSettings::SaveLockFile();
        settings = gcGameSettings::New(&pool, nullptr);
        settings->SetCounts(2, 2, 1);
        settings->Reset(&pool, false);
    }

    fuzz::ScratchFolder folder;
    fs::path root;
    const gcConfig config {nullptr};
    cDynamicMemPool pool {"profileFile", 256 * 1024, 0};
    gcGameSettings* settings = nullptr;
};

// The profile's options as it writes them.
std::vector<uint8_t> Options(const gcProfile& profile)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(gcGameSettings::kMaxProfileBufferSize));
    cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
    profile.WriteOptions(out);
    bytes.resize(static_cast<size_t>(out.NumBytesWritten()));
    return bytes;
}

// A name the file system takes as one entry.
bool IsEntry(const std::string& name)
{
    return !name.empty() && name.size() < 200 && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos && cStrCompare(name.c_str(), "Lock", true) != 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Scope scope;
    if (size > kMaxInput) {
        return 0;
    }
    std::string name;
    std::string bytes;
    fuzz::SplitFirstLineBytes(data, size, &name, &bytes);
    if (!IsEntry(name)) {
        return 0;
    }
    const fs::path profile = scope.root / name;
    fs::create_directories(profile);
    scope.folder.WriteFile(profile / (name + ".sav"), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    std::ofstream(profile / "notes.txt") << "the player's";

    scope.settings->ProfileList();

    fuzz::Require(scope.settings->ProfileGetCount() <= scope.settings->ProfileGetMax());
    for (int i = 0; i < scope.settings->ProfileGetCount(); ++i) {
        const gcProfileHeader* const header = scope.settings->ProfileGetHeader(i);
        fuzz::Require(std::memchr(header->name, 0, gcProfileHeader::kNameSize) != nullptr);
        fuzz::Require(gcGameSettings::IsProfileName(header->name));
        fuzz::Require(cStrCompare(header->name, "Lock", true) != 0);
        scope.settings->ProfileHeaderValue(i, 0);
        scope.settings->ProfileHeaderValue(i, 1);
        gcProfile* const profile = scope.settings->GetProfile(0);
        scope.settings->ProfileResetOptions(profile, false);
        profile->SetTitle(u"Before");
        const std::vector<uint8_t> before = Options(*profile);
        scope.settings->ProfileLoad(profile, i);
        fuzz::Require(eMemCard::GetStatus() == eMemCard::kSuccess || Options(*profile) == before);
        fuzz::Require(gcGameSettings::IsProfileName(profile->GetName()));
        profile->SetName("Profile1");
    }
    fuzz::Require(scope.settings->ProfileGetCount() == 0 || gcGameSettings::IsProfileName(name.c_str()));
    std::error_code ignored;
    fs::remove_all(profile, ignored);
    return 0;
}
