/*
 * Checks the forms of a two-word identity: text, data file block, bit stream and typed wrapper.
 * Each written form is read back and compared with the original, and the text, the block words and
 * the stream length are also checked on their own, so that a matching error in writer and reader
 * would still show. Word zero comes first in the text and the block and decides the order.
 */
#include "cFoundation/system/cGUID.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

TEST(cGUIDTest, TextIsSixteenUpperCaseDigitsWordZeroFirst)
{
    // One more than the text length, for the terminating null.
    char text[cGUID::kTextLength + 1];
    EXPECT_STREQ(cGUID(0x1A, 0xFF).GetText(text), "0000001A000000FF");
    EXPECT_STREQ(cGUID(0xDEADBEEF, 0x0123ABCD).GetText(text), "DEADBEEF0123ABCD");
    EXPECT_STREQ(cGUID().GetText(text), "0000000000000000");
}

TEST(cGUIDTest, SetFromTextReadsBackWhatGetTextWrote)
{
    const cGUID cases[] = {{0x1A, 0xFF}, {0xFFFFFFFF, 0}, {0, 0xFFFFFFFF}, {0x80000001, 0x7FFFFFFE}};
    for (const cGUID& guid : cases) {
        char text[cGUID::kTextLength + 1];
        cGUID parsed;
        parsed.Set(guid.GetText(text));
        EXPECT_EQ(parsed, guid) << text;
    }
}

TEST(cGUIDTest, SetFromTextWithoutTwoNumbers)
{
    const std::pair<const char*, cGUID> cases[] = {
        {nullptr, cGUID()},
        {"", cGUID()},
        {"xyz", cGUID()},
        {"1a", cGUID(0x1A, 0)}, // one number: word1 stays 0
        {"0000001a000000ff", cGUID(0x1A, 0xFF)}, // lower-case digits
    };
    for (const auto& [text, expected] : cases) {
        // Both words start as 7, so a word that Set left alone would show up in the comparison.
        cGUID guid(7, 7);
        guid.Set(text);
        EXPECT_EQ(guid, expected) << (text != nullptr ? text : "null");
    }
}

TEST(cGUIDTest, OrderByWordZeroThenWordOne)
{
    EXPECT_LT(cGUID(1, 0xFFFFFFFF), cGUID(2, 0));
    EXPECT_LT(cGUID(2, 1), cGUID(2, 3));
    EXPECT_FALSE(cGUID(2, 3) < cGUID(2, 3));
    EXPECT_FALSE(cGUID().IsValid());
    EXPECT_TRUE(cGUID(0, 1).IsValid());
}

TEST(cGUIDTest, GenerateGivesValidDistinctIdentities)
{
    std::set<std::pair<uint32_t, uint32_t>> seen;
    for (int i = 0; i < 1000; ++i) {
        const cGUID guid = cGUID::Generate();
        ASSERT_TRUE(guid.IsValid());
        // insert reports false in second when the pair is already in the set, so a repeated
        // identity fails here.
        EXPECT_TRUE(seen.insert({guid.word0, guid.word1}).second);
    }
}

TEST(cGUIDTest, BlockFormIsTwoWordsWordZeroFirst)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("guid.dat");
    const Bytes bytes = WriteDataFile(path, [](cFile& file) {
        cWriteBlock block(file, 1);
        cGUID(0x11223344, 0xAABBCCDD).Write(block);
    });
    EXPECT_EQ(PayloadOfSingleBlock(bytes), Words({0x11223344, 0xAABBCCDD}));
    ReadFirstBlock(path, [](cReadBlock& block) {
        cGUID guid;
        guid.Read(block);
        EXPECT_EQ(guid, cGUID(0x11223344, 0xAABBCCDD));
    });
}

TEST(cGUIDTest, StreamFormTakesTwoBitsForZeroAndOneAndThirtyThreeOtherwise)
{
    // Each word is counted by itself. Words 0 and 1 take 2 bits each, 4 in all; a 2 beside a 0
    // takes 33 + 2 = 35; two larger words take 33 + 33 = 66, which fits the 16-byte buffer.
    const std::pair<cGUID, int> cases[] = {
        {cGUID(0, 1), 4},
        {cGUID(2, 0), 35},
        {cGUID(0xFFFFFFFF, 0x12345678), 66},
    };
    for (const auto& [guid, bits] : cases) {
        unsigned char buffer[16] = {};
        cOutStream out(buffer, sizeof(buffer), false);
        guid.Write(out);
        EXPECT_EQ(out.GetCurrentOffset(), bits);
        cInStream in(buffer, sizeof(buffer));
        // Neither word is 9 in the cases, so Read must overwrite both.
        cGUID read(9, 9);
        read.Read(in);
        EXPECT_EQ(read, guid);
    }
}

TEST(cGUIDTest, TypedFormKeepsTheValue)
{
    // The target type is only declared, so cGUIDT must work with an incomplete type.
    struct tTarget;
    const cGUIDT<tTarget> typed(cGUID(3, 4));
    EXPECT_EQ(typed, cGUID(3, 4));
    EXPECT_EQ(cGUIDT<tTarget>(5, 6).word1, 6u);
}
