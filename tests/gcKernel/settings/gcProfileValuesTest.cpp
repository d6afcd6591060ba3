/*
 * Exercises the container of a profile's numbers and texts, together with the tables that are
 * streamed along with them. The fixture fills the values from float and string sets through Reset,
 * and Written() and Read() pass them through memory streams with m_tables as the tables to write
 * or fill. tStream builds the same layout by hand: number sets, text sets, then tables, each group
 * led by its count. That lets the tests form streams the writer would not produce and check that a
 * failed read leaves values and table cells unchanged.
 */
#include "gcKernel/settings/gcProfileValues.h"

#include "ScriptDataTestSupport.h"

#include "gcKernel/script/data/gcTableColumnByte.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Two float sets (2 and 3 values), one string set whose second string does not resolve, and
// a table of one byte column with two rows.
class gcProfileValuesTest : public ScriptDataTest {
protected:
    // The sets are filled completely before m_values.Reset, because the values are taken from them
    // at that moment. The tables are not passed to Reset; they take part only in writing, reading
    // and checking.
    gcProfileValuesTest()
    {
        gcFloatSet* const first = gcFloatSet::New(&m_pool, nullptr);
        first->SetSize(2);
        first->SetValue(0, 0.5f);
        first->SetValue(1, 7.0f);
        gcFloatSet* const second = gcFloatSet::New(&m_pool, nullptr);
        second->SetSize(3);
        second->SetValue(2, -2.0f);
        m_numberSets.Add(first);
        m_numberSets.Add(second);

        gcStringTable* const strings = MakeLive<gcStringTable>("Texts");
        gcString* const hose = gcString::New(&m_pool, nullptr);
        hose->Set(u"Hose");
        gcStringRef ref;
        strings->AddNew(hose, &ref);
        gcStringSet* const texts = gcStringSet::New(&m_pool, nullptr);
        texts->SetSize(2);
        texts->SetValue(0, ref);
        // This reference names the table but no string in it, so it cannot resolve, and its text
        // is expected to be empty.
        texts->SetValue(1, gcStringRef(cHandleT<gcStringTable>(strings), cSubHandleT<gcString>()));
        m_textSets.Add(texts);

        m_table = MakeTable(1, 2);
        m_tables.SetSize(1, cHandleT<gcTableTemplate>(m_table));
        m_values.Reset(m_numberSets, m_textSets);
    }

    // A table of byte columns, each of rows cells of 0, named by an enumeration.
    gcTableTemplate* MakeTable(int columns, int rows)
    {
        gcTableTemplate* const table = MakeLive<gcTableTemplate>("Table");
        gcEnumeration* const names = MakeLive<gcEnumeration>("Columns");
        for (int i = 0; i < columns; ++i) {
            gcEnumEntryRef entry;
            names->AddNew(gcEnumerationEntry::New(&m_pool, names), &entry);
        }
        // The enumeration has one entry for each column set below, so the names and the columns
        // agree in number.
        table->SetColumnNames(cHandleT<gcEnumeration>(names));
        table->Reset(&m_pool, false);
        for (int i = 0; i < columns; ++i) {
            table->GetColumns().Set(i, gcTableColumnByte::New(&m_pool, nullptr));
        }
        table->SetNumRows(rows);
        return table;
    }

    // The cells are taken from the live tables at the time of the call, not from values. A test
    // has to set the cells it wants in the stream before calling this.
    Bytes Written(const gcProfileValues& values) const
    {
        Bytes bytes(4096);
        cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
        values.Write(out, m_tables);
        bytes.resize(static_cast<size_t>(out.NumBytesWritten()));
        return bytes;
    }

    // The tables in m_tables are filled by the same read, so a successful call can change both
    // into and the cells of m_table.
    bool Read(gcProfileValues& into, const Bytes& bytes) const
    {
        cInStream in(bytes.data(), static_cast<int>(bytes.size()));
        return into.Read(in, m_tables);
    }

    cBaseArrayT<gcFloatSet> m_numberSets {nullptr};
    cBaseArrayT<gcStringSet> m_textSets {nullptr};
    // The same table that the first handle in m_tables refers to, kept as a pointer so that tests
    // can set and inspect its cells directly.
    gcTableTemplate* m_table = nullptr;
    gcProfileValues::gcTables m_tables;
    gcProfileValues m_values;
};

// A stream built field by field: counts and values as the writer writes them.
class tStream {
public:
    tStream() = default;
    tStream(const tStream&) = delete; // the stream writes into its own bytes
    tStream& operator=(const tStream&) = delete;

    // Signed and 32 bits wide, so a test can also write a negative count. Like the other writers
    // it returns the stream itself, which lets a whole layout be written as one chain.
    tStream& Count(int count)
    {
        m_out.Write(count, 32, true);
        return *this;
    }
    tStream& Number(float value)
    {
        m_out.Write(value, true);
        return *this;
    }
    tStream& Text(const char16_t* text)
    {
        m_out.Write(text);
        return *this;
    }
    // The tests write a true bit ahead of each table, as part of its form in the stream.
    tStream& Bit(bool bit)
    {
        m_out.Write(bit);
        return *this;
    }
    tStream& Table(const gcTableTemplate& table)
    {
        table.Write(m_out);
        return *this;
    }
    // The bytes, the last cut bytes left out.
    Bytes Get(int cut = 0) const
    {
        // A cut larger than what was written gives no bytes rather than a range that ends before
        // it begins. The result is a copy, so it stays valid after a temporary tStream is gone.
        return Bytes(m_bytes.begin(), m_bytes.begin() + std::max(m_out.NumBytesWritten() - cut, 0));
    }

private:
    // Must be declared before m_out: members are initialised in the order of declaration, and
    // m_out takes the address of these bytes.
    Bytes m_bytes = Bytes(4096);
    cOutStream m_out {m_bytes.data(), 4096, false};
};

} // namespace

TEST_F(gcProfileValuesTest, ResetTakesEachSetsInitialValuesAndTextsOfResolvingStrings)
{
    EXPECT_EQ(m_values.GetNumNumberSets(), 2);
    EXPECT_EQ(m_values.GetNumNumbers(1), 3);
    EXPECT_EQ(m_values.GetNumber(0, 1), 7.0f);
    EXPECT_EQ(m_values.GetNumber(1, 2), -2.0f);
    // Set 1 has three values, so index 3 is the first one past its end. A set or index out of
    // range reads as 0 for numbers and as an empty text for strings.
    EXPECT_EQ(m_values.GetNumber(1, 3), 0.0f);
    EXPECT_EQ(m_values.GetNumber(-1, 0), 0.0f);
    EXPECT_EQ(std::u16string(m_values.GetText(0, 0)), u"Hose");
    EXPECT_EQ(std::u16string(m_values.GetText(0, 1)), u"");
    EXPECT_EQ(std::u16string(m_values.GetText(0, 2)), u"");
}

TEST_F(gcProfileValuesTest, WhatIsWrittenReadsBackIntoValuesAndTables)
{
    gcProfileValues changed = m_values;
    changed.SetNumber(1, 0, 3.25f);
    changed.SetText(0, 1, u"Axe");
    m_table->GetColumn(0)->Set(1, 9.0f);
    const Bytes bytes = Written(changed);
    // The cell goes back to 0 once the bytes are taken, and m_values never had the changes. The 9,
    // the 3.25 and "Axe" can therefore only arrive through the stream.
    m_table->GetColumn(0)->Set(1, 0.0f);

    ASSERT_TRUE(Read(m_values, bytes));

    EXPECT_TRUE(m_values == changed);
    EXPECT_EQ(m_table->GetColumn(0)->Get(1), 9.0f);
}

TEST_F(gcProfileValuesTest, ValuesWithoutASetOrIndexToGoToAreReadAndDropped)
{
    // The fixture has number sets of two and three values and a single text set. So 3.0 has no
    // index to go to, and 4.0 and "Dropped" have no set. They must still be consumed, or the
    // counts after them would be read from the wrong place and "Ladder" would not arrive.
    const Bytes bytes = tStream()
                            .Count(3) // three number sets, the first of three values
                            .Count(3).Number(1.0f).Number(2.0f).Number(3.0f)
                            .Count(0)
                            .Count(1).Number(4.0f)
                            .Count(2) // two text sets
                            .Count(1).Text(u"Ladder")
                            .Count(1).Text(u"Dropped")
                            .Count(0) // no tables
                            .Get();

    ASSERT_TRUE(Read(m_values, bytes));

    EXPECT_EQ(m_values.GetNumNumbers(0), 2);
    EXPECT_EQ(m_values.GetNumber(0, 0), 1.0f);
    EXPECT_EQ(m_values.GetNumber(0, 1), 2.0f);
    EXPECT_EQ(m_values.GetNumber(1, 2), -2.0f) << "a set the stream holds empty keeps its values";
    EXPECT_EQ(std::u16string(m_values.GetText(0, 0)), u"Ladder");
    EXPECT_EQ(std::u16string(m_values.GetText(0, 1)), u"");
}

TEST_F(gcProfileValuesTest, BadCountsCutStreamsAndTablesOfAnotherFormFailAndChangeNothing)
{
    // Two columns against the one of m_table, with the same number of rows, so only the columns
    // differ.
    gcTableTemplate* const wide = MakeTable(2, 2);
    wide->GetColumn(0)->Set(0, 5.0f);
    // With two places for tables, a stream can hold a good first table and fail at the second.
    // This shows whether the first one had already been applied.
    m_tables.SetSize(2, cHandleT<gcTableTemplate>(m_table)); // the table twice
    struct tCase {
        const char* what;
        Bytes bytes;
    };
    // The limits are tested at one above their maximum. In the cases that fail at a table, the
    // groups before it are empty but valid, so the read gets as far as the tables.
    const tCase cases[] = {
        {"negative set count", tStream().Count(-1).Get()},
        {"too many sets", tStream().Count(gcProfileValues::kMaxSets + 1).Get()},
        {"too many values", tStream().Count(1).Count(gcProfileValues::kMaxValues + 1).Get()},
        {"cut inside the numbers", tStream().Count(1).Count(2).Number(5.0f).Number(6.0f).Count(0).Count(0).Get(2)},
        {"cut inside the texts", tStream().Count(0).Count(1).Count(1).Text(u"Hose").Count(0).Get(2)},
        {"too many tables", tStream().Count(0).Count(0).Count(gcProfileValues::kMaxTables + 1).Get()},
        {"table of other columns", tStream().Count(0).Count(0).Count(1).Bit(true).Table(*wide).Get()},
        {"second table of other columns", tStream().Count(0).Count(0).Count(2).Bit(true).Table(*m_table).Bit(true).Table(*wide).Get()},
        {"cut inside the second table", tStream().Count(0).Count(0).Count(2).Bit(true).Table(*m_table).Bit(true).Table(*m_table).Get(1)},
        {"no count at all", Bytes()},
    };
    const gcProfileValues before = m_values;
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The streams were built while this cell was 0. If a failing read applied its first table,
        // the 3 would turn into 0.
        m_table->GetColumn(0)->Set(0, 3.0f);
        EXPECT_FALSE(Read(m_values, c.bytes));
        EXPECT_TRUE(m_values == before);
        EXPECT_EQ(m_table->GetColumn(0)->Get(0), 3.0f) << "a table read before the fault keeps its cells";
        cInStream in(c.bytes.data(), static_cast<int>(c.bytes.size()));
        EXPECT_FALSE(gcProfileValues::Check(in, m_tables));
    }
}

TEST_F(gcProfileValuesTest, ATableWithoutItsTableEndsTheTablesAndTheRestStays)
{
    gcTableTemplate* const second = MakeTable(1, 2);
    // Only the second place keeps a table once the first handle is cleared, while the stream holds
    // a table for both.
    m_tables.SetSize(2, cHandleT<gcTableTemplate>(second));
    m_tables[0] = cHandleT<gcTableTemplate>();
    second->GetColumn(0)->Set(0, 6.0f);
    const Bytes bytes = tStream().Count(1).Count(1).Number(4.0f).Count(0)
                            .Count(2).Bit(true).Table(*m_table).Bit(true).Table(*second)
                            .Get();
    // The stream carries 6 for this cell, so finding 1 after the read proves the second table was
    // not filled. Without the first table the length of its form is unknown, and the start of the
    // next cannot be found. The read still succeeds and keeps the number 4.
    second->GetColumn(0)->Set(0, 1.0f);

    ASSERT_TRUE(Read(m_values, bytes));

    EXPECT_EQ(m_values.GetNumber(0, 0), 4.0f);
    EXPECT_EQ(second->GetColumn(0)->Get(0), 1.0f) << "its form lies where the missing table's ends";
}

TEST_F(gcProfileValuesTest, CheckingAGoodStreamTakesNothing)
{
    gcProfileValues changed = m_values;
    // The stream differs from the current state in a number, 2.0 against 0.5, and in a cell, 4
    // against 0. Check is static and gets no values object, but it is handed the live tables, so
    // the cell is where a side effect could appear.
    changed.SetNumber(0, 0, 2.0f);
    m_table->GetColumn(0)->Set(0, 4.0f);
    const Bytes bytes = Written(changed);
    m_table->GetColumn(0)->Set(0, 0.0f);
    const gcProfileValues before = m_values;

    cInStream in(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_TRUE(gcProfileValues::Check(in, m_tables));

    EXPECT_TRUE(m_values == before);
    EXPECT_EQ(m_table->GetColumn(0)->Get(0), 0.0f);
}
