// The stored forms of the values whose block order is not simply their fields one after
// another: the random number (mode and round before its two bounds, each bound a block of
// its own) and the trinary operator (its bounds flags first); and a bound's block of another
// version fails the read.

#include "ScriptSamples.h"

#include <cstring>

namespace {

uint32_t WordAt(const Bytes& bytes, size_t at)
{
    uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof(word));
    return word;
}

// Where the fields of the value stored alone in bytes start: past the value block nested in
// the value's own block.
size_t FieldsAt(const Bytes& bytes)
{
    size_t own = 0;
    while (WordAt(bytes, own) != cWriteBlock::kStartMarker) {
        own += 4;
    }
    const size_t valueBlock = own + 12;
    return WordAt(bytes, valueBlock + 4) + 4;
}

class gcValueBlockTest : public ScriptTest {
protected:
    template <class T>
    Bytes Stored(const T& value)
    {
        return WriteDataFile(m_folder.Path("value.dat"), [&](cFile& file) { value.Write(file); });
    }
    template <class T>
    bool ReadBack(const Bytes& bytes, T& into)
    {
        WriteFileBytes(m_folder.Path("value.dat"), bytes);
        cFile file;
        EXPECT_TRUE(file.Open(m_folder.Path("value.dat").c_str()));
        return into.Read(file, &m_pool);
    }

    const TemporaryDataFolder m_folder;
};

TEST_F(gcValueBlockTest, ARandomNumberStoresModeAndRoundBeforeItsBounds)
{
    gcValRandomNumber* const random = gcValRandomNumber::New(&m_pool, nullptr);
    random->SetMode(gcValRandomNumber::kTolerance);
    random->SetRound(true);
    random->GetValueA() = gcValNumber::Make(&m_pool, 10.0f);
    const Bytes bytes = Stored(*random);
    const size_t at = FieldsAt(bytes);
    EXPECT_EQ(WordAt(bytes, at), 2u) << "mode";
    EXPECT_EQ(bytes[at + 4], 1u) << "round";
    const size_t valueA = at + 8;
    EXPECT_EQ(WordAt(bytes, valueA), cWriteBlock::kStartMarker);
    EXPECT_EQ(WordAt(bytes, valueA + 8), 1u) << "version of Value A's block";
    EXPECT_EQ(WordAt(bytes, valueA + 12), gcValNumber::kTypeInfo.id);
    const size_t valueB = WordAt(bytes, valueA + 4) + 4;
    EXPECT_EQ(WordAt(bytes, valueB), cWriteBlock::kStartMarker);
    EXPECT_EQ(WordAt(bytes, valueB + 8), 1u);
    EXPECT_EQ(WordAt(bytes, valueB + 12), cWriteBlock::kNullTypeId) << "an empty Value B";

    gcValRandomNumber* const read = gcValRandomNumber::New(&m_pool, nullptr);
    ASSERT_TRUE(ReadBack(bytes, *read));
    EXPECT_EQ(TextOf(*read), "RandomNumber Tol( 10.000, 0 )");
    EXPECT_EQ(read->GetValueA().GetValue()->GetOwner(), read);

    Bytes newer = bytes;
    newer[valueA + 8] = 2;
    const LogCapture log;
    EXPECT_FALSE(ReadBack(newer, *read));
    EXPECT_TRUE(log.Contains("gcDesiredValue")) << "a bound of another version is refused";
    delete read;
    delete random;
}

TEST_F(gcValueBlockTest, ATrinaryOperatorStoresItsBoundsFlagsFirst)
{
    gcValTrinaryOp* const op = gcValTrinaryOp::New(&m_pool, nullptr);
    op->SetOp(gcValTrinaryOp::kRange);
    op->SetBoundsFlags(gcValTrinaryOp::kBound_LowerExclusive | gcValTrinaryOp::kBound_UpperExclusive);
    op->SetChild(0, gcValNumber::Make(&m_pool, 2.0f));
    const Bytes bytes = Stored(*op);
    const size_t at = FieldsAt(bytes);
    EXPECT_EQ(WordAt(bytes, at), 3u) << "bounds flags";
    EXPECT_EQ(WordAt(bytes, at + 4), 2u) << "operation";
    EXPECT_EQ(WordAt(bytes, at + 8), gcValNumber::kTypeInfo.id) << "Value1";

    gcValTrinaryOp* const read = gcValTrinaryOp::New(&m_pool, nullptr);
    ASSERT_TRUE(ReadBack(bytes, *read));
    EXPECT_EQ(read->GetBoundsFlags(), 3u);
    EXPECT_EQ(read->GetOp(), gcValTrinaryOp::kRange);
    delete read;
    delete op;
}

} // namespace
