/*
 * Checks the exact bytes that cWriteBlock puts into a data file. A block is a 0xBBBBBBBB word, the
 * file offset of its end marker, a version, the payload padded with zeros to a multiple of four,
 * and a 0xBEBEBEBE end marker. The tests write temporary files through a lambda and compare what
 * comes back with expected bytes. Offsets count from the start of the file, so the first block
 * starts at 8, and blocks opened while another is open nest inside it.
 */
#include "cFoundation/io/cWriteBlock.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/object/cNamed.h"
#include "cFoundation/system/cGUID.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// These words are in little-endian order, so they cannot be used to check a file written with the
// swap on.
const Bytes kHeader = Words({0xFBBFFBBF, 0});
const Bytes kTrailer = Words({0xFEEFFEEF});

// The bytes between the file header and the trailer of a file written by write.
template <typename Writer>
Bytes BlockBytes(const TemporaryDataFolder& folder, Writer&& write)
{
    const Bytes bytes = WriteDataFile(folder.Path("blocks.dat"), write);
    // Header and trailer take 8 + 4 = 12 bytes. In a shorter file the two iterators below would
    // cross, so the failure is recorded and an empty result returned.
    if (bytes.size() < kHeader.size() + kTrailer.size()) {
        ADD_FAILURE() << "file too short";
        return {};
    }
    return Bytes(bytes.begin() + kHeader.size(), bytes.end() - kTrailer.size());
}

// The swap setting belongs to cFile as a whole, not to one file. The guard puts the previous value
// back on leaving the scope, or the tests that run later would write swapped files.
class SwapOn {
public:
    SwapOn() : m_previous(cFile::EnableEndianSwap(true)) {}
    ~SwapOn() { cFile::EnableEndianSwap(m_previous); }

private:
    bool m_previous;
};

} // namespace

TEST(cWriteBlockTest, BlockHoldingOneBoolIsPaddedToTwentyBytes)
{
    const TemporaryDataFolder folder;
    const Bytes bytes = WriteDataFile(folder.Path("bool.dat"), [](cFile& file) {
        // The block is destroyed when the lambda returns, before WriteDataFile hands back the
        // finished file, which puts the end marker ahead of the trailer.
        cWriteBlock block(file, 3);
        EXPECT_EQ(&block.GetFile(), &file);
        block.Write(true);
    });
    // The block starts at 8; its end marker at 8 + 16.
    EXPECT_EQ(bytes, Concat({kHeader, Words({0xBBBBBBBB, 24, 3, 0x00000001, 0xBEBEBEBE}), kTrailer}));
}

TEST(cWriteBlockTest, BlocksStartOnAMultipleOfFour)
{
    const TemporaryDataFolder folder;
    const Bytes bytes = BlockBytes(folder, [](cFile& file) {
        {
            // The scope ends this block before the next one opens; without it the second block
            // would be nested in the first.
            cWriteBlock first(file, 1);
            first.Write(static_cast<short>(-2));
            first.Write('x');
        }
        {
            cWriteBlock outer(file, 2);
            outer.WriteRaw(1, "!"); // odd data between two nested blocks
            { const cWriteBlock inner(file, 5); }
        }
    });
    // first at 8: payload FE FF 'x', one zero byte, end marker at 24.
    // outer at 28: '!' and three zero bytes at 40, inner at 44 ending at 56, end marker 60.
    EXPECT_EQ(bytes,
        Concat({Words({0xBBBBBBBB, 24, 1}), Bytes {0xFE, 0xFF, 'x', 0}, Words({0xBEBEBEBE}),
            Words({0xBBBBBBBB, 60, 2}), Bytes {'!', 0, 0, 0}, Words({0xBBBBBBBB, 56, 5, 0xBEBEBEBE}),
            Words({0xBEBEBEBE})}));
}

TEST(cWriteBlockTest, NestedBlocksCloseInnermostFirstAndEndCanBeCalledEarly)
{
    const TemporaryDataFolder folder;
    const Bytes bytes = BlockBytes(folder, [](cFile& file) {
        cWriteBlock outer(file, 1);
        outer.Write(7);
        cWriteBlock middle(file, 2);
        {
            cWriteBlock inner(file, 3);
            inner.Write(8u);
        }
        // Closes the block while its object still lives, so the 9 below belongs to the outer
        // block.
        middle.End();
        // Neither this call nor the destructor may add another marker: three blocks give exactly
        // three end markers below.
        middle.End(); // closed already
        outer.Write(9);
    });
    // outer 8..: header, 7 at 20; middle at 24, inner at 36 with 8 at 48, inner marker at
    // 52, middle marker at 56; 9 at 60, outer marker at 64.
    EXPECT_EQ(bytes,
        Words({0xBBBBBBBB, 64, 1, 7, 0xBBBBBBBB, 56, 2, 0xBBBBBBBB, 52, 3, 8, 0xBEBEBEBE, 0xBEBEBEBE, 9,
            0xBEBEBEBE}));
}

TEST(cWriteBlockTest, ValuesKeepTheirWidthsInLittleEndianOrder)
{
    const TemporaryDataFolder folder;
    const short shorts[] = {1, -1};
    const char16_t wide[] = {u'A', u'\u20AC'};
    const float floats[] = {1.0f, -2.5f};
    const bool flags[] = {true, false, true};
    // Values are packed without alignment: the int -2 starts at payload offset 10, after four
    // single bytes and three 16-bit values.
    const Bytes payload = Concat({
        Bytes {'c', 0xC8, 1, 0},
        Bytes {0x34, 0x12, 0xFE, 0xFF, 0x41, 0x00},
        Bytes {0xFE, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x80, 0x3F},
        Bytes {0x01, 0x00, 0xFF, 0xFF, 0x41, 0x00, 0xAC, 0x20},
        Bytes {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0},
        Bytes {1, 0, 1, 'r', 'a', 'w'}, // 44 bytes: no padding before the end marker
    });
    const Bytes bytes = BlockBytes(folder, [&](cFile& file) {
        cWriteBlock block(file, 1);
        block.Write('c');
        block.Write(static_cast<unsigned char>(200));
        block.Write(true);
        block.Write(false);
        block.Write(static_cast<unsigned short>(0x1234));
        block.Write(static_cast<short>(-2));
        block.Write(u'A');
        block.Write(-2);
        block.Write(0x12345678u);
        block.Write(1.0f);
        block.Write(2, shorts);
        block.Write(2, wide);
        block.Write(2, floats);
        block.Write(3, flags);
        block.WriteRaw(3, "raw");
        block.Write(0, floats); // nothing
        // A negative count acts like zero, so the payload still ends with the raw bytes.
        block.Write(-1, shorts);
        block.WriteRaw(0, "x");
    });
    // 8 bytes of file header, 12 of block header and 44 of payload put the end marker at 64.
    EXPECT_EQ(bytes, Concat({Words({0xBBBBBBBB, 20 + static_cast<uint32_t>(payload.size()), 1}), payload,
                         Words({0xBEBEBEBE})}));
}

TEST(cWriteBlockTest, SwappedFileReversesEveryWiderValueButNotBytesOrRawData)
{
    const TemporaryDataFolder folder;
    const SwapOn swap;
    // The four bytes of 0x01020304 differ, so the reversal shows. Each element is reversed in
    // place; the order of the elements stays.
    const int ints[] = {1, 0x01020304};
    const char16_t wide[] = {u'A'};
    const Bytes bytes = WriteDataFile(folder.Path("swapped.dat"), [&](cFile& file) {
        cWriteBlock block(file, 2);
        block.Write(1);
        block.Write('c');
        block.Write(true);
        block.Write(static_cast<unsigned short>(0x1234));
        block.Write(2, ints);
        block.Write(1, wide);
        block.WriteRaw(2, "ab");
        block.Write(1.0f);
    });
    // The header and trailer words are swapped too, so they are spelled out here. The end offset
    // is 20 + 24 = 44.
    const Bytes expected = Concat({
        Bytes {0xFB, 0xBF, 0xFB, 0xBF, 0, 0, 0, 0}, // magic and platform
        Bytes {0xBB, 0xBB, 0xBB, 0xBB, 0, 0, 0, 44, 0, 0, 0, 2}, // marker, end offset, version
        Bytes {0, 0, 0, 1, 'c', 1, 0x12, 0x34}, // Write(int 1), char, bool, unsigned short
        Bytes {0, 0, 0, 1, 1, 2, 3, 4, 0, 'A', 'a', 'b', 0x3F, 0x80, 0, 0},
        Bytes {0xBE, 0xBE, 0xBE, 0xBE, 0xFE, 0xEF, 0xFE, 0xEF},
    });
    EXPECT_EQ(bytes, expected);
}

TEST(cWriteBlockTest, GuidIsItsTwoWordsFirstWordFirstAndReadsBack)
{
    const TemporaryDataFolder folder;
    const cGUID guid(0x01020304u, 0xA0B0C0D0u);
    const std::string path = folder.Path("guid.dat");
    const Bytes bytes = WriteDataFile(path, [&](cFile& file) {
        cWriteBlock block(file, 1);
        block.Write(guid);
    });
    EXPECT_EQ(bytes, Concat({kHeader, Words({0xBBBBBBBB, 28, 1, 0x01020304u, 0xA0B0C0D0u, 0xBEBEBEBE}), kTrailer}));

    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    cReadBlock block(file, 1, false);
    cGUID read;
    block.Read(read);
    EXPECT_EQ(read, guid);
}

TEST(cWriteBlockTest, EmbeddedObjectIsItsTypeIdThenItsOwnBlocks)
{
    const TemporaryDataFolder folder;
    cNamed named(nullptr);
    named.SetName("Pump");
    const Bytes embedded = BlockBytes(folder, [&](cFile& file) {
        cWriteBlock block(file, 5);
        block.WriteBase(&named);
        block.WriteBase(nullptr);
    });
    // BlockBytes writes the same file name again; the first result is already held in memory.
    const Bytes alone = BlockBytes(folder, [&](cFile& file) {
        cWriteBlock block(file, 5);
        // Spells out by hand what WriteBase does: the type id, then the object's own Write, and
        // for a null object just the id 0xFFFFFFFF.
        block.Write(cNamed::Type()->GetTypeId());
        named.Write(file);
        block.Write(0xFFFFFFFFu);
    });
    EXPECT_EQ(embedded, alone);
    ASSERT_GE(embedded.size(), 16u);
    // Skips the marker, end offset and version. The comparison above would also hold if both sides
    // wrote the same wrong id, so the number is pinned here.
    EXPECT_EQ(Bytes(embedded.begin() + 12, embedded.begin() + 16), Words({2})); // the id of cNamed
    EXPECT_EQ(Bytes(embedded.end() - 8, embedded.end() - 4), Words({0xFFFFFFFF})); // the null object
}
