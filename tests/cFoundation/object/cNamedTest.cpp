/*
 * Checks how a named object takes, generates, stores and copies its name. tLabel counts the change
 * notifications, so the tests can tell that SetName, GenerateName and a successful Read each
 * notify once and that a refused Read does not. The storage tests write blocks to a temporary file
 * and read them back, including a block of a version the reader does not accept.
 */
#include "cFoundation/object/cNamed.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// Test class, id 704: tLabel : cNamed, which counts OnNameChanged.

namespace {

class tLabel : public cReflected<tLabel, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tLabel", .friendlyName = "Label", .id = 704};

    explicit tLabel(cBase* owner) : cReflected(owner) {}

    int changes = 0;

protected:
    void OnNameChanged() override { ++changes; }
};

// True when name is prefix followed by exactly two digits, as in "Flame07" for "Flame". The size
// test comes first and keeps both index accesses in range. The casts are needed because isdigit is
// undefined for negative char values.
bool IsGeneratedFrom(const std::string& name, const std::string& prefix)
{
    return name.size() == prefix.size() + 2 && name.compare(0, prefix.size(), prefix) == 0
        && std::isdigit(static_cast<unsigned char>(name[prefix.size()]))
        && std::isdigit(static_cast<unsigned char>(name[prefix.size() + 1]));
}

} // namespace

// Instantiates every member of the template for tLabel, used or not. It has to stand outside the
// unnamed namespace, in a namespace that encloses cReflected.
template class cReflected<tLabel, cNamed>;

TEST(cNamedTest, SetNameTakesTextLiterallyCutAtNineteenAndTellsTheObject)
{
    tLabel label(nullptr);
    EXPECT_STREQ(label.GetName(), "");
    // The percent signs must survive, so the text may not be treated as a format string.
    label.SetName("Fire %s 100%");
    EXPECT_STREQ(label.GetName(), "Fire %s 100%");
    label.SetName("abcdefghijklmnopqrstuvwxyz");
    EXPECT_STREQ(label.GetName(), "abcdefghijklmnopqrs");
    label.SetName(nullptr);
    EXPECT_STREQ(label.GetName(), "");
    // One notification for each of the three calls, the one with null included. Construction adds
    // none.
    EXPECT_EQ(label.changes, 3);

    label.SetName("Hose");
    char out[cName::kTextSize] = "junk";
    // The cast selects the base overload that fills a buffer, and the junk shows that the old
    // content is replaced.
    static_cast<const cBase&>(label).GetName(out);
    EXPECT_STREQ(out, "Hose");
}

TEST(cNamedTest, GenerateNameKeepsAtMostSeventeenCharactersOfTheBaseWithoutItsDigits)
{
    const struct {
        const char* base;
        const char* prefix;
    } cases[] = {
        {"Flame", "Flame"},
        {"Light12", "Light"},
        {"abcdefghijklmnopqrstu", "abcdefghijklmnopq"}, // 21 letters keep 17
        {"Room7b", "Room7b"}, // only trailing digits go
        {"2024", ""},
        {"", ""},
        {nullptr, ""},
    };
    tLabel label(nullptr);
    for (const auto& c : cases) {
        const int before = label.changes;
        label.GenerateName(c.base);
        EXPECT_TRUE(IsGeneratedFrom(label.GetName(), c.prefix)) << label.GetName();
        EXPECT_EQ(label.changes, before + 1);
    }
    // The longest result: 17 kept letters and 2 digits make 19, the most a name holds.
    label.GenerateName("abcdefghijklmnopqrstu");
    EXPECT_EQ(std::string(label.GetName()).size(), 19u);
}

TEST(cNamedTest, StoredFormIsOneBlockOfVersionOneHoldingTheName)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("named.dat");
    cNamed named(nullptr);
    named.SetName("Nozzle");
    const Bytes file = WriteDataFile(path, [&](cFile& f) { named.Write(f); });
    EXPECT_EQ(file[16], 1u); // the block's version word
    // The same content written by hand, one version 1 block around a bare name. Equal files prove
    // that cNamed adds nothing else.
    const Bytes nameForm = WriteDataFile(folder.Path("name.dat"), [](cFile& f) {
        cWriteBlock block(f, 1);
        cName("Nozzle").Write(block);
    });
    EXPECT_EQ(file, nameForm);

    tLabel label(nullptr);
    cFile in;
    ASSERT_TRUE(in.Open(path.c_str()));
    EXPECT_TRUE(label.Read(in, nullptr));
    EXPECT_STREQ(label.GetName(), "Nozzle");
    EXPECT_EQ(label.changes, 1);
}

TEST(cNamedTest, BlockOfAnotherVersionIsSkippedAndLeavesTheName)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("named2.dat");
    // The inner braces end the version 2 block before the next one begins. Otherwise the second
    // block would be written inside the first.
    WriteDataFile(path, [](cFile& f) {
        {
            cWriteBlock block(f, 2);
            cName("Newer").Write(block);
            block.Write(99);
        }
        cWriteBlock next(f, 1);
        next.Write(1234);
    });
    tLabel label(nullptr);
    label.SetName("Kept");
    cFile in;
    ASSERT_TRUE(in.Open(path.c_str()));
    EXPECT_FALSE(label.Read(in, nullptr));
    EXPECT_STREQ(label.GetName(), "Kept");
    EXPECT_EQ(label.changes, 1); // only the SetName
    // Reading 1234 here shows that the refused Read moved past its whole block, including the 99
    // after the name.
    cReadBlock next(in, 1, false);
    int value = 0;
    next.Read(value);
    EXPECT_EQ(value, 1234);
}

TEST(cNamedTest, CopyHoldsTheSameNameInThePool)
{
    // Declared first so that it outlives the objects made in it, which are deleted by hand below.
    cDynamicMemPool pool("cNamedTest", 16 * 1024, 0);
    tLabel owner(nullptr);
    cNamed original(nullptr);
    original.SetName("Ladder");
    cBase* const copy = original.Copy(&pool, &owner);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsExactlyA(cNamed::Type()));
    EXPECT_EQ(copy->GetOwner(), &owner);
    EXPECT_STREQ(static_cast<cNamed*>(copy)->GetName(), "Ladder");
    delete copy;

    cNamed* const fresh = cNamed::New(&pool, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_STREQ(fresh->GetName(), "");
    delete fresh;
}
