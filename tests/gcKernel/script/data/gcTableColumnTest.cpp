/*
 * Tests the table column kinds: byte, short, float, GUID, string buffer and string table. The
 * cases cover conversion between numbers and texts, comparison, rows outside the cells, the block
 * form in files, the stream form and copying. Make builds a column from cell texts, and the
 * fixture deletes whatever went through Own. SampleText turns a column's cells into one text,
 * which the tests compare before and after a step that should change nothing. The string-table
 * kind has no cells of its own: it works on an assigned gcStringTable, which has to be set before
 * the column is sized.
 */
#include "ScriptDataTestSupport.h"
#include "ScriptSamples.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cWriteBlock.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

class gcTableColumnTest : public ScriptDataTest {
protected:
    template <class T>
    T* Own(T* column)
    {
        // The fixture deletes the column from here on, so each one may be passed only once.
        m_owned.emplace_back(column);
        return column;
    }
    template <class T>
    T* Make(std::initializer_list<const char16_t*> cells)
    {
        return Own(MakeColumn<T>(&m_pool, cells));
    }
    static std::u16string TextAt(const gcTableColumn& column, int row, int length = 64)
    {
        // Filled with '?' so that a Get which writes nothing shows up as question marks and not as
        // an empty text. At least one character is allocated, so there is room for the closing
        // zero even at length 0.
        std::vector<char16_t> text(static_cast<size_t>(std::max(length, 1)), u'?');
        text.back() = u'\0';
        column.Get(row, text.data(), length);
        return text.data();
    }
    static void SetBufferSize(gcTableColumnStringBuffer& column, int size)
    {
        // Set through the property, as an editor would. Rows that exist already keep the length
        // they were sized with.
        column.GetProperties()->FindProperty("BufferSize")->SetValue(column, size);
    }
    ~gcTableColumnTest() override
    {
        // Deletes in reverse order of making, and before the base fixture takes down the pool the
        // columns came from.
        for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it) {
            delete *it;
        }
    }
    std::vector<cBase*> m_owned;
};

// Each kind from a number and from a text, read back as a number and as text.
TEST_F(gcTableColumnTest, CellsTakeNumbersAndTextsAsTheirKindStoresThem)
{
    // Numbers lose their fraction and wrap to the cell's width: 300.7 becomes 300 and then 300 -
    // 256 = 44, 70000 becomes 70000 - 65536 = 4464, and the text "-32769" becomes 32767. A text
    // that is not a number from its first character to its last, such as "12abc" or "  5", gives
    // 0. Floats are printed with two decimals but keep their full value. A GUID or string-buffer
    // cell takes nothing from a number.
    const struct {
        const cType* kind;
        float number;
        const char16_t* fromNumber;
        const char16_t* text;
        float fromText;
    } cases[] = {
        {gcTableColumnByte::Type(), 300.7f, u"44", u"7", 7.0f},
        {gcTableColumnByte::Type(), -1.9f, u"255", u"-2", 254.0f},
        {gcTableColumnByte::Type(), 1e20f, u"255", u"12abc", 0.0f},
        {gcTableColumnShort::Type(), 70000.0f, u"4464", u"-32769", 32767.0f},
        {gcTableColumnShort::Type(), -2.5f, u"-2", u"  5", 0.0f},
        {gcTableColumnFloat::Type(), 2.0f, u"2.00", u"-1.255", -1.255f},
        {gcTableColumnFloat::Type(), 1e30f, u"1000000015047466219876688855040.00", u"x", 0.0f},
        {gcTableColumnGUID::Type(), 5.0f, u"0000000000000000", u"0000000A0000000B", 1.0f},
        {gcTableColumnStringBuffer::Type(), 5.0f, u"", u"Ladder", 0.0f},
    };
    for (const auto& c : cases) {
        gcTableColumn& column = *Own(static_cast<gcTableColumn*>(c.kind->New(&m_pool, nullptr)));
        // Has to come before SetSize, because a row gets its length from the buffer size in force
        // when it is sized.
        if (c.kind == gcTableColumnStringBuffer::Type()) {
            SetBufferSize(static_cast<gcTableColumnStringBuffer&>(column), 16);
        }
        column.SetSize(2);
        column.Set(0, c.number);
        EXPECT_EQ(TextAt(column, 0), c.fromNumber) << c.kind->GetName() << " " << c.number;
        // Goes into the second row, so the text is not tested on a cell the number has already
        // changed. The last argument tells whether the text comes from a script, which the
        // string-table kind turns away.
        column.Set(1, c.text, false);
        EXPECT_FLOAT_EQ(column.Get(1), c.fromText) << c.kind->GetName();
    }
}

TEST_F(gcTableColumnTest, AGUIDCellIsTheNumberOneAndItsOwnText)
{
    // The second and third cells stay without a GUID: one text is empty and the other is not
    // hexadecimal.
    gcTableColumnGUID& column = *Make<gcTableColumnGUID>({u"0000000A0000000B", u"", u"zz"});
    cGUID guid;
    column.Get(0, guid);
    // The first eight digits are the first half, 0xA, and the last eight the second, 0xB.
    EXPECT_EQ(guid, cGUID(0xA, 0xB));
    EXPECT_EQ(TextAt(column, 0), u"0000000A0000000B");
    EXPECT_EQ(column.Get(0), 1.0f);
    for (const int row : {1, 2}) {
        column.Get(row, guid);
        EXPECT_FALSE(guid.IsValid()) << row;
        EXPECT_EQ(column.Get(row), 0.0f) << row;
    }
    // A length of 5 holds four digits and the terminator.
    EXPECT_EQ(TextAt(column, 0, 5), u"0000") << "the caller's length bounds the text";
}

TEST_F(gcTableColumnTest, CellsCompareByTheirKindsOrder)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    gcTableColumnFloat& floats = *Make<gcTableColumnFloat>({u"1", u"2", u"1"});
    // Set as a number over the cell's "1", after the column was built.
    floats.Set(2, nan);
    // As a signed byte 200 would be -56 and sort before 100. The GUID pair shows that the first
    // half decides, since 2 beats 1 although the other second half is larger. "abc" sorts before
    // "ABD" only when case is ignored, as 'a' has a higher code than 'A'.
    const struct {
        const gcTableColumn* column;
        int a, b, sign;
    } cases[] = {
        {Make<gcTableColumnByte>({u"200", u"100"}), 0, 1, 1}, // unsigned
        {Make<gcTableColumnShort>({u"-5", u"3"}), 0, 1, -1},
        {Make<gcTableColumnShort>({u"3", u"3"}), 0, 1, 0},
        {&floats, 0, 1, -1},
        {&floats, 1, 0, 1},
        {&floats, 2, 0, 0}, // NaN is not ordered
        {Make<gcTableColumnGUID>({u"0000000200000000", u"00000001FFFFFFFF"}), 0, 1, 1},
        {Make<gcTableColumnStringBuffer>({u"abc", u"ABD"}), 0, 1, -1},
        {Make<gcTableColumnStringBuffer>({u"Item", u"item"}), 0, 1, 0},
        {Make<gcTableColumnStringBuffer>({u"", u"a"}), 0, 1, -1},
        {Make<gcTableColumnByte>({u"1", u"2"}), 0, 5, 0}, // outside the cells
    };
    for (const auto& c : cases) {
        const int result = c.column->Compare(c.a, c.b);
        // Reduces the result to -1, 0 or 1, so the test relies on its sign and not on its size.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.column->GetType()->GetName() << " " << c.a << " " << c.b;
    }
}

// A row outside the cells answers as the base does and changes nothing.
TEST_F(gcTableColumnTest, ARowOutsideTheCellsIsNeitherReadNorWritten)
{
    const std::vector<gcTableColumn*> columns = {
        Make<gcTableColumnByte>({u"1", u"2"}), Make<gcTableColumnShort>({u"1", u"2"}),
        Make<gcTableColumnFloat>({u"1", u"2"}), Make<gcTableColumnGUID>({u"1", u"2"}),
        Make<gcTableColumnStringBuffer>({u"1", u"2"})};
    for (gcTableColumn* const column : columns) {
        const std::string before = SampleText(*column);
        // One below the first row, the first past the end, and one far beyond.
        for (const int row : {-1, 2, 1 << 20}) {
            column->Set(row, 9.0f);
            column->Set(row, u"9", false);
            EXPECT_EQ(column->Get(row), 0.0f);
            EXPECT_EQ(TextAt(*column, row), u"") << column->GetType()->GetName() << " " << row;
            // Starts out valid, so the check below shows that Get clears it for a row outside the
            // cells and does not just leave it alone.
            cGUID guid(1, 1);
            column->Get(row, guid);
            EXPECT_FALSE(guid.IsValid());
        }
        EXPECT_EQ(SampleText(*column), before);
        // A row inside the cells this time: a null text has to clear the cell.
        column->Set(0, nullptr, false);
        EXPECT_EQ(column->Get(0), 0.0f) << "no text is 0 or none";
    }
}

TEST_F(gcTableColumnTest, AStringBufferKeepsItsTextsInsideEachBuffer)
{
    // The buffers hold 8 characters with the terminator, so "Fire hose", nine letters long, is cut
    // to seven.
    gcTableColumnStringBuffer& column = *Make<gcTableColumnStringBuffer>({u"Axe", u"Fire hose"});
    EXPECT_EQ(TextAt(column, 1), u"Fire ho") << "buffer size 8 holds 7 characters";
    EXPECT_EQ(TextAt(column, 1, 4), u"Fir");
    // Growing has to carry the existing texts over and leave the new row empty.
    column.SetSize(3);
    EXPECT_EQ(TextAt(column, 0), u"Axe");
    EXPECT_EQ(TextAt(column, 2), u"");
    EXPECT_EQ(SampleText(column), "TableColumnStringBuffer [Axe]=0.000000 [Fire ho]=0.000000 []=0.000000");

    // Rows sized under another buffer size keep their length: a text goes only as far as
    // the smaller of the two.
    SetBufferSize(column, 64);
    // The row is still 8 long while the column now says 64; the smaller wins and seven characters
    // are kept.
    column.Set(0, u"Breathing apparatus", false);
    EXPECT_EQ(TextAt(column, 0), u"Breathi");
    SetBufferSize(column, 0);
    EXPECT_EQ(TextAt(column, 0), u"") << "buffer size 0 gives no text";
    // Must write nothing at buffer size 0. Once the size is 8 again, the old text is still in the
    // row.
    column.Set(0, u"gone", false);
    SetBufferSize(column, 8);
    EXPECT_EQ(TextAt(column, 0), u"Breathi");
}

TEST_F(gcTableColumnTest, AStringBufferWithoutATerminatorReadsAsItsWholeBuffer)
{
    // The stream form carries whole buffers, terminators or not.
    gcTableColumnStringBuffer& from = *Make<gcTableColumnStringBuffer>({u"", u""});
    uint8_t buffer[256] = {};
    cOutStream out(buffer, sizeof(buffer), false);
    // The stream by hand: the row count, then for each row a length of 4 and four bytes with no
    // terminator among them.
    out.Write(2, 32, true);
    for (const char* text : {"ABCD", "abcd"}) {
        out.Write(4, 32, true);
        for (int i = 0; i < 4; ++i) {
            out.Write(static_cast<unsigned char>(text[i]), 8, true);
        }
    }
    cInStream in(buffer, out.NumBytesWritten());
    ASSERT_TRUE(from.Read(in));
    EXPECT_EQ(TextAt(from, 0), u"ABCD");
    // Neither row has a terminator, so Compare has to stop at the row's length. The texts differ
    // only in case and count as equal.
    EXPECT_EQ(from.Compare(0, 1), 0);
    from.Set(1, u"xyzzy", false);
    // The rows took the length 4 from the stream, so Set keeps three characters and ends the row
    // with a terminator.
    EXPECT_EQ(TextAt(from, 1), u"xyz");
}

TEST_F(gcTableColumnTest, AStringTableColumnsCellsAreTheTablesStrings)
{
    gcStringTable* const strings = MakeLive<gcStringTable>("Items");
    gcTableColumnStringTable& column = *Own(gcTableColumnStringTable::New(&m_pool, nullptr));
    {
        const LogCapture log;
        // Without a table there is nothing to size; the call only logs, and the Set further down
        // is dropped.
        column.SetSize(3);
        EXPECT_TRUE(log.Contains("Cannot size table column without a string table assigned"));
    }
    EXPECT_FALSE(column.IsValid());
    EXPECT_EQ(column.GetContainer(), nullptr);
    column.Set(0, u"lost", false);
    EXPECT_EQ(TextAt(column, 0), u"");

    column.SetStringTable(cHandleT<gcStringTable>(strings));
    EXPECT_TRUE(column.IsValid());
    EXPECT_EQ(column.GetContainer(), strings);
    // Sizes the assigned table itself, so other users of that table see the new slots too.
    column.SetSize(3);
    EXPECT_EQ(strings->GetNumStrings(), 3);
    // Answers a marker in place of 3, because the cells belong to the table.
    EXPECT_EQ(column.GetNumCells(), gcTableColumn::kCellsNotOwn);
    column.Set(0, u"Axe", false);
    column.Set(1, u"by script", true);
    EXPECT_EQ(TextAt(column, 0), u"Axe");
    EXPECT_EQ(TextAt(column, 0, 2), u"A");
    EXPECT_EQ(TextAt(column, 1), u"") << "a script's text does not change the table";

    gcStringRef ref;
    column.Get(0, ref);
    EXPECT_EQ(ref, gcStringRef(cHandleT<gcStringTable>(strings), strings->Get(0)->GetHandle()));
    // A recognizable value, so a reference that Get left alone can be told from one it emptied.
    const gcStringRef untouched(cHandleT<gcStringTable>(), cSubHandleT<gcString>(0x30001u));
    // Row 1 is inside the table but has no string, since the script's text was dropped; 3 and -1
    // are outside it.
    for (const int row : {1, 3, -1}) {
        ref = untouched;
        column.Get(row, ref);
        EXPECT_EQ(ref, untouched) << row;
    }

    EXPECT_LT(column.Compare(1, 0), 0) << "no string sorts before a text";
    EXPECT_GT(column.Compare(0, 2), 0);
    EXPECT_EQ(column.Compare(1, 2), 0);
    EXPECT_EQ(column.Compare(1, 7), 0) << "outside the strings is no string";
    // Not from a script this time, so the text is stored; "AXE" and "Axe" compare as equal.
    column.Set(1, u"AXE", false);
    EXPECT_EQ(column.Compare(0, 1), 0);

    // Shrinks the shared table as well, and the strings beyond the first slot go with it.
    column.SetSize(1);
    EXPECT_EQ(strings->GetNumStrings(), 1);
}

TEST_F(gcTableColumnTest, TheStreamFormRestoresCellsOfTheSameCount)
{
    // The targets have the same number of cells as the sources but other contents, so equal texts
    // afterwards can only come from the stream.
    const std::vector<std::pair<gcTableColumn*, gcTableColumn*>> pairs = {
        {Make<gcTableColumnByte>({u"0", u"1", u"200"}), Make<gcTableColumnByte>({u"", u"", u""})},
        {Make<gcTableColumnShort>({u"-1", u"1", u"-30000"}), Make<gcTableColumnShort>({u"", u"", u""})},
        {Make<gcTableColumnFloat>({u"0", u"1", u"-2.75"}), Make<gcTableColumnFloat>({u"", u"", u""})},
        {Make<gcTableColumnStringBuffer>({u"", u"a", u"Hose"}), Make<gcTableColumnStringBuffer>({u"x", u"y", u"z"})},
    };
    for (const auto& [from, into] : pairs) {
        ASSERT_TRUE(StreamInto(*from, *into)) << from->GetType()->GetName();
        EXPECT_EQ(SampleText(*into), SampleText(*from));

        // The stream still carries three cells. The count has to be checked before any cell is
        // written, as the text taken here must be unchanged afterwards.
        into->SetSize(2);
        const std::string before = SampleText(*into);
        const LogCapture log;
        EXPECT_FALSE(StreamInto(*from, *into)) << from->GetType()->GetName();
        EXPECT_TRUE(log.Contains("gcTableColumn: a stream of [3] cells or rows for a column of [2]."));
        EXPECT_EQ(SampleText(*into), before);
    }

    // The GUID and string-table kinds have no stream form.
    for (const gcTableColumn* column : {static_cast<gcTableColumn*>(Make<gcTableColumnGUID>({u"1"})),
                                        static_cast<gcTableColumn*>(Own(gcTableColumnStringTable::New(&m_pool, nullptr)))}) {
        // A stream with no room, used only for its offset, which stays 0 if the column writes
        // nothing.
        cOutStream out(nullptr, 0, false);
        column->Write(out);
        EXPECT_EQ(out.GetCurrentOffset(), 0) << column->GetType()->GetName();
    }
}

TEST_F(gcTableColumnTest, AStreamBufferLongerThanABufferCanBeIsRefused)
{
    gcTableColumnStringBuffer& column = *Make<gcTableColumnStringBuffer>({u"a"});
    uint8_t buffer[64] = {};
    cOutStream out(buffer, sizeof(buffer), false);
    out.Write(1, 32, true);
    // One more than the longest buffer allowed, 1024. No bytes follow, as the length alone has to
    // be refused.
    out.Write(gcTableColumnStringBuffer::kMaxBufferSize + 1, 32, true);
    cInStream in(buffer, out.NumBytesWritten());
    const LogCapture log;
    EXPECT_FALSE(column.Read(in));
    EXPECT_TRUE(log.Contains("1025"));
}

TEST_F(gcTableColumnTest, AByteColumnStoresItsCountAndOneByteACell)
{
    const gcTableColumnByte& column = *Make<gcTableColumnByte>({u"7", u"255", u"0"});
    const Bytes file = WriteDataFile(m_folder.Path("bytes.dat"), [&](cFile& f) { column.Write(f); });
    const Bytes payload = PayloadOfSingleBlock(file);
    ASSERT_GE(payload.size(), 8u);
    // The count 3, the cells 7, 255 and 0, then one zero byte that fills up the word.
    EXPECT_EQ(Bytes(payload.end() - 8, payload.end()), Concat({Words({3}), Bytes {7, 255, 0, 0}}));
}

// Blocks written by hand: the outer block, the base's empty block of version 1, then what
// fields(block) writes.
template <class Fields>
void WriteStringBufferBlock(const std::string& path, unsigned int version, Fields&& fields)
{
    WriteDataFile(path, [&](cFile& file) {
        cWriteBlock block(file, version);
        { const cWriteBlock base(file, gcTableColumn::kVersion); }
        // The base's block is closed by now, so these fields land in the outer block, right after
        // it.
        fields(block);
    });
}

TEST_F(gcTableColumnTest, AStringBufferReadsItsOldBlockAndRefusesBadSizes)
{
    const std::string path = m_folder.Path("buffer.dat");
    gcTableColumnStringBuffer& column = *Make<gcTableColumnStringBuffer>({u"Axe", u"Hose"});
    // Version 1 stores the buffer size and nothing else, so the read changes that size and leaves
    // the rows as they were.
    WriteStringBufferBlock(path, 1, [](cWriteBlock& block) { block.Write(20); });
    {
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        ASSERT_TRUE(column.Read(file, &m_pool));
    }
    EXPECT_EQ(TextAt(column, 1), u"Hose") << "a version 1 block holds no rows";
    column.SetSize(3);
    // The new row is sized with the 20 that was read: 19 characters fit before the terminator,
    // which is just "Breathing apparatus".
    column.Set(2, u"Breathing apparatus set", false);
    EXPECT_EQ(TextAt(column, 2), u"Breathing apparatus") << "the stored buffer size, 20";

    // Version 2 holds the buffer size, the row count, then a byte count and the bytes for each
    // row. Each case breaks one of these: a buffer size above 1024 or below 0, 1000 rows with no
    // data, or a row whose byte count is too large.
    const struct {
        const char* what;
        std::function<void(cWriteBlock&)> fields;
        const char* logged;
    } bad[] = {
        {"buffer size", [](cWriteBlock& b) { b.Write(1025); b.Write(0); }, "buffer size of [1025]"},
        {"negative buffer size", [](cWriteBlock& b) { b.Write(-1); b.Write(0); }, "buffer size of [-1]"},
        {"rows", [](cWriteBlock& b) { b.Write(8); b.Write(1000); }, "rows does not fit"},
        {"long buffer",
         [](cWriteBlock& b) {
             b.Write(8);
             b.Write(1);
             // The 2000 bytes are really there, so the row is refused for exceeding the longest
             // buffer and not for running past the block.
             b.Write(2000);
             b.WriteRaw(2000, std::string(2000, 'a').data());
         },
         "buffer bytes does not fit"},
        {"buffer past the block", [](cWriteBlock& b) { b.Write(8); b.Write(1); b.Write(40); }, "buffer bytes does not fit"},
    };
    for (const auto& b : bad) {
        WriteStringBufferBlock(path, 2, b.fields);
        // A new column for each case, so a failed read cannot influence the next one.
        gcTableColumnStringBuffer& read = *Make<gcTableColumnStringBuffer>({u"Keep"});
        const LogCapture log;
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        EXPECT_FALSE(read.Read(file, &m_pool)) << b.what;
        EXPECT_TRUE(log.Contains(b.logged)) << b.what;
    }
}

TEST_F(gcTableColumnTest, AColumnIsNamedByItsKindAndCopiesItsCells)
{
    gcTableColumnStringTable& strings = *Own(gcTableColumnStringTable::New(&m_pool, nullptr));
    // Assigned because an unassigned column has no container, and the comparison of containers
    // below would then prove little for this kind.
    strings.SetStringTable(cHandleT<gcStringTable>(MakeLive<gcStringTable>("Names")));
    const std::vector<const gcTableColumn*> columns = {Make<gcTableColumnShort>({u"-4", u"8"}),
                                                       Make<gcTableColumnStringBuffer>({u"Axe"}), &strings};
    for (const gcTableColumn* column : columns) {
        char name[gcTableColumn::kNameSize] = "";
        column->GetName(name);
        EXPECT_STREQ(name, column->GetType()->GetFriendlyName());
        gcTableColumn* const copy = Own(static_cast<gcTableColumn*>(column->Copy(&m_pool, nullptr)));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(SampleText(*copy), SampleText(*column));
        // For the string-table kind this means the copy refers to the same table and does not get
        // one of its own, so a text set through either shows in both.
        EXPECT_EQ(copy->GetContainer(), column->GetContainer());
    }
}

} // namespace
