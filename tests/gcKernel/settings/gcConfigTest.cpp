/*
 * Checks gcConfig, the set of memory budgets a game runs with, from its defaults through reading,
 * writing and resetting to the totals it reports. Most tests build a config, feed it a block of
 * 32-bit words through ReadInto, and compare what the getters then return. Byte budgets are stored
 * at half their value while seconds of audio and buffer sizes are stored as they are, so many
 * numbers here come in pairs of stored and doubled. The map pool presets are derived from the
 * budgets and are refreshed by Read and Reset, not by setting a property. The update time scale is
 * static, which is why the fixture puts it back after each test.
 */
#include "gcKernel/settings/gcConfig.h"

#include "support/ConfigTestSupport.h"

#include "nwLink/config/nwLinkConfig.h"

#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cEnum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The byte budgets in stored order, and where each sits among the stored words.
struct tBudget {
    const char* name;
    // A pointer to member, so that one loop can compare the same budget on two configs.
    uint32_t (gcConfig::*get)() const;
    int storedWord; // index among the 18 words of a version-4 block
};

// Words 2, 5 and 8 are left out because they are seconds of audio, and words 11 to 13 because they
// are buffer sizes; none of these is halved on disk.
const tBudget kByteBudgets[] = {
    {"Game Main", &gcConfig::GetGameMain, 0},
    {"Game Video", &gcConfig::GetGameVideo, 1},
    {"Loading/Cinematic Main", &gcConfig::GetLoadingMain, 3},
    {"Loading/Cinematic Video", &gcConfig::GetLoadingVideo, 4},
    {"Map Main", &gcConfig::GetMapMain, 6},
    {"Map Video", &gcConfig::GetMapVideo, 7},
    {"Region", &gcConfig::GetRegion, 9},
    {"Dynamic Instances", &gcConfig::GetDynamicInstances, 10},
    {"Fire 1", &gcConfig::GetFire1, 14},
    {"Fire 2", &gcConfig::GetFire2, 15},
    {"Sound Mgr", &gcConfig::GetSoundMgr, 16},
    {"Particles", &gcConfig::GetParticles, 17},
};

// A gcConfig block of version holding words as they stand.
auto BlockOf(unsigned int version, std::vector<uint32_t> words)
{
    // Both values are captured by copy, so the returned writer stays valid after BlockOf's
    // arguments are gone.
    return [version, words](cFile& file) {
        cWriteBlock block(file, version);
        for (const uint32_t word : words) {
            block.Write(word);
        }
    };
}

// Returns what gcConfig::Read returned, so a refused block shows up as false while config can
// still be inspected afterwards.
bool ReadInto(const TemporaryDataFolder& folder, gcConfig& config, auto&& write)
{
    return WriteThenReadInOuterBlock(folder.Path("game.cfg"), write,
                                     [&](cFile& file) { return config.Read(file, nullptr); });
}

class gcConfigTest : public testing::Test {
protected:
    // The scale is shared by all configs in the process; left at 1e30, say, it would change the
    // tick counts of whichever test runs next.
    ~gcConfigTest() override { gcConfig::SetUpdateTimeScale(1.0f); }

    TemporaryDataFolder m_folder;
    LogCapture m_log;
    eConfigBase m_engine {nullptr}; // 30Hz: 20 ticks a step
    nwConfigBase m_network {nullptr};
};

} // namespace

TEST_F(gcConfigTest, DefaultsAndPresets)
{
    const gcConfig config(nullptr);
    // Constructing a config makes it the current one, so code that asks gcConfig::Get() sees the
    // instance under test.
    EXPECT_EQ(gcConfig::Get(), &config);
    EXPECT_EQ(config.GetGameMain(), 0x300000u);
    EXPECT_EQ(config.GetGameAudio(), 100u);
    EXPECT_EQ(config.GetMapVideo(), 0xC00000u);
    EXPECT_EQ(config.GetMapStateBufferSize(), 16384);
    EXPECT_EQ(config.GetRegionStateBufferSize(), 0x18000);
    EXPECT_EQ(config.GetProfileBufferSize(), 4096);
    struct Case {
        gcConfig::gcMapRegionPreset preset;
        unsigned int main, video, audio;
    };
    // With regions, the main pool gives up room for two region budgets: 0x400000 - 2 * 0x60000 =
    // 0x340000. The audio size is the map's 100 seconds at 18432 bytes a second, 1843200 bytes.
    // The last two presets have fixed sizes.
    const Case cases[] = {
        {gcConfig::kWithoutRegions, 0x400000, 0xC00000, 100 * 18432},
        {gcConfig::kWithRegions, 0x400000 - 2 * 0x60000, 0xC00000, 100 * 18432},
        {gcConfig::kMinimal, 133040, 8192, 8192},
        {gcConfig::kMaximum, 33556400, 0x2000000, 0x2000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(config.GetMapPoolMainSize(c.preset), c.main) << c.preset;
        EXPECT_EQ(config.GetMapPoolVideoSize(c.preset), c.video) << c.preset;
        EXPECT_EQ(config.GetMapPoolAudioSize(c.preset), c.audio) << c.preset;
    }
    EXPECT_EQ(gcConfig::Type()->GetTypeId(), 653u);
    EXPECT_STREQ(cGetEnum(gcConfig::gcMapRegionPreset {})->GetEntryName(1), "With Regions");
}

// A map header's preset word comes from a file: past the table it is held to its ends.
TEST_F(gcConfigTest, PresetsOutsideTheTableAreHeldToIt)
{
    const gcConfig config(nullptr);
    struct Case {
        uint32_t word;
        gcConfig::gcMapRegionPreset preset;
    };
    for (const Case& c : {Case {0, gcConfig::kWithoutRegions}, Case {3, gcConfig::kMaximum},
                          Case {4, gcConfig::kMaximum}, Case {0xFFFFFFFFu, gcConfig::kMaximum}}) {
        EXPECT_EQ(gcConfig::PresetFromWord(c.word), c.preset) << c.word;
    }
    const auto beyond = static_cast<gcConfig::gcMapRegionPreset>(7);
    // As a signed preset, -1 is below the table and goes to its first entry, whereas the word
    // 0xFFFFFFFF above is unsigned, lies past the end and becomes kMaximum.
    const auto below = static_cast<gcConfig::gcMapRegionPreset>(-1);
    EXPECT_EQ(config.GetMapPoolMainSize(beyond), 33556400u);
    EXPECT_EQ(config.GetMapPoolVideoSize(below), 0xC00000u);
    EXPECT_EQ(config.GetMapPoolAudioSize(below), 100u * 18432u);
}

// The file holds each byte budget at half its pool; reading doubles it.
TEST_F(gcConfigTest, ReadingDoublesTheByteBudgetsOnly)
{
    gcConfig config(nullptr);
    // All 18 words of a version-4 block in stored order. Game Main is stored as 0x300000, the same
    // number as its default, so an undoubled read would leave 0x300000 and fail the first check.
    ASSERT_TRUE(ReadInto(m_folder, config,
                         BlockOf(4, {0x300000, 0x200000, 100, 0x60000, 0x60000, 30, 0x400000, 0xC00000, 100, 0x60000,
                                     0x60000, 16384, 0x18000, 4096, 0x200000, 0x200000, 0x100000, 0x100000})));
    EXPECT_EQ(config.GetGameMain(), 0x600000u);
    EXPECT_EQ(config.GetMapMain(), 0x800000u);
    EXPECT_EQ(config.GetRegion(), 0xC0000u);
    EXPECT_EQ(config.GetParticles(), 0x200000u);
    EXPECT_EQ(config.GetGameAudio(), 100u);
    EXPECT_EQ(config.GetLoadingAudio(), 30u);
    EXPECT_EQ(config.GetMapStateBufferSize(), 16384);
    EXPECT_EQ(config.GetProfileBufferSize(), 4096);
    // The preset follows the budgets just read, after doubling: 0x800000 - 2 * 0xC0000 = 0x680000.
    EXPECT_EQ(config.GetMapPoolMainSize(gcConfig::kWithRegions), 0x680000u);
}

// Writing is reading's inverse: cycles of write and read leave every budget as it was.
TEST_F(gcConfigTest, WriteAndReadCyclesDoNotDrift)
{
    gcConfig source(nullptr);
    // The value has to be even, since no stored half doubles back to an odd number: 0x123456 is
    // stored as 0x91A2B and returns unchanged.
    ASSERT_TRUE(Property(source, "Region").SetValue(source, uint32_t {0x123456}));
    // An odd number on purpose: this size is not halved, and a halving by mistake would bring 999
    // back as 998.
    ASSERT_TRUE(Property(source, "Profile Buffer Size").SetValue(source, int32_t {999}));
    gcConfig target(nullptr);
    for (int cycle = 0; cycle < 3; ++cycle) {
        // The first cycle carries source into target; the later ones write target and read it back
        // into itself, so a factor applied on one side only would grow with each cycle.
        ASSERT_TRUE(RoundTrip(m_folder, cycle == 0 ? source : target, target)) << cycle;
        for (const tBudget& budget : kByteBudgets) {
            EXPECT_EQ((target.*budget.get)(), (source.*budget.get)()) << budget.name << " cycle " << cycle;
        }
        EXPECT_EQ(target.GetGameAudio(), source.GetGameAudio());
        EXPECT_EQ(target.GetProfileBufferSize(), 999);
    }
    // What lands on disk is the half.
    const Bytes file = WriteDataFile(m_folder.Path("half.cfg"), [&](cFile& f) { source.Write(f); });
    const Bytes payload = PayloadOfSingleBlock(file);
    ASSERT_EQ(payload.size(), 18u * 4u);
    // Word 0 is Game Main, 0x300000 / 2 = 0x180000. Region is word 9, so its half lies in bytes 36
    // to 39 of the 72-byte payload.
    EXPECT_EQ(Bytes(payload.begin(), payload.begin() + 4), Words({0x180000}));
    EXPECT_EQ(Bytes(payload.begin() + 9 * 4, payload.begin() + 10 * 4), Words({0x123456 / 2}));
}

// Older blocks lack the pools added later; those keep their values, undoubled.
TEST_F(gcConfigTest, OlderVersionsKeepTheFieldsTheyLack)
{
    // The 14 words that every version from 1 to 4 starts with. The 1s are byte budgets and read
    // back as 2, the 7s are audio seconds and stay 7, and 11 to 13 are the buffer sizes.
    const std::vector<uint32_t> common = {1, 1, 7, 1, 1, 7, 1, 1, 7, 1, 1, 11, 12, 13};
    struct Case {
        unsigned int version;
        std::vector<uint32_t> tail; // after the capture buffers
        uint32_t fire1, fire2, soundMgr, particles;
    };
    // Version 2 adds Fire 1, version 3 adds Sound Mgr and Particles, and version 4 puts Fire 2
    // between them. The same word 6 is therefore Sound Mgr in version 3 (12) but Fire 2 in version
    // 4 (12), with Sound Mgr moving on to word 7 (14).
    const Case cases[] = {
        {1, {}, 0x200000, 0x200000, 0x100000, 0x100000},
        {2, {5}, 10, 0x200000, 0x100000, 0x100000},
        {3, {5, 6, 7}, 10, 0x200000, 12, 14},
        {4, {5, 6, 7, 8}, 10, 12, 14, 16},
    };
    for (const Case& c : cases) {
        // A new config for each case, so that a pool the block lacks shows its default and not the
        // value of the case before.
        gcConfig config(nullptr);
        std::vector<uint32_t> words = common;
        words.insert(words.end(), c.tail.begin(), c.tail.end());
        ASSERT_TRUE(ReadInto(m_folder, config, BlockOf(c.version, words))) << c.version;
        EXPECT_EQ(config.GetGameMain(), 2u) << c.version;
        EXPECT_EQ(config.GetMapAudio(), 7u);
        EXPECT_EQ(config.GetProfileBufferSize(), 13);
        EXPECT_EQ(config.GetFire1(), c.fire1) << c.version;
        EXPECT_EQ(config.GetFire2(), c.fire2) << c.version;
        EXPECT_EQ(config.GetSoundMgr(), c.soundMgr) << c.version;
        EXPECT_EQ(config.GetParticles(), c.particles) << c.version;
    }
}

TEST_F(gcConfigTest, UnknownVersionKeepsEveryValue)
{
    // One version below and one above the range that is read. The block holds a full 18 words, so
    // only its version can be the reason for the refusal; had the words been taken, Game Main
    // would be 18.
    for (const unsigned int version : {0u, 5u}) {
        gcConfig config(nullptr);
        EXPECT_FALSE(ReadInto(m_folder, config, BlockOf(version, std::vector<uint32_t>(18, 9)))) << version;
        EXPECT_EQ(config.GetGameMain(), 0x300000u);
        EXPECT_EQ(config.GetProfileBufferSize(), 4096);
    }
}

// A damaged budget saturates instead of wrapping to a small pool.
TEST_F(gcConfigTest, DoublingSaturates)
{
    gcConfig config(nullptr);
    std::vector<uint32_t> words(18, 1);
    // The smallest word whose double does not fit in 32 bits: wrapped, it would give a pool of 0
    // bytes. The other, 0xFFFFFFFF, would wrap to 0xFFFFFFFE.
    words[0] = 0x80000000u;
    words[6] = 0xFFFFFFFFu;
    ASSERT_TRUE(ReadInto(m_folder, config, BlockOf(4, words)));
    EXPECT_EQ(config.GetGameMain(), 0xFFFFFFFFu);
    EXPECT_EQ(config.GetMapMain(), 0xFFFFFFFFu);
}

// 20 ticks a step: halves go away from zero.
TEST_F(gcConfigTest, ScaledUpdateTimeRoundsHalvesAwayFromZero)
{
    struct Case {
        float scale;
        int ticks;
    };
    // 0.375 * 20 = 7.5 becomes 8 and -7.5 becomes -8, while 0.02 * 20 = 0.4 drops to 0. A product
    // too large for an int is held at 0x7FFFFFFF.
    for (const Case& c : {Case {1.0f, 20}, Case {0.375f, 8}, Case {0.02f, 0}, Case {-0.375f, -8}, Case {2.5f, 50},
                          Case {1e30f, 0x7FFFFFFF}}) {
        gcConfig::SetUpdateTimeScale(c.scale);
        EXPECT_EQ(gcConfig::GetUpdateTimeScale(), c.scale);
        EXPECT_EQ(static_cast<int>(gcConfig::GetScaledUpdateTime()), c.ticks) << c.scale;
    }
}

TEST_F(gcConfigTest, ResetRecomputesPresetsAndScaleButKeepsBudgets)
{
    gcConfig config(nullptr);
    ASSERT_TRUE(Property(config, "Map Main").SetValue(config, uint32_t {0x1000000}));
    gcConfig::SetUpdateTimeScale(0.5f);
    // Setting the property changes the budget alone; the preset still shows the old 0x400000 until
    // Reset computes it again.
    EXPECT_EQ(config.GetMapPoolMainSize(gcConfig::kWithoutRegions), 0x400000u);
    config.Reset(nullptr, false);
    EXPECT_EQ(config.GetMapMain(), 0x1000000u);
    EXPECT_EQ(config.GetMapPoolMainSize(gcConfig::kWithoutRegions), 0x1000000u);
    EXPECT_EQ(config.GetMapPoolMainSize(gcConfig::kWithRegions), 0x1000000u - 0xC0000u);
    EXPECT_EQ(gcConfig::GetUpdateTimeScale(), 1.0f);
    EXPECT_EQ(static_cast<int>(gcConfig::GetScaledUpdateTime()), 20);
}

TEST_F(gcConfigTest, TotalsAddTheBudgetsTheEditorShows)
{
    const gcConfig config(nullptr);
    const auto total = [&](const char* name) {
        unsigned int value = 0;
        EXPECT_TRUE(Property(config, name).GetValue(config, value)) << name;
        // The totals can be read like any property but are reported as not applicable.
        EXPECT_FALSE(Property(config, name).IsApplicable(config)) << name;
        return value;
    };
    // Sums the default main-memory budgets with the state buffers and the fixed amounts; the
    // physics pool is asked from the engine because its size is not gcConfig's own.
    const unsigned int main = 0x300000 + 0x60000 + 0x400000 + 2 * 0x60000 + 0x60000 + 2 * 0x200000 +
                              2 * 0x100000 + 16384 + 0x18000 + 0x29000 + 2 * 16384 + 0x13000 +
                              static_cast<unsigned int>(eConfigBase::GetPhysicsMemPoolSize());
    EXPECT_EQ(total("Main Memory"), main);
    EXPECT_EQ(total("Video Memory"), 0x200000u + 0x60000u + 0xC00000u);
    // 100 seconds for the game, 30 for loading and 100 for the map. "All" adds them as bytes, 230
    // * 18432 = 4239360.
    EXPECT_EQ(total("Audio Seconds"), 230u);
    EXPECT_EQ(total("All"), main + 0x200000u + 0x60000u + 0xC00000u + 230u * 18432u);
}
