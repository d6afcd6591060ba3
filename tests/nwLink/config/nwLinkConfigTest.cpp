/*
 * Checks the network configuration classes: their defaults, registration, derived pool size, text
 * limits and stored form. Values are changed through the editor's property records or the setters,
 * written to a temporary file and read into a second object. The last test feeds blocks of another
 * version to each class and expects a refusal that leaves the target's defaults in place.
 */
#include "nwLink/config/nwLinkConfig.h"

#include "support/ConfigTestSupport.h"

#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The seven fields, changed from their defaults through the editor's records.
void ChangeEveryField(nwConfigBase& config)
{
    EXPECT_TRUE(Property(config, "Version").SetValue(config, int32_t {4321}));
    EXPECT_TRUE(Property(config, "Port").SetValue(config, uint16_t {40000}));
    EXPECT_TRUE(Property(config, "Reliable Buffer Size").SetValue(config, int32_t {2048}));
    EXPECT_TRUE(Property(config, "Lock Step").SetValue(config, true));
    EXPECT_TRUE(Property(config, "Mem Pool Size").SetValue(config, int32_t {0x1234}));
    // The two texts go through their setters, not through property records as the numbers do.
    config.SetGamespyTitleName("title");
    config.SetGamespySecretKey("key");
}

void ExpectChangedFields(const nwConfigBase& config)
{
    EXPECT_EQ(config.GetVersion(), 4321);
    EXPECT_EQ(config.GetPort(), 40000);
    EXPECT_EQ(config.GetReliableBufferSize(), 2048);
    EXPECT_TRUE(config.IsLockStep());
    EXPECT_EQ(config.GetGamespyMemPoolSize(), 0x1234);
    EXPECT_STREQ(config.GetGamespyTitleName(), "title");
    EXPECT_STREQ(config.GetGamespySecretKey(), "key");
}

// Builds a fixed-size text field as it is stored: the characters, then zeros up to size. The text
// must not be longer than size, since the copy goes by the text's own length.
Bytes TextField(const char* text, int size)
{
    Bytes field(static_cast<size_t>(size), 0);
    std::memcpy(field.data(), text, std::strlen(text));
    return field;
}

} // namespace

TEST(nwConfigBaseTest, DefaultsAndRegistration)
{
    const nwConfigBase config(nullptr);
    // Constructing a configuration is enough to make it the one Get() answers; there is no
    // separate registration call.
    EXPECT_EQ(nwConfigBase::Get(), &config);
    EXPECT_EQ(config.GetVersion(), 101);
    EXPECT_EQ(config.GetPort(), 9876);
    EXPECT_EQ(config.GetReliableBufferSize(), 16384);
    EXPECT_FALSE(config.IsLockStep());
    EXPECT_EQ(config.GetGamespyMemPoolSize(), 0x29000);
    EXPECT_STREQ(config.GetGamespyTitleName(), "onmsne");
    EXPECT_STREQ(config.GetGamespySecretKey(), "Qr7tPw");
    EXPECT_EQ(nwConfigBase::Type()->GetTypeId(), 652u);
    EXPECT_EQ(nwConfigPS2::Type()->GetTypeId(), 663u);
    EXPECT_EQ(nwConfigPSP::Type()->GetTypeId(), 664u);
    EXPECT_STREQ(nwConfigPSP::Type()->GetFriendlyName(), "Network Config (psp)");
}

// The pool follows the reliable buffers, never the stored "Mem Pool Size".
TEST(nwConfigBaseTest, MemPoolSizeIsTheBaseAndTwoReliableBuffers)
{
    struct Case {
        int32_t reliableBufferSize;
        unsigned int poolSize;
    };
    // The fixed base is 77824 bytes. With the default buffer the sum is 77824 + 2 · 16384 =
    // 110592, and with no buffer the base alone remains.
    for (const Case& c : {Case {16384, 110592}, Case {0, 77824}, Case {131072, 77824 + 262144}}) {
        nwConfigBase config(nullptr);
        ASSERT_TRUE(Property(config, "Reliable Buffer Size").SetValue(config, c.reliableBufferSize));
        EXPECT_EQ(config.GetMemPoolSize(), c.poolSize) << c.reliableBufferSize;
    }
}

TEST(nwConfigBaseTest, TextsAreCutTo31Characters)
{
    nwConfigPSP config(nullptr);
    // Eighty characters exceed both limits, so every setter has to cut.
    const std::string longText(80, 'x');
    config.SetGamespyTitleName(longText.c_str());
    config.SetGamespySecretKey(longText.c_str());
    config.SetDevSSID(longText.c_str());
    config.SetDevSSID_Key(longText.c_str());
    EXPECT_EQ(std::string(config.GetGamespyTitleName()), longText.substr(0, 31));
    EXPECT_EQ(std::string(config.GetGamespySecretKey()), longText.substr(0, 31));
    EXPECT_EQ(std::string(config.GetDevSSID()), longText.substr(0, 31));
    // This key has the longer limit of 63 characters; the other three texts stop at 31.
    EXPECT_EQ(std::string(config.GetDevSSID_Key()), longText.substr(0, 63));
    EXPECT_STREQ(nwConfigPSP(nullptr).GetDevSSID_Key(), "Lm#40kpTz");
}

TEST(nwConfigBaseTest, StoredFormIsFieldByField)
{
    TemporaryDataFolder folder;
    const nwConfigBase config(nullptr);
    const Bytes file = WriteDataFile(folder.Path("net.cfg"), [&](cFile& f) { config.Write(f); });
    // The fields follow each other without alignment: 4 + 2 + 4 + 1 + 4 + 32 + 32 = 79 bytes. One
    // zero byte then brings the payload to 80, a whole number of words.
    const Bytes expected = Concat({
        Words({101}),
        Bytes {0x94, 0x26}, // 9876
        Words({16384}),
        Bytes {0},
        Words({0x29000}),
        TextField("onmsne", 32),
        TextField("Qr7tPw", 32),
        Bytes {0}, // to the next word
    });
    EXPECT_EQ(PayloadOfSingleBlock(file), expected);
}

TEST(nwConfigBaseTest, EveryClassReadsBackWhatItWrote)
{
    TemporaryDataFolder folder;
    {
        nwConfigBase source(nullptr);
        ChangeEveryField(source);
        // The target starts from the defaults, which differ from every changed value, so a match
        // can only come from the file.
        nwConfigBase target(nullptr);
        EXPECT_TRUE(RoundTrip(folder, source, target));
        ExpectChangedFields(target);
    }
    {
        // The PSP class adds its own two texts, so both the shared fields and these must survive
        // the trip.
        nwConfigPSP source(nullptr);
        ChangeEveryField(source);
        source.SetDevSSID("ssid");
        source.SetDevSSID_Key("secret");
        nwConfigPSP target(nullptr);
        EXPECT_TRUE(RoundTrip(folder, source, target));
        ExpectChangedFields(target);
        EXPECT_STREQ(target.GetDevSSID(), "ssid");
        EXPECT_STREQ(target.GetDevSSID_Key(), "secret");
    }
    {
        nwConfigPS2 source(nullptr);
        ChangeEveryField(source);
        nwConfigPS2 target(nullptr);
        EXPECT_TRUE(RoundTrip(folder, source, target));
        ExpectChangedFields(target);
    }
}

// Version 2 of the base's block, of the ps2 block or of the psp block around good data:
// each refused, the object keeping its defaults, and the reader ending where the block did.
TEST(nwConfigBaseTest, AnotherVersionIsSkippedAndKeepsTheDefaults)
{
    TemporaryDataFolder folder;
    LogCapture log;
    // Writes a block with the given function, reads it back into target and expects Read to return
    // false. The fields checked afterwards would show 4321, 40000 or true if data from the refused
    // block had leaked in.
    const auto expectRefused = [&](nwConfigBase& target, auto&& write) {
        EXPECT_FALSE(WriteThenReadInOuterBlock(folder.Path("net.cfg"), write,
                                               [&](cFile& file) { return target.Read(file, nullptr); }));
        EXPECT_EQ(target.GetVersion(), 101);
        EXPECT_EQ(target.GetPort(), 9876);
        EXPECT_FALSE(target.IsLockStep());
    };
    {
        nwConfigBase target(nullptr);
        expectRefused(target, [](cFile& file) {
            cWriteBlock block(file, 2);
            block.Write(int32_t {4321});
            block.Write(uint16_t {40000});
        });
    }
    {
        nwConfigPS2 target(nullptr);
        // A complete, valid base block sits inside the version 2 block. The refusal must therefore
        // come from the outer version, before the inner data is applied.
        expectRefused(target, [](cFile& file) {
            nwConfigBase changed(nullptr);
            ChangeEveryField(changed);
            cWriteBlock block(file, 2);
            changed.Write(file);
        });
    }
    {
        nwConfigPSP target(nullptr);
        expectRefused(target, [](cFile& file) {
            // The outer block carries version 1 and the inner one version 2, so this case reaches
            // the base's own check. Inner is destroyed first, which closes the blocks from the
            // inside out.
            cWriteBlock block(file, 1);
            cWriteBlock inner(file, 2); // the base's block
            inner.Write(int32_t {4321});
        });
    }
}
