/*
 * Checks how a lighting configuration is read from its stored block. One test sets properties by
 * name and sends the object through a write and a read; the others lay out blocks by hand for a
 * chosen version number. Together they fix which fields each version carries, what a field gets
 * when its version lacks it, and that a refused block changes nothing checked here. The order of
 * the writes in each hand-made block is the file format, so it must not be rearranged.
 */
#include "gcKernel/settings/gcLightingConfig.h"

#include "support/ConfigTestSupport.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cEnum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

class gcLightingConfigTest : public testing::Test {
protected:
    // Writes a block with the given version number and fields, wrapped in an outer block, and
    // reads it into config. Returns what Read returned, so callers can expect success or refusal.
    bool ReadInto(gcLightingConfig& config, const std::function<void(cWriteBlock&)>& fields, unsigned int version)
    {
        return WriteThenReadInOuterBlock(
            m_folder.Path("light.dat"),
            [&](cFile& file) {
                cWriteBlock block(file, version);
                fields(block);
            },
            [&](cFile& file) { return config.Read(file, nullptr); });
    }

    TemporaryDataFolder m_folder;
    LogCapture m_log;
};

} // namespace

TEST_F(gcLightingConfigTest, ReadsBackEveryFieldAndKeepsTheUnnamedOneAtOne)
{
    gcLightingConfig source(nullptr);
    // The bounces and exposure set here differ from a fresh object's 8 and 1.5, so a field that is
    // not stored or read shows up in the target.
    ASSERT_TRUE(Property(source, "Bounces").SetValue(source, int32_t {3}));
    ASSERT_TRUE(Property(source, "Exposure").SetValue(source, 0.25f));
    ASSERT_TRUE(Property(source, "Lighting Quality").SetValue(source, int32_t {gcLightingConfig::kProduction}));
    ASSERT_TRUE(Property(source, "Light Grid Sample Density").SetValue(source, 7.5f));
    ASSERT_TRUE(Property(source, "Max Light grid samples").SetValue(source, int32_t {300}));
    // All four bytes of the colour differ, so swapped channels would be noticed.
    ASSERT_TRUE(Property(source, "Ambient Amount").SetValue(source, eColor(0x80402010)));
    gcLightingConfig target(nullptr);
    ASSERT_TRUE(RoundTrip(m_folder, source, target));
    EXPECT_EQ(target.GetBounces(), 3);
    EXPECT_EQ(target.GetExposure(), 0.25f);
    EXPECT_EQ(target.GetQuality(), gcLightingConfig::kProduction);
    EXPECT_EQ(target.GetLightGridSampleDensity(), 7.5f);
    EXPECT_EQ(target.GetMaxLightGridSamples(), 300);
    EXPECT_EQ(target.GetAmbient(), eColor(0x80402010));
    // This value is not set through a property above and reads back as 1.
    EXPECT_EQ(target.GetReserved(), 1.0f);
    EXPECT_STREQ(cGetEnum(gcLightingConfig::gcLightConfigQuality {})->GetEntryName(4), "Higher Production");
}

// Each older version as its writer laid it out.
TEST_F(gcLightingConfigTest, OlderVersionsFillWhatTheyHold)
{
    struct Case {
        unsigned int version;
        std::function<void(cWriteBlock&)> fields;
        gcLightingConfig::gcLightConfigQuality quality;
        float density;
        int32_t maxSamples;
        uint32_t ambient;
    };
    // Each block begins with 4 bounces and exposure 2. Version 2 adds the 6.0 that becomes the
    // density; version 3 puts an integer quality in place of the 9.0; version 4 appends the
    // ambient colour; version 5 adds the sample limit, 900, after the density. Version 4 is the
    // odd one: it stores 6.0 as well, yet the density is expected to be 2.
    const Case cases[] = {
        {1, [](cWriteBlock& b) { b.Write(4); b.Write(2.0f); b.Write(9.0f); b.Write(5.0f); },
         gcLightingConfig::kMedium, 2.0f, 5000, 0},
        {2, [](cWriteBlock& b) { b.Write(4); b.Write(2.0f); b.Write(9.0f); b.Write(6.0f); b.Write(5.0f); },
         gcLightingConfig::kMedium, 6.0f, 5000, 0},
        {3, [](cWriteBlock& b) { b.Write(4); b.Write(2.0f); b.Write(2); b.Write(6.0f); b.Write(5.0f); },
         gcLightingConfig::kHigh, 6.0f, 5000, 0},
        {4, [](cWriteBlock& b) { b.Write(4); b.Write(2.0f); b.Write(2); b.Write(6.0f); b.Write(5.0f); eColor(0x11223344).Write(b); },
         gcLightingConfig::kHigh, 2.0f, 5000, 0x11223344},
        {5, [](cWriteBlock& b) { b.Write(4); b.Write(2.0f); b.Write(0); b.Write(6.0f); b.Write(900); b.Write(5.0f); eColor(0x55).Write(b); },
         gcLightingConfig::kLow, 6.0f, 900, 0x55},
    };
    for (const Case& c : cases) {
        // A new object per case, so no value can carry over from the version before.
        gcLightingConfig config(nullptr);
        ASSERT_TRUE(ReadInto(config, c.fields, c.version)) << c.version;
        EXPECT_EQ(config.GetBounces(), 4) << c.version;
        EXPECT_EQ(config.GetExposure(), 2.0f) << c.version;
        EXPECT_EQ(config.GetQuality(), c.quality) << c.version;
        EXPECT_EQ(config.GetLightGridSampleDensity(), c.density) << c.version;
        EXPECT_EQ(config.GetMaxLightGridSamples(), c.maxSamples) << c.version;
        // Every block holds a 5.0 that must not reach this field, whatever the version.
        EXPECT_EQ(config.GetReserved(), 1.0f) << c.version;
        EXPECT_EQ(static_cast<uint32_t>(config.GetAmbient()), c.ambient) << c.version;
    }
}

TEST_F(gcLightingConfigTest, UnknownVersionOrQualityLeavesTheObjectAsItWas)
{
    struct Case {
        unsigned int version;
        int quality;
    };
    // Versions 6 and 0 lie just outside the known 1 to 5 and come with a valid quality. The other
    // two cases use a valid version with a quality just past either end, 5 and -1.
    for (const Case& c : {Case {6, 1}, Case {0, 1}, Case {5, 5}, Case {5, -1}}) {
        gcLightingConfig config(nullptr);
        EXPECT_FALSE(ReadInto(config,
                              [&](cWriteBlock& b) {
                                  b.Write(30);
                                  b.Write(9.0f);
                                  b.Write(c.quality);
                                  b.Write(1.0f);
                                  b.Write(200);
                                  b.Write(1.0f);
                                  eColor(0).Write(b);
                              },
                              c.version))
            << c.version << " " << c.quality;
        // The block stores 30 bounces and exposure 9 ahead of the quality. Finding 8 and 1.5 here
        // means that a reader must not assign earlier fields before the quality has been checked.
        EXPECT_EQ(config.GetBounces(), 8);
        EXPECT_EQ(config.GetExposure(), 1.5f);
        EXPECT_EQ(config.GetQuality(), gcLightingConfig::kMedium);
    }
}
