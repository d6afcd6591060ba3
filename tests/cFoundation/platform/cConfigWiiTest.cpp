#include "cFoundation/platform/cConfigWii.h"

#include "support/ConfigTestSupport.h"

#include <gtest/gtest.h>

#include <string>

TEST(cConfigWiiTest, SharesTheGCRecordsAndDefaults)
{
    const cConfigWii wii(nullptr);
    const cConfigGC gc(nullptr);
    EXPECT_EQ(wii.GetProperties(), gc.GetProperties());
    EXPECT_EQ(cConfigWii::Type()->GetTypeId(), 658u);
    EXPECT_STREQ(cConfigWii::Type()->GetFriendlyName(), "Foundation Config (Wii)");
    EXPECT_EQ(cConfigWii::Type()->GetParentType(), cConfigGC::Type());
    EXPECT_EQ(std::string(PropertyValue<const char*>(wii, "Company Id")),
              PropertyValue<const char*>(gc, "Company Id"));
}

TEST(cConfigWiiTest, StoredFormWrapsTheGCBlock)
{
    const TemporaryDataFolder folder;
    cConfigWii wii(nullptr);
    Property(wii, "Game Ids").SetValue(wii, "RQVP", cConfigGC::kEurope);
    const Bytes payload = PayloadOfSingleBlock(WriteDataFile(folder.Path("wii.dat"), [&](cFile& f) { wii.Write(f); }));
    const cConfigGC gc(nullptr);
    const Bytes gcFile = WriteDataFile(folder.Path("gc.dat"), [&](cFile& f) { gc.Write(f); });
    EXPECT_EQ(payload.size(), 12 + PayloadOfSingleBlock(gcFile).size() + 4);

    cConfigWii back(nullptr);
    ASSERT_TRUE(RoundTrip(folder, wii, back));
    EXPECT_STREQ(PropertyValue<const char*>(back, "Game Ids", cConfigGC::kEurope), "RQVP");

    // A gc block is not a Wii block: the outer version word is the gc's 1, but the base
    // block inside is not where the Wii reader looks for it.
    cConfigWii fromGC(nullptr);
    EXPECT_FALSE(RoundTrip(folder, cConfigBase(nullptr), fromGC));
}
