/*
 * Checks how square files of float heights are read and written: which byte counts give a side,
 * how a window is cut out, and which sides the writer accepts. The window tests lay out a file in
 * memory with FileOf and pass it to ReadWindow, which fills a table with one extra sample on each
 * side of the window. The last test writes a real file, then reads it back.
 */
#include "eRuntime/terrain/eHeightFile.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/io/cFileSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The bytes of a file of side samples a side, sample i = value(i).
template <class Value>
std::vector<uint8_t> FileOf(int side, Value value)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(side) * static_cast<size_t>(side) * 4);
    for (size_t i = 0; i < bytes.size() / 4; ++i) {
        const float sample = value(static_cast<int>(i));
        std::memcpy(&bytes[i * 4], &sample, 4); // little-endian, as the host
    }
    return bytes;
}

} // namespace

TEST(eHeightFileTest, OnlySquaresOfTheAllowedSidesAreHeightFiles)
{
    struct Case {
        uint32_t bytes;
        int side;
    };
    // 4356 bytes are 33 × 33 × 4. The 1000 samples of 4000 bytes form no square, while three spare
    // bytes after 65 × 65 samples are ignored. 32 and 4097 make whole squares but are not allowed
    // sides.
    for (const Case c : {Case {4356, 33}, Case {4000, 0}, Case {65 * 65 * 4, 65}, Case {65 * 65 * 4 + 3, 65},
             Case {2049u * 2049u * 4, 2049}, Case {32 * 32 * 4, 0}, Case {0, 0}, Case {4097u * 4097u * 4, 0}}) {
        EXPECT_EQ(eHeightFile::GetSide(c.bytes), c.side) << c.bytes;
    }
}

TEST(eHeightFileTest, TheWindowCarriesABorderAndReadsZeroPastTheFile)
{
    const LogCapture log;
    constexpr int kSide = 33;
    // Sample value: its stored row / 100 + column / 10000, distinct everywhere.
    const std::vector<uint8_t> file = FileOf(kSide, [](int i) { return (i / kSide) / 100.0f + (i % kSide) / 10000.0f; });
    cArray<float> table;
    int side = 0;
    // A window of 17 at the file's left edge, 4 rows above its bottom.
    ASSERT_TRUE(eHeightFile::ReadWindow("test", file.data(), static_cast<uint32_t>(file.size()), 0, 4, 17, &table, &side));
    EXPECT_EQ(side, kSide);
    ASSERT_EQ(table.GetSize(), 19 * 19);
    // Table column 0 lies left of the file.
    for (int r = 0; r < 19; ++r) {
        EXPECT_EQ(table[r * 19], 0.0f) << r;
    }
    // Table row r + 1 comes from file row side − size − stored offset + r: row 1 from 12.
    EXPECT_FLOAT_EQ(table[1 * 19 + 1], 12 / 100.0f);
    // Row 0 is the border, one file row above the window, and table column 3 is file column 0 + 3
    // − 1 = 2.
    EXPECT_FLOAT_EQ(table[0 * 19 + 3], 11 / 100.0f + 2 / 10000.0f);
    EXPECT_FLOAT_EQ(table[18 * 19 + 18], 29 / 100.0f + 17 / 10000.0f);

    // A window reaching past the right and the top edge reads zeros there.
    ASSERT_TRUE(eHeightFile::ReadWindow("test", file.data(), static_cast<uint32_t>(file.size()), 20, 16, 17, &table, &side));
    // The window now starts at file row 33 − 17 − 16 = 0, and table column 13 is file column 20 +
    // 13 − 1 = 32, the last one.
    EXPECT_FLOAT_EQ(table[1 * 19 + 13], 0.0f + 32 / 10000.0f);
    EXPECT_EQ(table[1 * 19 + 14], 0.0f);
    EXPECT_EQ(table[0 * 19 + 5], 0.0f);
}

TEST(eHeightFileTest, SamplesAreClampedAndBadFilesChangeNothing)
{
    const LogCapture log;
    const std::vector<uint8_t> file = FileOf(33, [](int i) {
        switch (i % 4) {
        case 0: return -0.5f;
        case 1: return 7.0f;
        case 2: return std::numeric_limits<float>::quiet_NaN();
        default: return 0.25f;
        }
    });
    cArray<float> table;
    int side = 0;
    ASSERT_TRUE(eHeightFile::ReadWindow("test", file.data(), static_cast<uint32_t>(file.size()), 1, 0, 33, &table, &side));
    for (int i = 0; i < table.GetSize(); ++i) {
        // Both comparisons are false for a NaN, so one left in the table fails here too.
        EXPECT_TRUE(table[i] >= 0.0f && table[i] <= 1.0f) << i;
    }
    cArray<float> untouched;
    // A failed call that resized the array or set the side would change these start values.
    untouched.SetSize(3, 9.0f);
    int untouchedSide = 5;
    // Refused in turn: a byte count of no allowed side, a window of 65 over a file of 33, and a
    // window of no samples.
    EXPECT_FALSE(eHeightFile::ReadWindow("test", file.data(), 4000, 0, 0, 17, &untouched, &untouchedSide));
    EXPECT_FALSE(eHeightFile::ReadWindow("test", file.data(), static_cast<uint32_t>(file.size()), 0, 0, 65, &untouched,
        &untouchedSide));
    EXPECT_FALSE(eHeightFile::ReadWindow("test", file.data(), static_cast<uint32_t>(file.size()), 0, 0, 0, &untouched,
        &untouchedSide));
    EXPECT_EQ(untouched.GetSize(), 3);
    EXPECT_EQ(untouchedSide, 5);
    // Offsets from data may be anything.
    EXPECT_TRUE(eHeightFile::ReadWindow("test", file.data(), static_cast<uint32_t>(file.size()), INT32_MAX, INT32_MIN,
        17, &table, &side));
    // INT32_MAX plus a column and 33 − 17 − INT32_MIN both leave the range of an int, yet the
    // window must count as wholly outside the file.
    for (int i = 0; i < table.GetSize(); ++i) {
        EXPECT_EQ(table[i], 0.0f);
    }
}

TEST(eHeightFileTest, TheWriterWritesWhatTheReaderReads)
{
    const LogCapture log;
    const TemporaryDataFolder folder;
    std::vector<float> samples(33 * 33, 0.0f);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(i) / static_cast<float>(samples.size());
    }
    const std::string path = folder.Path("Heightmaps/written.raw");
    ASSERT_TRUE(eHeightFile::Write(path.c_str(), 33, samples.data()));
    // The refused side must leave the first file as it was, since the same path is opened next.
    EXPECT_FALSE(eHeightFile::Write(path.c_str(), 32, samples.data()));
    cFileHandle* const handle = cFileSystem::Open(path.c_str());
    ASSERT_NE(handle, nullptr);
    cArray<float> table;
    int side = 0;
    // A window of 31 with its border is 33 wide, and 33 − 31 − 1 = 1, so table and file indices
    // coincide.
    ASSERT_TRUE(eHeightFile::ReadWindow("test", cFileSystem::GetContents(handle), cFileSystem::GetSize(handle), 1, 1, 31,
        &table, &side));
    cFileSystem::Close(handle);
    // Table (1, 1) is file row 1, column 1.
    EXPECT_FLOAT_EQ(table[1 * 33 + 1], samples[1 * 33 + 1]);
    EXPECT_FLOAT_EQ(table[31 * 33 + 31], samples[31 * 33 + 31]);
}
