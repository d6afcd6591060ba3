/*
 * Checks the table of product kinds and the product id texts stored for each of them. The first
 * test walks the enum's linked entries to fix their order as well as their names and values. The
 * second follows the ids from their defaults through cutting, the stored bytes and a read into a
 * fresh object.
 */
#include "cFoundation/platform/cConfigPS2.h"

#include "support/ConfigTestSupport.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(cConfigPS2Test, ProductTableListsTerritoriesBeforeDemos)
{
    const cEnum* const table = cGetEnum(cConfigPS2::cProductId {});
    EXPECT_STREQ(table->GetName(), "PS2 ProductId");
    std::vector<std::pair<std::string, int>> entries;
    for (const cEnum::cEntry* e = table->GetFirst(); e != nullptr; e = e->GetNext()) {
        entries.emplace_back(e->GetName(), e->GetValue());
    }
    // The list order is not the numeric order: the four territories hold the even values and come
    // first, and each demo has its territory's value plus one, as with SCEE 2 and SCEE Demo 3.
    const std::vector<std::pair<std::string, int>> expected = {{"SCEA", 0}, {"SCEE", 2}, {"SCEE FIGS", 6},
        {"SCEI", 4}, {"SCEA Demo", 1}, {"SCEE Demo", 3}, {"SCEE Demo FIGS", 7}, {"SCEI Demo", 5}};
    EXPECT_EQ(entries, expected);
}

TEST(cConfigPS2Test, ProductIdsDefaultCutAndReadBack)
{
    const TemporaryDataFolder folder;
    cConfigPS2 config(nullptr);
    for (int product = 0; product < cConfigPS2::kNumProductIds; ++product) {
        EXPECT_STREQ(PropertyValue<const char*>(config, "Product Ids", product), "SLUS-12345");
    }
    const cPropertyDesc& ids = Property(config, "Product Ids");
    EXPECT_STREQ(ids.GetDescription(), "Various Product Ids per territory");
    EXPECT_EQ(ids.GetEnum(), cGetEnum(cConfigPS2::cProductId {}));
    // A slot has 11 bytes with the terminator, so ten characters remain of this text.
    ids.SetValue(config, "SCES-123456789", cConfigPS2::kSCEEFIGS);
    EXPECT_STREQ(PropertyValue<const char*>(config, "Product Ids", cConfigPS2::kSCEEFIGS), "SCES-12345");

    const Bytes payload = PayloadOfSingleBlock(WriteDataFile(folder.Path("ps2.dat"), [&](cFile& f) { config.Write(f); }));
    const size_t own = 12 + 576 + 4;
    EXPECT_EQ(Bytes(payload.begin() + own, payload.begin() + own + 8), Words({8, 11}));
    // Two words, count 8 and size 11, precede 8 * 11 = 88 bytes of ids. The total of 688 is
    // already a multiple of four, so no padding follows.
    EXPECT_EQ(payload.size(), own + 8 + 88);

    cConfigPS2 back(nullptr);
    ASSERT_TRUE(RoundTrip(folder, config, back));
    EXPECT_STREQ(PropertyValue<const char*>(back, "Product Ids", cConfigPS2::kSCEEFIGS), "SCES-12345");
    EXPECT_STREQ(PropertyValue<const char*>(back, "Product Ids", cConfigPS2::kSCEA), "SLUS-12345");
}
