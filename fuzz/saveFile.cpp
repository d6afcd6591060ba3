// A save file as the player's disk holds it: the container's header and data, read in
// memory and through save storage from a scratch save root. A load either gives back
// exactly the data the header vouches for or fails and leaves the caller's buffer alone.

#include "support/FuzzSupport.h"

#include "eRuntime/system/eMemCard.h"
#include "eRuntime/system/eSaveFile.h"

#include "cFoundation/io/cCRC.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr size_t kMaxInput = 1 << 20;
constexpr uint8_t kUntouched = 0xEE;

// The save root below the scratch folder, never the player's documents.
struct Scope {
    Scope()
    {
        setenv("XDG_DOCUMENTS_DIR", folder.GetRoot().c_str(), 1);
        eMemCard::Initialize();
        std::filesystem::create_directories(std::filesystem::path(eMemCard::s_smydocuments.Get()) / "Fuzz");
        path = std::filesystem::path(eMemCard::s_smydocuments.Get()) / "Fuzz" / "Fuzz.sav";
    }

    fuzz::ScratchFolder folder;
    std::filesystem::path path;
};

uint32_t WordAt(const uint8_t* bytes)
{
    uint32_t word = 0;
    for (int i = 3; i >= 0; --i) {
        word = word << 8 | bytes[i];
    }
    return word;
}

void Check(bool holds)
{
    if (!holds) {
        __builtin_trap();
    }
}

// The outcome of one load into a buffer of expectedSize bytes.
void CheckLoad(eMemCard::eStatus status, const std::vector<uint8_t>& buffer, const uint8_t* data, size_t size)
{
    if (status != eMemCard::kSuccess) {
        Check(status == eMemCard::kCorruptedSaveFile);
        Check(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == kUntouched; }));
        return;
    }
    const int32_t expected = static_cast<int32_t>(buffer.size());
    Check(size >= eSaveFile::kHeaderSize + buffer.size());
    Check(WordAt(data + 8) == static_cast<uint32_t>(expected));
    Check(WordAt(data + 4) == cCRC::Calc(data + eSaveFile::kHeaderSize, expected, eSaveFile::kCRCSeed));
    Check(buffer.empty() || std::memcmp(buffer.data(), data + eSaveFile::kHeaderSize, buffer.size()) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Scope scope;
    if (size > kMaxInput) {
        return 0;
    }
    // The size the header names when the input could hold it, so that the data and its CRC
    // are checked; otherwise what follows the header.
    const size_t rest = size >= eSaveFile::kHeaderSize ? size - eSaveFile::kHeaderSize : 0;
    const uint32_t stored = size >= eSaveFile::kHeaderSize ? WordAt(data + 8) : 0;
    const int32_t expected = static_cast<int32_t>(stored <= rest ? stored : rest);

    std::vector<uint8_t> buffer(static_cast<size_t>(expected), kUntouched);
    const eMemCard::eStatus parsed = eSaveFile::Parse(data, size, buffer.data(), expected, "fuzz");
    CheckLoad(parsed, buffer, data, size);

    scope.folder.WriteFile(scope.path, data, size);
    std::vector<uint8_t> loaded(static_cast<size_t>(expected), kUntouched);
    eMemCard::eLoadParams params {};
    params.directory = "Fuzz";
    params.filename = "Fuzz";
    params.buffer = loaded.data();
    params.expectedSize = expected;
    eMemCard::Load(params);
    Check(eMemCard::GetStatus() == parsed);
    CheckLoad(eMemCard::GetStatus(), loaded, data, size);
    return 0;
}
