/*
 * Checks the company id and the per-territory game ids that this configuration adds to the common
 * one. Access goes through the property records, with two small helpers that turn the stored texts
 * into strings. The tests pin how texts are cut to their slots, how the block nests the base's
 * block before its own fields, and how lengths from a file are bounded. A probe class reaches
 * AssignCopy to show which sources it accepts.
 */
#include "cFoundation/platform/cConfigGC.h"

#include "support/ConfigTestSupport.h"

#include "cFoundation/platform/cConfigWii.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <string>

// Test class, id 747: tGCProbe : cConfigGC, which opens cConfigGC's AssignCopy to the tests.

namespace {

class tGCProbe : public cReflected<tGCProbe, cConfigGC> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tGCProbe", .friendlyName = "GC Probe", .id = 747};

    explicit tGCProbe(cBase* owner) : cReflected(owner) {}

    // The qualified call runs cConfigGC's own AssignCopy without virtual dispatch, so the probe's
    // type does not influence which version is tested.
    void AssignFrom(const cBase& source) { cConfigGC::AssignCopy(&source); }
};

std::string CompanyId(const cBase& config)
{
    // Returning a string makes the comparisons in the tests go by content, not by pointer, and
    // keeps the text valid after the configuration changes.
    return PropertyValue<const char*>(config, "Company Id");
}

std::string GameId(const cBase& config, int territory)
{
    return PropertyValue<const char*>(config, "Game Ids", territory);
}

} // namespace

// This stands after the unnamed namespace has closed because an explicit instantiation must appear
// in a namespace that encloses its template.
template class cReflected<tGCProbe, cConfigGC>;

TEST(cConfigGCTest, IdsAreCutToTheirSlotsThroughTheRecords)
{
    cConfigGC config(nullptr);
    EXPECT_EQ(CompanyId(config).size(), 2u);
    EXPECT_EQ(GameId(config, 0).size(), 4u);
    EXPECT_EQ(GameId(config, 0), GameId(config, 2));

    const cPropertyDesc& company = Property(config, "Company Id");
    EXPECT_EQ(company.GetKind(), cPropertyKind_Text);
    // A text that is too long is not an error: SetValue answers true and keeps the first two
    // characters, so "ABCD" becomes "AB". Game ids behave alike with four characters, "GQVJXX"
    // becoming "GQVJ".
    EXPECT_TRUE(company.SetValue(config, "ABCD"));
    EXPECT_EQ(CompanyId(config), "AB");

    const cPropertyDesc& games = Property(config, "Game Ids");
    EXPECT_STREQ(games.GetDescription(), "Various Game Ids per territory");
    ASSERT_NE(games.GetEnum(), nullptr);
    EXPECT_STREQ(games.GetEnum()->GetName(), "GC Game Id");
    EXPECT_STREQ(games.GetEnum()->GetEntryName(cConfigGC::kJapan), "Japan");
    EXPECT_TRUE(games.SetValue(config, "GQVJXX", cConfigGC::kJapan));
    EXPECT_EQ(GameId(config, cConfigGC::kJapan), "GQVJ");
    {
        // A territory the table does not name is no element of the record.
        LogCapture log;
        const char* text = nullptr;
        EXPECT_FALSE(games.GetValue(config, text, 3));
        EXPECT_FALSE(games.SetValue(config, "GQVE", 3));
    }
    EXPECT_STREQ(config.GetProperties()->GetName(), "GC");
}

TEST(cConfigGCTest, StoredFormHoldsLengthsCountsAndBuffers)
{
    const TemporaryDataFolder folder;
    cConfigGC config(nullptr);
    Property(config, "Company Id").SetValue(config, "XY");
    Property(config, "Game Ids").SetValue(config, "EU01", cConfigGC::kEurope);
    const Bytes payload = PayloadOfSingleBlock(WriteDataFile(folder.Path("gc.dat"), [&](cFile& f) { config.Write(f); }));
    // The 12 bytes are the base block's start marker, end offset and version, the 576 its fields
    // and the 4 its end marker, so this class's fields begin at byte 592.
    const size_t own = 12 + 576 + 4; // after the base's block
    // The own part is a length word, "XY" with its zero (3 bytes), a count word, a size word and 3
    // ids of 5 bytes. That makes 30 bytes, and 2 of padding bring it to 32.
    ASSERT_EQ(payload.size(), own + 4 + 3 + 4 + 4 + 15 + 2); // padded to a word
    EXPECT_EQ(Bytes(payload.begin() + own, payload.begin() + own + 4), Words({3}));
    EXPECT_EQ(Bytes(payload.begin() + own + 4, payload.begin() + own + 7), Bytes({'X', 'Y', 0}));
    EXPECT_EQ(Bytes(payload.begin() + own + 7, payload.begin() + own + 15), Words({3, 5}));
    // The id buffers start at own + 15, so the second one, Europe, lies 5 bytes further on.
    EXPECT_EQ(Bytes(payload.begin() + own + 20, payload.begin() + own + 25), Bytes({'E', 'U', '0', '1', 0}));

    cConfigGC back(nullptr);
    ASSERT_TRUE(RoundTrip(folder, config, back));
    EXPECT_EQ(CompanyId(back), "XY");
    EXPECT_EQ(GameId(back, cConfigGC::kEurope), "EU01");
    EXPECT_EQ(GameId(back, cConfigGC::kAmerica), GameId(config, cConfigGC::kAmerica));
}

// Lengths and counts come from the file: longer texts and more of them than the slots hold
// are cut, kept terminated, and do not shift what follows.
TEST(cConfigGCTest, OversizedLengthsAndCountsStayInsideTheSlots)
{
    const TemporaryDataFolder folder;
    cConfigGC config(nullptr);
    const cConfigBase base(nullptr);
    EXPECT_TRUE(ReadBackFrom(folder, [&](cFile& f) {
        cWriteBlock block(f, 1);
        // The base writes its block to the same file while the outer block is open, which places
        // it inside that block and ahead of the fields written next.
        base.Write(f);
        block.Write(6);
        block.WriteRaw(6, "LONGID");
        block.Write(4); // four game ids of 8 bytes
        block.Write(8);
        // Each id must be cut to four characters while the reader still advances by the stored 8
        // bytes. Advancing by the slot's 5 would make the second id "AAAB" instead of "BBBB". The
        // fourth id has no slot and is dropped.
        block.WriteRaw(32, "AAAAAAAABBBBBBBBCCCCCCCCDDDDDDDD");
    }, config));
    EXPECT_EQ(CompanyId(config), "LO");
    EXPECT_EQ(GameId(config, 0), "AAAA");
    EXPECT_EQ(GameId(config, 1), "BBBB");
    EXPECT_EQ(GameId(config, 2), "CCCC");

    cConfigGC huge(nullptr);
    // The default is saved before the read because its text is not spelled out here. Afterwards
    // slot 0 must still hold it, despite the count of -1 and the huge size.
    const std::string defaultGame = GameId(huge, 0);
    EXPECT_TRUE(ReadBackFrom(folder, [&](cFile& f) {
        cWriteBlock block(f, 1);
        base.Write(f);
        block.Write(0x7FFFFFFF);
        block.WriteRaw(3, "QQ");
        block.Write(-1);
        block.Write(0x40000000);
    }, huge));
    EXPECT_EQ(CompanyId(huge), "QQ"); // the length is cut to what the block holds
    EXPECT_EQ(GameId(huge, 0), defaultGame);
}

TEST(cConfigGCTest, AssignCopyTakesTheGCFamilyOnly)
{
    tGCProbe target(nullptr);
    cConfigWii wii(nullptr);
    Property(wii, "Company Id").SetValue(wii, "WI");
    Property(wii, "Game Ids").SetValue(wii, "RQVE", cConfigGC::kAmerica);
    Property(wii, "Title Name").SetValue(wii, cStr("Wii Title"));
    // A Wii configuration derives from cConfigGC, so it is accepted, and the inherited title is
    // copied along with the ids.
    target.AssignFrom(wii);
    EXPECT_EQ(CompanyId(target), "WI");
    EXPECT_EQ(GameId(target, cConfigGC::kAmerica), "RQVE");
    EXPECT_STREQ(target.GetTitleName(), "Wii Title");

    cConfigBase base(nullptr);
    Property(base, "Title Name").SetValue(base, cStr("Base"));
    // A plain base object also has a title, yet it is refused as a whole: not even the shared
    // fields are taken from it.
    target.AssignFrom(base);
    EXPECT_STREQ(target.GetTitleName(), "Wii Title");
}
