/*
 * Checks product ids, parental levels and the CPU frequency, with most attention on how stored
 * blocks of different versions are read. The current version, 2, ends with the frequency, which
 * version 1 lacks, and version 3 is refused. A helper writes blocks in the older layout by hand,
 * since the class itself writes the current one. The ids and the levels share one stored count, so
 * a wrong step in the first table would spoil everything after it.
 */
#include "cFoundation/platform/cConfigPSP.h"

#include "support/ConfigTestSupport.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

namespace {

int32_t Frequency(const cConfigPSP& config)
{
    return PropertyValue<int32_t>(config, "CPU Frequency");
}

// A block of the given version as the psp writer lays it out, with one product id changed.
void WriteOldBlock(cFile& f, unsigned int version)
{
    const cConfigBase base(nullptr);
    cWriteBlock block(f, version);
    // The outer block must already be open here, so that the base's block lands inside it, where
    // the reader expects it first.
    base.Write(f);
    block.Write(8);
    block.Write(10);
    for (int product = 0; product < 8; ++product) {
        block.WriteRaw(10, product == 0 ? "OLDID0001" : "SLPS10000");
    }
    for (int product = 0; product < 8; ++product) {
        block.Write(product);
    }
}

} // namespace

TEST(cConfigPSPTest, DefaultsAndRecords)
{
    cConfigPSP config(nullptr);
    EXPECT_EQ(Frequency(config), 222);
    const cPropertyDesc& frequency = Property(config, "CPU Frequency");
    EXPECT_EQ(frequency.GetKind(), cPropertyKind_Enum);
    EXPECT_STREQ(frequency.GetDescription(), "Selects the CPU/PLL Clock Frequency");
    EXPECT_STREQ(frequency.GetEnum()->GetName(), "PSP CPU Frequency");
    EXPECT_STREQ(frequency.GetEnum()->GetEntryName(333), "333 Mhz");
    EXPECT_STREQ(cGetEnum(cConfigPSP::cProductId {})->GetName(), "PSP ProductId");

    const cPropertyDesc& levels = Property(config, "Parental Levels");
    EXPECT_EQ(levels.GetKind(), cPropertyKind_Int);
    ASSERT_NE(levels.GetParams(), nullptr);
    // The limits apply to each of the eight levels, and 16 is the largest value the record names.
    EXPECT_EQ(levels.GetParams()->minimum, 0.0);
    EXPECT_EQ(levels.GetParams()->maximum, 16.0);
    EXPECT_EQ(levels.GetCount(config), 8);
    EXPECT_EQ(PropertyValue<int32_t>(config, "Parental Levels", 7), 3);
    EXPECT_EQ(ElementLabel(config, "Parental Levels", 4), "SCEI");
    EXPECT_EQ(ElementLabel(config, "Parental Levels", 6), "SCEE FIGS");
    EXPECT_EQ(ElementLabel(config, "Parental Levels", 8), "???");

    Property(config, "Product Ids").SetValue(config, "ULUS-12345", 0);
    // The slot keeps nine characters and the terminator, so the tenth character, the final 5, is
    // lost.
    EXPECT_STREQ(PropertyValue<const char*>(config, "Product Ids", 0), "ULUS-1234");
}

TEST(cConfigPSPTest, VersionTwoRoundTripsEverything)
{
    const TemporaryDataFolder folder;
    cConfigPSP config(nullptr);
    Property(config, "CPU Frequency").SetValue(config, int32_t(333));
    Property(config, "Parental Levels").SetValue(config, int32_t(16), 5);
    Property(config, "Product Ids").SetValue(config, "UCES00001", cConfigPSP::kSCEE);
    const Bytes payload = PayloadOfSingleBlock(WriteDataFile(folder.Path("psp.dat"), [&](cFile& f) { config.Write(f); }));
    // After the base's 592 bytes come two words for count and size, 8 * 10 bytes of ids, 8 * 4
    // bytes of levels and one word for the frequency, 716 in all.
    EXPECT_EQ(payload.size(), 12 + 576 + 4 + 8 + 80 + 32 + 4u);

    cConfigPSP back(nullptr);
    ASSERT_TRUE(RoundTrip(folder, config, back));
    EXPECT_EQ(Frequency(back), 333);
    EXPECT_EQ(PropertyValue<int32_t>(back, "Parental Levels", 5), 16);
    // The neighbour of the changed level still holds the default 3, so the value 16 was stored in
    // one slot only.
    EXPECT_EQ(PropertyValue<int32_t>(back, "Parental Levels", 4), 3);
    EXPECT_STREQ(PropertyValue<const char*>(back, "Product Ids", cConfigPSP::kSCEE), "UCES00001");
}

TEST(cConfigPSPTest, VersionOneKeepsTheFrequencyAndVersionThreeIsRejected)
{
    const TemporaryDataFolder folder;
    cConfigPSP old(nullptr);
    EXPECT_TRUE(ReadBackFrom(folder, [](cFile& f) { WriteOldBlock(f, 1); }, old));
    // The block has no frequency to offer, so the default 222 stays, while the id and the level 6
    // do come from the file.
    EXPECT_EQ(Frequency(old), 222);
    EXPECT_STREQ(PropertyValue<const char*>(old, "Product Ids", 0), "OLDID0001");
    EXPECT_EQ(PropertyValue<int32_t>(old, "Parental Levels", 6), 6);

    cConfigPSP future(nullptr);
    // The contents match the block accepted above and only the version differs. Id 0 and level 6
    // are checked because the file holds other values there, "OLDID0001" and 6, so a partial read
    // would be noticed.
    EXPECT_FALSE(ReadBackFrom(folder, [](cFile& f) { WriteOldBlock(f, 3); }, future));
    EXPECT_STREQ(PropertyValue<const char*>(future, "Product Ids", 0), "SLPS10000");
    EXPECT_EQ(PropertyValue<int32_t>(future, "Parental Levels", 6), 3);
}

// The product ids' count also counts the parental levels: a count above the slots must keep
// the levels and the frequency in step with the file.
TEST(cConfigPSPTest, CountAboveTheSlotsKeepsLevelsAndFrequencyInStep)
{
    const TemporaryDataFolder folder;
    cConfigPSP config(nullptr);
    EXPECT_TRUE(ReadBackFrom(folder, [](cFile& f) {
        const cConfigBase base(nullptr);
        cWriteBlock block(f, 2);
        base.Write(f);
        block.Write(9);
        block.Write(12);
        for (int product = 0; product < 9; ++product) {
            // Twelve bytes hold eleven characters and the zero. The slot keeps nine, "ABCDEFGHI",
            // but the reader has to advance by the full twelve.
            block.WriteRaw(12, "ABCDEFGHIJK");
        }
        for (int product = 0; product < 9; ++product) {
            // The levels run from 5 to 13. Slots 0 to 7 take 5 to 12, and the ninth, 13, must be
            // skipped, or it would be read as the frequency in place of 148.
            block.Write(product + 5);
        }
        block.Write(148);
    }, config));
    EXPECT_STREQ(PropertyValue<const char*>(config, "Product Ids", 7), "ABCDEFGHI");
    EXPECT_EQ(PropertyValue<int32_t>(config, "Parental Levels", 0), 5);
    EXPECT_EQ(PropertyValue<int32_t>(config, "Parental Levels", 7), 12);
    EXPECT_EQ(Frequency(config), 148);
}
