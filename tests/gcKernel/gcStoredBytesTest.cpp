// Every registered class of the libraries writes the bytes kept in tests/data/storedTypes:
// bytes.txt holds a line `<id> <class name> default|populated <hex bytes>` per class and
// form (a new object, and the populated object of StoredTypesTestSupport.h), and
// defaultOnly.txt a line `<id> <class name>` per class whose populated form the test cannot
// build, so only its new object is kept. A byte the class draws at random when it is made
// or written (an event's identity, a handle's tag bits, a region set's id) is kept as "??"
// and matches any byte. A change to a class's stored form fails here with the class named
// and the first byte that differs.
//
// To write both files again from the classes as they are now (after a deliberate change
// of a stored form), run this test with EMBERLAKE_WRITE_STORED_TYPES=1:
//     EMBERLAKE_WRITE_STORED_TYPES=1 build/test/bin/gcKernelTests --gtest_filter='gcStoredBytesTest.*'
// Each form is then made several times over, and the bytes that differ between the
// makings are the drawn ones.

#include "StoredTypesTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

namespace {

const std::string kStoredTypesFolder = EMBERLAKE_STORED_TYPES_DIR;
const std::string kBytesFile = kStoredTypesFolder + "/bytes.txt";
const std::string kDefaultOnlyFile = kStoredTypesFolder + "/defaultOnly.txt";
constexpr const char* kDrawnByte = "??";
// Makings of each form when the files are written: a drawn byte comes out the same in all
// of them about once in 2^24 times.
constexpr int kMakingsToFindDrawnBytes = 4;

struct tDeleteStoredObject {
    void operator()(cBase* object) const { delete object; }
};
using tStoredObject = std::unique_ptr<cBase, tDeleteStoredObject>;

// Two hex digits a byte of the first making; "??" where the makings differ.
std::string KeptTextOf(const std::vector<Bytes>& makings)
{
    const Bytes& first = makings.front();
    std::string text;
    for (size_t i = 0; i < first.size(); ++i) {
        bool drawn = false;
        for (const Bytes& making : makings) {
            drawn = drawn || making.size() != first.size() || making[i] != first[i];
        }
        char digits[3];
        std::snprintf(digits, sizeof(digits), "%02x", first[i]);
        text += drawn ? kDrawnByte : digits;
    }
    return text;
}

// The first byte at which kept and now differ ("??" in either matching any byte); none
// when they agree.
std::optional<size_t> FirstDifferingByte(const std::string& kept, const std::string& now)
{
    for (size_t i = 0; i < kept.size() && i < now.size(); i += 2) {
        const bool drawn = kept.compare(i, 2, kDrawnByte) == 0 || now.compare(i, 2, kDrawnByte) == 0;
        if (!drawn && kept.compare(i, 2, now, i, 2) != 0) {
            return i / 2;
        }
    }
    if (kept.size() != now.size()) {
        return std::min(kept.size(), now.size()) / 2;
    }
    return std::nullopt;
}

// What one class writes now, as kept texts.
struct tStoredForm {
    std::string key; // "<id> <class name>"
    std::string fresh;
    std::string populated;
};

std::vector<tStoredForm> WriteStoredForms(int makings)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("object.dat");
    const LogCapture quiet;
    cDynamicMemPool pool {"gcStoredBytesTest", 1u << 26, 0};
    std::vector<tStoredForm> forms;
    for (const tStoredType& stored : StoredTypes()) {
        std::vector<Bytes> fresh;
        std::vector<Bytes> populated;
        for (int i = 0; i < makings; ++i) {
            const tStoredObject object(stored.type->New(&pool, nullptr));
            fresh.push_back(StoredBytes(*object, path));
            const tStoredObject filled(MakePopulated(stored, &pool));
            populated.push_back(filled != nullptr ? StoredBytes(*filled, path) : fresh.back());
        }
        forms.push_back({std::to_string(stored.type->GetTypeId()) + " " + stored.type->GetName(), KeptTextOf(fresh),
                         KeptTextOf(populated)});
    }
    return forms;
}

// The files: bytes.txt holds "<key> default <text>" and, where the populated form differs,
// "<key> populated <text>"; defaultOnly.txt the keys of the others. Both in id order.
void WriteStoredFiles(const std::vector<tStoredForm>& forms)
{
    std::ofstream bytes(kBytesFile, std::ios::trunc);
    std::ofstream defaultOnly(kDefaultOnlyFile, std::ios::trunc);
    for (const tStoredForm& form : forms) {
        bytes << form.key << " default " << form.fresh << "\n";
        if (FirstDifferingByte(form.fresh, form.populated)) {
            bytes << form.key << " populated " << form.populated << "\n";
        } else {
            defaultOnly << form.key << "\n";
        }
    }
}

// The lines of one of the files by their key (the words before the bytes).
using tStoredLines = std::map<std::string, std::string>;

tStoredLines ReadStoredLines(const std::string& path, int keyWords)
{
    tStoredLines lines;
    std::ifstream in(path);
    EXPECT_TRUE(in.is_open()) << path << " is missing";
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        std::string word;
        for (int i = 0; i < keyWords && words >> word; ++i) {
            key += (i > 0 ? " " : "") + word;
        }
        std::string text;
        words >> text;
        lines[key] = text;
    }
    return lines;
}

// now against the kept text of key, which is missing from the files when absent.
void ExpectKeptText(const tStoredLines& kept, const std::string& key, const std::string& now, const std::string& what)
{
    const auto found = kept.find(key);
    if (found == kept.end()) {
        ADD_FAILURE() << key << " is not in " << kBytesFile;
    } else if (const std::optional<size_t> at = FirstDifferingByte(found->second, now)) {
        ADD_FAILURE() << key << ": the " << what << " writes other bytes than kept, from byte " << *at << " on ("
                      << now.size() / 2 << " bytes now, " << found->second.size() / 2 << " kept)";
    }
}

TEST(gcStoredBytesTest, EveryRegisteredClassWritesTheKeptBytes)
{
    if (std::getenv("EMBERLAKE_WRITE_STORED_TYPES") != nullptr) {
        WriteStoredFiles(WriteStoredForms(kMakingsToFindDrawnBytes));
        std::printf("wrote %s and %s\n", kBytesFile.c_str(), kDefaultOnlyFile.c_str());
    }
    const std::vector<tStoredForm> forms = WriteStoredForms(1);
    ASSERT_FALSE(forms.empty());
    tStoredLines kept = ReadStoredLines(kBytesFile, 3);
    tStoredLines defaultOnly = ReadStoredLines(kDefaultOnlyFile, 2);
    for (const tStoredForm& form : forms) {
        const std::string defaultKey = form.key + " default";
        const std::string populatedKey = form.key + " populated";
        ExpectKeptText(kept, defaultKey, form.fresh, "new object");
        if (defaultOnly.erase(form.key) > 0) {
            // Kept in its new form only: the populated object still writes just that.
            ExpectKeptText(kept, defaultKey, form.populated, "populated object (listed in " + kDefaultOnlyFile + ")");
        } else {
            ExpectKeptText(kept, populatedKey, form.populated, "populated object");
            kept.erase(populatedKey);
        }
        kept.erase(defaultKey);
    }
    for (const auto& [key, text] : kept) {
        ADD_FAILURE() << key << " is in " << kBytesFile << " but no class of that id and name is written";
    }
    for (const auto& [key, text] : defaultOnly) {
        ADD_FAILURE() << key << " is in " << kDefaultOnlyFile << " but no class of that id and name is written";
    }
}

} // namespace
