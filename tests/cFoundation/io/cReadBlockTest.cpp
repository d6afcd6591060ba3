/*
 * Exercises the versioned, nested block format from the reading side: what cWriteBlock stores must
 * come back, and damaged, cut or unknown data must give zeros or null objects and a position
 * inside the file. The first tests patch single words of a small sample with known offsets, a
 * second group damages larger records at random, and the last stores whole objects inside a block.
 * Blocks nest by C++ scope, so the point where a cWriteBlock or cReadBlock is destroyed decides
 * where its block is closed.
 */
#include "cFoundation/io/cReadBlock.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/text/cName.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/text/cStr.h"
#include "cFoundation/text/cStrW.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

// Two top-level blocks, the first with a block nested between two fields:
//   8: outer v1 { 20: int 11; 24: inner v2 { 36: int 22 } end marker 40; 44: int 33 } end marker 48
//  52: next v3 { 64: int 44 } end marker 68; trailer 72; 76 bytes.
constexpr size_t kOuterEndOffsetAt = 12;
// The end offset sits 4 bytes after the start of its block: 8 + 4 for the outer one, 24 + 4 for
// the inner one. A change to WriteSample means working out both constants again.
constexpr size_t kInnerEndOffsetAt = 28;

void WriteSample(cFile& file)
{
    {
        // The scopes decide the layout. The inner block is closed, with its end marker at 40,
        // before 33 is written at 44, and the outer one is closed before the next block starts at
        // 52.
        cWriteBlock outer(file, 1);
        outer.Write(11);
        {
            cWriteBlock inner(file, 2);
            inner.Write(22);
        }
        outer.Write(33);
    }
    cWriteBlock next(file, 3);
    next.Write(44);
}

struct Sample {
    // The zero defaults double as the expected result for fields that a damaged file cannot
    // deliver.
    int outer = 0;
    int inner = 0;
    int afterInner = 0;
    int next = 0;
    unsigned int innerVersion = 0;
    bool operator==(const Sample&) const = default;
};

// A reader that keeps the contract: a block of another version is skipped.
Sample ReadSample(cFile& file)
{
    Sample sample;
    {
        cReadBlock outer(file, 1, false);
        if (outer.GetVersion() != 1) {
            outer.Skip();
        } else {
            outer.Read(sample.outer);
            {
                cReadBlock inner(file, 2, false);
                // Recorded before the check, so that a refused inner frame shows up in the result
                // as kBadVersion.
                sample.innerVersion = inner.GetVersion();
                if (inner.GetVersion() != 2) {
                    inner.Skip();
                } else {
                    inner.Read(sample.inner);
                }
            }
            // Reached whether the inner block was read or skipped. After an intact inner block the
            // position is 44 and this reads 33; a refused one leaves nothing more to read in the
            // outer block, so this gives 0.
            outer.Read(sample.afterInner);
        }
    }
    cReadBlock next(file, 3, false);
    if (next.GetVersion() != 3) {
        next.Skip();
    } else {
        next.Read(sample.next);
    }
    return sample;
}

void PutWord(Bytes& bytes, size_t at, uint32_t word)
{
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first, whatever the byte order of the machine: 1000 is 0x3E8 and becomes E8
        // 03 00 00.
        bytes[at + i] = static_cast<uint8_t>(word >> (8 * i));
    }
}

} // namespace

TEST(cReadBlockTest, ReadsBackEveryValueInTheOrderWritten)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("values.dat");
    const short shorts[] = {-3, 4};
    const unsigned short ushorts[] = {65535, 7};
    const char16_t wide[] = {u'W', u'\u00E9'};
    const int ints[] = {-5, 6, 7};
    const unsigned int uints[] = {0xFFFFFFFFu};
    const float floats[] = {0.5f, -0.25f};
    const bool flags[] = {false, true};
    const char chars[] = {'h', 'i'};
    const unsigned char bytes[] = {0, 255};
    WriteDataFile(path, [&](cFile& file) {
        cWriteBlock block(file, 6);
        block.Write('c');
        block.Write(static_cast<unsigned char>(250));
        block.Write(true);
        block.Write(static_cast<short>(-300));
        block.Write(static_cast<unsigned short>(60000));
        block.Write(u'\u20AC');
        block.Write(-70000);
        block.Write(3000000000u);
        block.Write(3.5f);
        block.Write(2, chars);
        block.Write(2, bytes);
        block.Write(2, flags);
        block.Write(2, shorts);
        block.Write(2, ushorts);
        block.Write(2, wide);
        block.Write(3, ints);
        block.Write(1, uints);
        block.Write(2, floats);
        block.WriteRaw(5, "raw!!");
    });

    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    {
        cReadBlock block(file, 6, true);
        EXPECT_EQ(block.GetVersion(), 6u);
        // The single values take 3 * 1 + 3 * 2 + 3 * 4 = 21 bytes, the arrays 42 and the raw text
        // 5, which makes 68 with no padding between fields.
        EXPECT_EQ(block.GetSize(), 68u); // fields only: they end on a multiple of 4
        char c = 0;
        unsigned char uc = 0;
        bool b = false;
        short s = 0;
        unsigned short us = 0;
        char16_t w = 0;
        int i = 0;
        unsigned int u = 0;
        float f = 0;
        block.Read(c);
        block.Read(uc);
        block.Read(b);
        block.Read(s);
        block.Read(us);
        block.Read(w);
        block.Read(i);
        block.Read(u);
        block.Read(f);
        EXPECT_EQ(c, 'c');
        EXPECT_EQ(uc, 250);
        EXPECT_TRUE(b);
        EXPECT_EQ(s, -300);
        EXPECT_EQ(us, 60000);
        EXPECT_EQ(w, u'\u20AC');
        EXPECT_EQ(i, -70000);
        EXPECT_EQ(u, 3000000000u);
        EXPECT_EQ(f, 3.5f);

        char chars2[2];
        unsigned char bytes2[2];
        bool flags2[2];
        short shorts2[2];
        unsigned short ushorts2[2];
        char16_t wide2[2];
        int ints2[3];
        unsigned int uints2[1];
        float floats2[2];
        // One byte longer than the raw text and filled with zeros, so the string comparison finds
        // a terminator.
        char raw[6] = {};
        block.Read(2, chars2);
        block.Read(2, bytes2);
        block.Read(2, flags2);
        block.Read(2, shorts2);
        block.Read(2, ushorts2);
        block.Read(2, wide2);
        block.Read(3, ints2);
        block.Read(1, uints2);
        block.Read(0, floats2); // nothing
        // A zero or negative count must leave the position alone, or the floats read next would
        // come out wrong.
        block.Read(-4, floats2);
        block.Read(2, floats2);
        block.ReadRaw(0, raw);
        block.ReadRaw(5, raw);
        EXPECT_EQ(0, std::memcmp(chars2, chars, sizeof(chars)));
        EXPECT_EQ(0, std::memcmp(bytes2, bytes, sizeof(bytes)));
        EXPECT_EQ(0, std::memcmp(flags2, flags, sizeof(flags)));
        EXPECT_EQ(0, std::memcmp(shorts2, shorts, sizeof(shorts)));
        EXPECT_EQ(0, std::memcmp(ushorts2, ushorts, sizeof(ushorts)));
        EXPECT_EQ(0, std::memcmp(wide2, wide, sizeof(wide)));
        EXPECT_EQ(0, std::memcmp(ints2, ints, sizeof(ints)));
        EXPECT_EQ(0, std::memcmp(uints2, uints, sizeof(uints)));
        EXPECT_EQ(0, std::memcmp(floats2, floats, sizeof(floats)));
        EXPECT_STREQ(raw, "raw!!");
    }
    EXPECT_EQ(file.GetCurrentPos(), 8u + 12u + 68u + 4u); // just past the end marker
}

TEST(cReadBlockTest, AnyByteOtherThanZeroReadsAsTrue)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("bools.dat");
    WriteDataFile(path, [](cFile& file) {
        cWriteBlock block(file, 1);
        // Stored as unsigned char, because a bool could not carry 2 or 0x80 into the file.
        const unsigned char stored[] = {0, 1, 2, 0x80};
        block.Write(4, stored);
    });
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    cReadBlock block(file, 1, false);
    // Starts as true, so the expected false can only come from the read.
    bool first = true;
    bool rest[3] = {};
    block.Read(first);
    block.Read(3, rest);
    EXPECT_FALSE(first);
    EXPECT_TRUE(rest[0] && rest[1] && rest[2]);
}

TEST(cReadBlockTest, SkippingARejectedVersionLandsWhereAFullReadLands)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("sample.dat");
    WriteDataFile(path, WriteSample);

    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    Sample expected;
    expected.outer = 11;
    expected.inner = 22;
    expected.afterInner = 33;
    expected.next = 44;
    expected.innerVersion = 2;
    EXPECT_EQ(ReadSample(file), expected);
    // The full read supplies the reference position that the skipping reader below has to reach as
    // well.
    const unsigned int afterFullRead = file.GetCurrentPos();
    EXPECT_EQ(afterFullRead, 72u);

    // A reader that rejects the outer block, and one that reads only part of it.
    for (const bool readPart : {false, true}) {
        file.SetCurrentPos(8);
        {
            // The 7 differs from the stored version, yet GetVersion reports the stored 1, and it
            // is the caller who decides to skip.
            cReadBlock outer(file, 7, false);
            EXPECT_EQ(outer.GetVersion(), 1u);
            // Counts from the payload at 20 to the end marker at 48, the nested block included.
            EXPECT_EQ(outer.GetSize(), 28u);
            int first = 0;
            if (readPart) {
                outer.Read(first);
            }
            // Works from any point in the block: the position is 20 without the partial read and
            // 24 with it, and both runs are at 52 once the scope ends.
            outer.Skip();
        }
        EXPECT_EQ(file.GetCurrentPos(), 52u);
        cReadBlock next(file, 3, false);
        next.Skip();
    }
    EXPECT_EQ(file.GetCurrentPos(), afterFullRead);
}

TEST(cReadBlockTest, ReadingPastTheEndOfABlockGivesZerosAndStaysInside)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("sample.dat");
    WriteDataFile(path, WriteSample);
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    int afterInner = 0;
    {
        cReadBlock outer(file, 1, false);
        int first = 0;
        outer.Read(first);
        {
            cReadBlock inner(file, 2, false);
            int values[3] = {-1, -1, -1};
            // Only bytes 36 to 39 hold data. The first element gets 22, the others are filled with
            // zeros, and the position stops at 40 instead of running on towards the outer block's
            // 33.
            inner.Read(3, values); // one int is stored
            EXPECT_EQ(values[0], 22);
            EXPECT_EQ(values[1], 0);
            EXPECT_EQ(values[2], 0);
            EXPECT_EQ(file.GetCurrentPos(), 40u); // at the inner end marker
        }
        // Closing the inner reader has moved the position over the end marker from 40 to 44, so
        // the outer block continues correctly.
        outer.Read(afterInner);
    }
    EXPECT_EQ(afterInner, 33);
    cReadBlock next(file, 3, false);
    int value = 0;
    next.Read(value);
    EXPECT_EQ(value, 44);
}

TEST(cReadBlockTest, BadFrameIsRefusedAndReadsNothingOutsideWhatEnclosesIt)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("sample.dat");
    const Bytes valid = WriteDataFile(path, WriteSample);
    ASSERT_EQ(valid.size(), 76u);

    Sample innerBad; // the outer block and the next one survive a bad inner block
    innerBad.outer = 11;
    innerBad.next = 44;
    innerBad.innerVersion = cReadBlock::kBadVersion;
    // innerVersion stays 0 here, not kBadVersion, because ReadSample skips the refused outer block
    // before it opens an inner one.
    const Sample outerBad; // nothing survives: the outer block reaches to the file's end

    // The sound end offsets are 48 for the outer block and 40 for the inner one. 32 lies before
    // the inner payload at 36, 38 is no multiple of 4, and 48 would put the inner end marker on
    // the outer one. 0xFFFFFFFC is a multiple of 4, but adding the marker's 4 bytes wraps to 0 in
    // 32 bits, so a check of that sum alone would accept it. 76 leaves no room for a marker in a
    // file of 76 bytes.
    const struct {
        const char* what;
        size_t at;
        uint32_t endOffset;
        Sample expected;
    } cases[] = {
        {"inner ends past the file", kInnerEndOffsetAt, 1000, innerBad},
        {"inner ends before its payload", kInnerEndOffsetAt, 32, innerBad},
        {"inner end not on a word", kInnerEndOffsetAt, 38, innerBad},
        {"inner ends past the outer end", kInnerEndOffsetAt, 48, innerBad},
        {"inner end at the largest offset", kInnerEndOffsetAt, 0xFFFFFFFC, innerBad},
        {"outer ends past the file", kOuterEndOffsetAt, 1000, outerBad},
        {"outer end marker past the file", kOuterEndOffsetAt, 76, outerBad},
    };
    const LogCapture log;
    for (const auto& c : cases) {
        // Starts from the valid bytes each time, so a case has exactly one damaged word.
        Bytes damaged = valid;
        PutWord(damaged, c.at, c.endOffset);
        WriteFileBytes(path, damaged);
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        EXPECT_EQ(ReadSample(file), c.expected) << c.what;
        EXPECT_LE(file.GetCurrentPos(), damaged.size()) << c.what;
    }
    EXPECT_FALSE(log.Messages().empty());
    // rfind from position 0 tests for a prefix. The first case damages the inner block, which
    // starts at offset 24.
    EXPECT_EQ(log.Messages()[0].rfind("cReadBlock: bad block at offset 24 of [", 0), 0u);
}

TEST(cReadBlockTest, BadBlockReportsNoSizeAndReadsZeros)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("sample.dat");
    Bytes damaged = WriteDataFile(path, WriteSample);
    PutWord(damaged, kOuterEndOffsetAt, 4); // before the block itself
    WriteFileBytes(path, damaged);
    const LogCapture log;
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    cReadBlock block(file, 1, false);
    EXPECT_EQ(block.GetVersion(), cReadBlock::kBadVersion);
    EXPECT_EQ(block.GetSize(), 0u);
    int value = -1;
    block.Read(value);
    EXPECT_EQ(value, 0);
    block.Skip();
    // The stored end offset cannot be used, so the block is taken to reach to the end of the file
    // and Skip goes there.
    EXPECT_EQ(file.GetCurrentPos(), 76u);
}

TEST(cReadBlockTest, TruncatedFileReadsWhatIsThereAndNoMore)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("sample.dat");
    const Bytes valid = WriteDataFile(path, WriteSample);
    const LogCapture log;
    // Tries a cut at each byte from 8 up, so headers, fields, end markers and the trailer are all
    // split at some point.
    for (size_t length = 8; length < valid.size(); ++length) {
        WriteFileBytes(path, Bytes(valid.begin(), valid.begin() + static_cast<long>(length)));
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        const Sample sample = ReadSample(file);
        EXPECT_LE(file.GetCurrentPos(), length);
        // The outer block needs its end marker (up to 52); the next one needs up to 72.
        EXPECT_EQ(sample.outer, length >= 52 ? 11 : 0) << length;
        // At 72 bytes the 4-byte trailer is gone, yet both blocks are complete and read in full.
        EXPECT_EQ(sample.next, length >= 72 ? 44 : 0) << length;
    }
}

namespace {

constexpr int kRecords = 24;

// A file shaped like saved objects: a list block holding records, each with a nested
// block, the block forms of the string types among them.
void WriteRecords(cFile& file)
{
    // Stays open until the function returns, so the records and the closing text all lie inside
    // it.
    cWriteBlock list(file, 1);
    list.Write(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        cWriteBlock record(file, 2);
        record.Write(i);
        const float position[3] = {1.0f * i, 2.0f, -3.0f};
        record.Write(3, position);
        cName name;
        name.Set("Record%02i", i);
        name.Write(record);
        record.Write(i % 2 == 0);
        {
            cWriteBlock detail(file, 1);
            // The last element follows the record number, so the digest changes if a reader gets
            // the wrong record.
            const unsigned short shorts[3] = {1, 2, static_cast<unsigned short>(i)};
            detail.Write(3, shorts);
            cStr("detail %i", i).Write(detail);
        }
        // A distinct value behind the nested blocks shows whether the reader came back to the
        // right place after them.
        record.Write(0x5EED0000u + i);
    }
    cStrW(u"end of list").Write(list);
}

// Reads what WriteRecords wrote, as object readers do: version checks, skips, counts
// taken from the file. Returns a digest of what it read; stayedInside is cleared when the
// position ever passes size, the file's size.
uint32_t ReadRecords(cFile& file, size_t size, bool* stayedInside)
{
    // Goes from true to false and never back, so one position outside the file is remembered even
    // if later ones are inside again.
    auto check = [&] { *stayedInside = *stayedInside && file.GetCurrentPos() <= size; };
    uint32_t digest = 0;
    cReadBlock list(file, 1, false);
    if (list.GetVersion() != 1) {
        list.Skip();
        return digest;
    }
    int count = 0;
    list.Read(count);
    // The count comes from the file and may be damaged into billions. The limit of 96 keeps the
    // loop short but still lets it run past the 24 real records.
    for (int i = 0; i < count && i < 4 * kRecords; ++i) {
        cReadBlock record(file, 2, false);
        if (record.GetVersion() != 2) {
            record.Skip();
            // Leaving the iteration destroys record, which closes its block before the next one is
            // opened.
            continue;
        }
        int id = 0;
        float position[3];
        cName name;
        bool even = false;
        record.Read(id);
        record.Read(3, position);
        name.Read(record);
        record.Read(even);
        // Multiplying by 31 before adding makes the digest depend on the order of the values and
        // not just on their sum.
        digest = digest * 31 + static_cast<uint32_t>(id) + static_cast<uint32_t>(name.GetLength()) + even;
        {
            cReadBlock detail(file, 1, false);
            if (detail.GetVersion() == 1) {
                // Needs no initial values, because a read that runs out of data fills the rest
                // with zeros. The digest therefore never depends on stray memory.
                unsigned short shorts[3];
                cStr text;
                detail.Read(3, shorts);
                text.Read(detail);
                digest = digest * 31 + shorts[2] + static_cast<uint32_t>(text.GetLength());
            } else {
                detail.Skip();
            }
        }
        check();
        unsigned int tail = 0;
        record.Read(tail);
        digest = digest * 31 + tail;
    }
    cStrW end;
    end.Read(list);
    check();
    return digest + static_cast<uint32_t>(end.GetLength());
}

} // namespace

TEST(cReadBlockTest, RandomlyDamagedFilesNeverReadOutsideTheirData)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("records.dat");
    const Bytes valid = WriteDataFile(path, WriteRecords);
    uint32_t validDigest = 0;
    {
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        bool inside = true;
        validDigest = ReadRecords(file, valid.size(), &inside);
        EXPECT_TRUE(inside);
        EXPECT_EQ(file.GetCurrentPos() + 4, valid.size()); // read to the trailer exactly
    }

    const LogCapture log;
    // The seed is fixed and the C++ standard defines the sequence of mt19937, so the same round
    // gets the same random numbers on each run and a failure can be repeated.
    std::mt19937 random(20261216);
    // The bound must not be 0, since a remainder by zero is undefined.
    auto below = [&](size_t bound) { return static_cast<size_t>(random() % bound); };
    int changedDigests = 0;
    for (int round = 0; round < 1500; ++round) {
        Bytes damaged = valid;
        switch (round % 4) {
        case 0: // a few flipped bytes
            for (int flips = 1 + static_cast<int>(below(6)); flips > 0; --flips) {
                // The first 8 bytes are left alone, because the test needs the file to open. XOR
                // with a value from 1 to 255 is certain to change the byte it hits, while 0 would
                // not.
                damaged[8 + below(damaged.size() - 8)] ^= static_cast<uint8_t>(1 + below(255));
            }
            break;
        case 1: // a word replaced by an offset near the file's size
            // Picks a word on a 4-byte boundary and gives it a value from 0 to 63 past the file's
            // size. Such a value can pass for an end offset far more easily than a random 32-bit
            // number.
            PutWord(damaged, 8 + 4 * below((damaged.size() - 8) / 4), static_cast<uint32_t>(below(damaged.size() + 64)));
            break;
        case 2: // cut short
            // The new size lies between 8 and one byte less than the whole file.
            damaged.resize(8 + below(damaged.size() - 8));
            break;
        default: // cut short and flipped
            damaged.resize(8 + below(damaged.size() - 8));
            // A file cut to exactly 8 bytes has nothing left to flip, and below would be called
            // with 0.
            if (damaged.size() > 8) {
                damaged[8 + below(damaged.size() - 8)] ^= 0xFF;
            }
            break;
        }
        WriteFileBytes(path, damaged);
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        bool inside = true;
        const uint32_t digest = ReadRecords(file, damaged.size(), &inside);
        ASSERT_TRUE(inside) << "round " << round;
        // Adds 1 if the damage altered the digest. An unchanged digest is no error, since the
        // damage may hit bytes that do not enter it, such as the position values.
        changedDigests += digest != validDigest;
    }
    EXPECT_GT(changedDigests, 0); // the damage reached the readers
}

// Embedded objects. Test classes, ids 710 to 712:
//   tReadValve (710) : cNamed   a pressure and the cNamed block inside a block of version 3
//   tGauge (711) : cNamed   nothing of its own
//   tFitting (712) : cNamed abstract
namespace {

// Adds one field of its own to cNamed, so a test can tell an object that was really read from one
// that was merely created. WriteBlock and ReadBlock handle the surrounding block and call the
// lambda for this field; the version written, 3, must be one that Read accepts.
class tReadValve : public cReflected<tReadValve, cNamed> {
public:
    // The id, not the name, is what stands for the class in a file. It has to lie below
    // cType::kNumTypes.
    static constexpr cTypeInfo kTypeInfo {.name = "tValve", .friendlyName = "Valve", .id = 710};

    explicit tReadValve(cBase* owner) : cReflected(owner) {}

    void Write(cFile& file) const override
    {
        WriteBlock(file, 3, [&](cWriteBlock& block) { block.Write(pressure); });
    }
    bool Read(cFile& file, cMemPool* pool) override
    {
        return ReadBlock(file, pool, 3, 3, [&](cReadBlock& block) {
            block.Read(pressure);
            return true;
        });
    }

    float pressure = 0.0f; // bar
};

// Gives the tests a valid object of the wrong type, which reading a stored valve or a stored null
// has to replace.
class tGauge : public cReflected<tGauge, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tGauge", .friendlyName = "Gauge", .id = 711};

    explicit tGauge(cBase* owner) : cReflected(owner) {}
};

// Has a type id but cannot be instantiated through it, which is one of the cases ReadBase has to
// refuse.
class tFitting : public cReflected<tFitting, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tFitting", .friendlyName = "Fitting", .id = 712,
        .isAbstract = true};

    explicit tFitting(cBase* owner) : cReflected(owner) {}
};


// An embedded object that this program cannot create: its id, then one block with a
// nested block in it, as any class writes.
void WriteForeignObject(cWriteBlock& block, unsigned int id)
{
    block.Write(id);
    // The block's frame records where it ends, so a reader that lacks the class can step over the
    // data, nested block included.
    cWriteBlock data(block.GetFile(), 9);
    data.Write(1);
    {
        cWriteBlock nested(block.GetFile(), 1);
        nested.Write(2);
    }
    data.Write(3);
}

// The temporary folder and the path of one embedded-object file.
struct EmbeddedFile {
    // Must stay in front of path, whose initialiser calls folder.Path.
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("embedded.dat");
};

} // namespace

// Instantiates all members of these base templates, static data included, even those that no code
// here uses. The lines stand outside the unnamed namespace because an explicit instantiation has
// to appear in a namespace that encloses the template.
template class cReflected<tReadValve, cNamed>;
template class cReflected<tGauge, cNamed>;
template class cReflected<tFitting, cNamed>;

TEST(cReadBlockTest, ObjectWrittenWithWriteBaseReadsBackIntoThePool)
{
    EmbeddedFile file;
    cDynamicMemPool pool("cReadBlockTest", 64 * 1024, 0);
    tReadValve owner(nullptr);
    tReadValve valve(nullptr);
    valve.SetName("Relief");
    valve.pressure = 6.5f;
    WriteOuterBlock(file.path, [&](cWriteBlock& block) {
        block.WriteBase(&valve);
        block.WriteBase(nullptr);
    });

    cBase* read = nullptr;
    cBase* none = tGauge::New(&pool, nullptr); // replaced by the stored null
    EXPECT_EQ(ReadOuterBlock(file.path, [&](cReadBlock& block) {
        // The reads follow the order of the WriteBase calls, since each starts where the one
        // before it ended.
        EXPECT_TRUE(block.ReadBase(&pool, &owner, read));
        EXPECT_TRUE(block.ReadBase(&pool, &owner, none));
    }), kOuterSentinel);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsExactlyA(tReadValve::Type()));
    EXPECT_EQ(read->GetOwner(), &owner);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(read), &pool);
    EXPECT_STREQ(static_cast<tReadValve*>(read)->GetName(), "Relief");
    EXPECT_EQ(static_cast<tReadValve*>(read)->pressure, 6.5f);
    EXPECT_EQ(none, nullptr);
    // Deleted here, while the pool it was taken from still exists.
    delete read;
}

TEST(cReadBlockTest, HeldObjectOfTheStoredTypeIsKeptAnotherIsReplaced)
{
    EmbeddedFile file;
    cDynamicMemPool pool("cReadBlockTest", 64 * 1024, 0);
    tReadValve owner(nullptr);
    tReadValve valve(nullptr);
    valve.pressure = 2.0f;
    WriteOuterBlock(file.path, [&](cWriteBlock& block) {
        block.WriteBase(&valve);
        block.WriteBase(&valve);
    });
    cStaticMemPool otherPool("cReadBlockTest other", 16 * 1024, 0);
    // Comes from another pool and has no owner, so replacing it, or giving it the owner passed to
    // CreateBase, would be noticed.
    cBase* const kept = tReadValve::New(&otherPool, nullptr);
    cBase* same = kept;
    cBase* replaced = tGauge::New(&pool, nullptr);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(ReadOuterBlock(file.path, [&](cReadBlock& block) {
        // The stored type matches, so the held object stays and its data is still unread. Its Read
        // has to follow at once, because the next ReadBase expects the second object at the
        // current position.
        EXPECT_TRUE(block.CreateBase(&pool, &owner, same));
        EXPECT_TRUE(same->Read(block.GetFile(), &pool)); // CreateBase left the data to it
        // The gauge does not match the stored valve, so ReadBase puts a new valve with the given
        // pool and owner in its place.
        EXPECT_TRUE(block.ReadBase(&pool, &owner, replaced));
    }), kOuterSentinel);
    EXPECT_EQ(same, kept); // same address, same pool, its owner untouched
    EXPECT_EQ(same->GetOwner(), nullptr);
    EXPECT_EQ(static_cast<tReadValve*>(same)->pressure, 2.0f);
    ASSERT_NE(replaced, nullptr);
    EXPECT_TRUE(replaced->IsExactlyA(tReadValve::Type()));
    EXPECT_EQ(replaced->GetOwner(), &owner);
    delete same;
    delete replaced;
}

TEST(cReadBlockTest, ObjectsThatCannotBeCreatedAreSkippedAndTheReadFails)
{
    EmbeddedFile file;
    cDynamicMemPool pool("cReadBlockTest", 64 * 1024, 0);
    tReadValve owner(nullptr);
    const unsigned int ids[] = {
        0, // never a class
        749, // inside the table, registered by nobody
        tFitting::Type()->GetTypeId(), // abstract
        cType::kNumTypes, // past the table
        0x7FFFFFFF,
    };
    for (const unsigned int id : ids) {
        // The data behind the id is the same in each round, so only the id can cause the refusal.
        WriteOuterBlock(file.path, [&](cWriteBlock& block) { WriteForeignObject(block, id); });
        // Created anew for each id, so the expected count of one message applies to a single read.
        const LogCapture log;
        cBase* held = tReadValve::New(&pool, nullptr);
        EXPECT_EQ(ReadOuterBlock(file.path, [&](cReadBlock& block) { EXPECT_FALSE(block.ReadBase(&pool, &owner, held)); }),
            kOuterSentinel)
            << id;
        // A failed read must not leave the earlier object in place, where the caller could take it
        // for the loaded one.
        EXPECT_EQ(held, nullptr) << id; // deleted
        ASSERT_EQ(log.Messages().size(), 1u) << id;
        EXPECT_EQ(log.Messages()[0].rfind("cReadBlock: embedded object of type id [" + std::to_string(id), 0), 0u);
    }
    // Also shows that the refused reads left no half-made object behind in the pool.
    EXPECT_EQ(pool.GetAllocator()->GetUsedSize(), 0u); // every held object went back
}

TEST(cReadBlockTest, SkipBaseStepsOverObjectsOfAnyType)
{
    EmbeddedFile file;
    cDynamicMemPool pool("cReadBlockTest", 64 * 1024, 0);
    tReadValve valve(nullptr);
    WriteOuterBlock(file.path, [&](cWriteBlock& block) {
        block.WriteBase(&valve);
        block.WriteBase(nullptr);
        // No class in these tests has the id 5000, so SkipBase has to get past this object without
        // knowing its type.
        WriteForeignObject(block, 5000);
        block.WriteBase(&valve);
    });
    cBase* last = nullptr;
    EXPECT_EQ(ReadOuterBlock(file.path, [&](cReadBlock& block) {
        block.SkipBase();
        block.SkipBase();
        block.SkipBase();
        // Succeeds only if the three skips, over a valve, a null and the foreign object, stopped
        // exactly where the fourth object starts.
        EXPECT_TRUE(block.ReadBase(&pool, nullptr, last));
    }), kOuterSentinel);
    EXPECT_NE(last, nullptr);
    delete last;
}

TEST(cReadBlockTest, PoolThatRefusesTheObjectLeavesNullAndTheDataSkipped)
{
    EmbeddedFile file;
    tReadValve valve(nullptr);
    WriteOuterBlock(file.path, [&](cWriteBlock& block) { block.WriteBase(&valve); });
    // The stored type is known and can be created, so with a pool of size 0 the failure can only
    // come from the memory. The object's data must be passed over all the same.
    cDynamicMemPool empty("cReadBlockTest empty", 0, 0); // no memory
    const LogCapture log;
    cBase* read = nullptr;
    EXPECT_EQ(ReadOuterBlock(file.path, [&](cReadBlock& block) { EXPECT_FALSE(block.ReadBase(&empty, nullptr, read)); }), kOuterSentinel);
    EXPECT_EQ(read, nullptr);
}
