/*
 * Checks the limits on the counts of profiles, save slots and save buffers in the game settings.
 * Settings blocks are written by hand, field by field, so that they can hold counts the setters
 * would not allow. Reading such a block fails, while SetCounts pulls the same kind of value into
 * range.
 */
#include "gcKernel/settings/gcGameSettings.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The first three fields are written in this order, directly after the block's start.
struct tStoredSettings {
    int32_t profiles;
    int32_t saves;
    int32_t buffers;
    int32_t listValues; // how many profile list values the block claims and holds
};

// A settings block of the newest version built field by field: the counts, six empty lists,
// the profile list values, the title and the description.
void WriteSettingsBlock(cFile& file, const tStoredSettings& stored)
{
    cWriteBlock block(file, gcGameSettings::kVersion);
    block.Write(stored.profiles);
    block.Write(stored.saves);
    block.Write(stored.buffers);
    for (int list = 0; list < 6; ++list) {
        block.Write(0u);
    }
    // A value is stored as a handle followed by a number; an empty handle and a zero stand for
    // "nothing set". The title and the description take the same form.
    const cHandle empty;
    block.Write(stored.listValues);
    for (int i = 0; i < stored.listValues; ++i) {
        empty.Write(block);
        block.Write(0u);
    }
    for (int i = 0; i < 2; ++i) {
        empty.Write(block);
        block.Write(0u);
    }
}

} // namespace

TEST(gcGameSettingsTest, CountsOutsideTheirRangeAndOtherListLengthsFailTheRead)
{
    struct tCase {
        tStoredSettings stored;
        bool reads;
    };
    // Counts from 0 to 4 read; 5, -1 and a huge value do not. The list must hold exactly two
    // values, so 3 and 1 both fail although the block really contains that many.
    const tCase cases[] = {
        {{0, 0, 1, 2}, true},
        {{4, 4, 4, 2}, true},
        {{5, 0, 1, 2}, false},
        {{0, -1, 1, 2}, false},
        {{0, 0, 0x7FFFFFFF, 2}, false},
        {{1, 1, 1, 3}, false},
        {{1, 1, 1, 1}, false},
    };
    const TemporaryDataFolder folder;
    const LogCapture log;
    cDynamicMemPool pool("gcGameSettingsTest", 256 * 1024, 0);
    for (const tCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.profiles << "/" << c.stored.saves << "/" << c.stored.buffers
                                        << " values " << c.stored.listValues);
        WriteDataFile(folder.Path("settings.dat"), [&](cFile& file) { WriteSettingsBlock(file, c.stored); });
        gcGameSettings* const settings = gcGameSettings::New(&pool, nullptr);
        cFile file;
        ASSERT_TRUE(file.Open(folder.Path("settings.dat").c_str()));
        EXPECT_EQ(settings->Read(file, &pool), c.reads);
        // The counts are compared only after a successful read; a refused block is judged by its
        // return value alone.
        if (c.reads) {
            EXPECT_EQ(settings->GetNumProfiles(), c.stored.profiles);
            EXPECT_EQ(settings->GetNumSaveBuffers(), c.stored.buffers);
        }
        delete settings;
    }
}

TEST(gcGameSettingsTest, SettersHoldTheCountsToTheirRange)
{
    gcGameSettings settings(nullptr);
    EXPECT_EQ(settings.GetNumSaveBuffers(), 1);
    // -3 becomes 0, 9 becomes the maximum, and the valid 2 is kept.
    settings.SetCounts(-3, 9, 2);
    EXPECT_EQ(settings.GetNumProfiles(), 0);
    EXPECT_EQ(settings.GetNumSaveGames(), gcGameSettings::kMaxCount);
    EXPECT_EQ(settings.GetNumSaveBuffers(), 2);
}
