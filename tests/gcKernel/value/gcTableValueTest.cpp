/*
 * Runs gcValTableEntry and gcValTableInfo against a small live table and checks what they read,
 * assign, print and load. The fixture builds the table and makes it the event's initiator; the
 * values start with a table reference that resolves to that initiator while a gcEvent::gcStack
 * frame is alive. The tests therefore read through Evaluate() or hold a frame of their own, and a
 * read outside a frame is expected to give 0. The last test sets the initiator to null, to show
 * that a table handle loaded from a block is used in its place.
 */
#include "ScriptDataTestSupport.h"
#include "ScriptSamples.h"

#include "cFoundation/io/cWriteBlock.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// A table of four rows, the running event's initiator: a byte column, an empty slot and a
// string-buffer column.
class gcTableValueTest : public ScriptDataTest {
protected:
    gcTableValueTest()
    {
        gcEnumeration* const names = MakeLive<gcEnumeration>("Columns");
        for (const char* name : {"Score", "Gap", "Label"}) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, names);
            entry->SetName(name);
            gcEnumEntryRef ref;
            names->AddNew(entry, &ref);
        }
        m_table = MakeLive<gcTableTemplate>("Scores");
        m_table->SetColumnNames(cHandleT<gcEnumeration>(names));
        m_table->Reset(&m_pool, false);
        // Slot 1 stays unfilled: the enumeration names it Gap, but it gets no column object, so
        // the tests have a column that is named and still missing.
        m_table->GetColumns().Set(0, gcTableColumnByte::New(&m_pool, nullptr));
        m_table->GetColumns().Set(2, MakeColumn<gcTableColumnStringBuffer>(&m_pool, {}));
        m_table->SetNumRows(4);
        for (int row = 0; row < 4; ++row) {
            // (row * 3) % 4 gives 0, 3, 2, 1 for rows 0 to 3, so the cells are 40, 10, 20, 30:
            // distinct and out of order, which lets a sorted query differ from the row order.
            m_table->GetColumn(0)->Set(row, float(40 - 10 * ((row * 3) % 4)));
            m_table->GetColumn(2)->Set(row, u"12", false);
        }
        m_table->Reset(&m_pool, false);
        SetParticipants({m_table});
    }
    // Deletes in the reverse order of creation. The pool is inherited, so it still exists while
    // this body runs.
    ~gcTableValueTest() override
    {
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) {
            delete *it;
        }
    }
    // Records the new value in m_made, so a test can use the plain pointer and leave the deletion
    // to the fixture.
    template <class T>
    T* Make()
    {
        T* const value = T::New(&m_pool, nullptr);
        m_made.push_back(value);
        return value;
    }
    float Evaluate(const gcExpression& value)
    {
        // The frame must outlive the call: the initiator is found through it, and it ends when
        // this function returns.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return value.Evaluate();
    }
    static std::string TextOf(const gcExpression& value)
    {
        // gcText writes into this buffer, and the return copies it into a string before the buffer
        // goes out of scope.
        char line[gcText::kLineSize] = "";
        gcText text(line);
        value.GetText(text);
        return line;
    }
    gcValTableEntry* Entry(float row, float column)
    {
        gcValTableEntry* const entry = Make<gcValTableEntry>();
        entry->GetRow() = tConstant::Make(&m_pool, row);
        entry->GetColumn() = tConstant::Make(&m_pool, column);
        return entry;
    }
    gcValTableInfo* Info(gcValTableInfo::gcVal what, float index)
    {
        gcValTableInfo* const info = Make<gcValTableInfo>();
        info->SetValue(what);
        info->GetIndex() = tConstant::Make(&m_pool, index);
        return info;
    }
    // Takes the row count from the table at each call, so a test compares the whole byte column,
    // including rows it did not mean to change.
    std::vector<float> Cells()
    {
        std::vector<float> cells;
        for (int row = 0; row < m_table->GetNumRows(); ++row) {
            cells.push_back(m_table->GetColumn(0)->Get(row));
        }
        return cells;
    }

    gcTableTemplate* m_table;
    std::vector<cBase*> m_made;
};

TEST_F(gcTableValueTest, ATableEntryReadsTheCellAtTheTruncatedRowAndColumn)
{
    ASSERT_EQ(Cells(), (std::vector<float> {40, 10, 20, 30}));
    // Positions lose their fraction toward zero: 2.9 reads row 2 (20), and -0.5 with 0.9 reads row
    // 0, column 0 (40). From -1 down or from 4 up there is no row, and 1e10, too large for an int,
    // must read 0 as well.
    const struct {
        float row, column, value;
    } cases[] = {
        {2.9f, 0, 20}, {-0.5f, 0.9f, 40}, {-1, 0, 0}, {4, 0, 0}, {1e10f, 0, 0},
        {0, 1, 0}, // the empty slot
        {0, 2, 0}, // a string cell
        {0, 3, 0}, {0, -1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Evaluate(*Entry(c.row, c.column)), c.value) << c.row << ", " << c.column;
    }
    EXPECT_EQ(Entry(0, 0)->Evaluate(), 0.0f) << "outside a running event no table is found";
}

TEST_F(gcTableValueTest, ATableEntryAssignsOnlyACellThatExists)
{
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    // Row 1.5 becomes row 1, and the byte column keeps the low eight bits of 300: 300 - 256 = 44.
    Entry(1.5f, 0)->Set(300.7f);
    EXPECT_EQ(Cells(), (std::vector<float> {40, 44, 20, 30}));
    // One past the last row, a negative row, the empty slot and one past the last column: each
    // assignment must leave the cells as they are.
    for (const auto& [row, column] : {std::pair {4.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 3.0f}}) {
        Entry(row, column)->Set(1.0f);
    }
    Entry(0, 2)->Set(99.0f);
    EXPECT_EQ(Cells(), (std::vector<float> {40, 44, 20, 30}));
    char16_t text[8] = u"";
    m_table->GetColumn(2)->Get(0, text, 8);
    EXPECT_EQ(std::u16string(text), u"12") << "a string cell ignores numbers";
}

TEST_F(gcTableValueTest, TableInfoGivesTheRowsAndTheLastQuerysResult)
{
    cBaseArrayT<gcValue> columns(nullptr);
    cBaseArrayT<gcValue> directions(nullptr);
    // Sorts by column 0 with direction 1, which gives rising values: 10, 20, 30, 40 are rows 1, 2,
    // 3, 0. The three empty events leave all four rows in the result.
    columns.Add(tConstant::Make(&m_pool, 0.0f));
    directions.Add(tConstant::Make(&m_pool, 1.0f));
    gcEvent none(nullptr);
    m_table->Query(columns, directions, none, none, none);

    // A query result is a row number, not a cell: position 1.9 becomes 1 and gives row 2.
    // Positions 4 and -1 lie outside the result, and 7 is no listed kind.
    const struct {
        gcValTableInfo::gcVal what;
        float index, value;
    } cases[] = {
        {gcValTableInfo::kTotalRows, 0, 4},   {gcValTableInfo::kQueryRows, 0, 4},
        {gcValTableInfo::kQueryResult, 0, 1}, {gcValTableInfo::kQueryResult, 1.9f, 2},
        {gcValTableInfo::kQueryResult, 2, 3}, {gcValTableInfo::kQueryResult, 4, 0},
        {gcValTableInfo::kQueryResult, -1, 0}, {gcValTableInfo::gcVal(7), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Evaluate(*Info(c.what, c.index)), c.value) << c.what << " " << c.index;
    }
    EXPECT_EQ(Info(gcValTableInfo::kTotalRows, 0)->Evaluate(), 0.0f) << "outside a running event";

    // Fewer rows than the last query kept: a position past the rows reads nothing.
    m_table->SetNumRows(2);
    EXPECT_EQ(Evaluate(*Info(gcValTableInfo::kQueryRows, 0)), 4.0f);
    // Position 1 gave row 2 before the shrink and gives row 1 now, so a result read earlier does
    // not hold after SetNumRows().
    EXPECT_EQ(Evaluate(*Info(gcValTableInfo::kQueryResult, 1)), 1.0f);
    EXPECT_EQ(Evaluate(*Info(gcValTableInfo::kQueryResult, 2)), 0.0f);
}

TEST_F(gcTableValueTest, TheTextsNameTheTableAndWhatIsRead)
{
    gcValTableEntry& entry = *Make<gcValTableEntry>();
    // Unset row and column expressions print as a bare 0, while constants print with three
    // decimals.
    EXPECT_EQ(TextOf(entry), "<Initiator>[0, 0]");
    EXPECT_EQ(TextOf(*Entry(1, 2)), "<Initiator>[1.000, 2.000]");
    gcValTableInfo& info = *Make<gcValTableInfo>();
    EXPECT_EQ(info.GetValue(), gcValTableInfo::kQueryResult);
    EXPECT_EQ(TextOf(info), "<Initiator>.QueryResult[ 0 ]");
    EXPECT_EQ(TextOf(*Info(gcValTableInfo::kQueryResult, 3)), "<Initiator>.QueryResult[ 3.000 ]");
    EXPECT_EQ(TextOf(*Info(gcValTableInfo::kTotalRows, 3)), "<Initiator>.TotalRows");
    EXPECT_EQ(TextOf(*Info(gcValTableInfo::gcVal(9), 3)), "<Initiator>.???");

    const cPropertyDesc* const index = info.GetProperties()->FindProperty("Index");
    ASSERT_NE(index, nullptr);
    EXPECT_TRUE(index->IsApplicable(info));
    info.SetValue(gcValTableInfo::kQueryRows);
    EXPECT_FALSE(index->IsApplicable(info)) << "shown only for a query result";
}

// Version 1 blocks hold the table as a bare handle: it is read as a reference to that table.
TEST_F(gcTableValueTest, Version1BlocksHoldTheTableAsABareHandle)
{
    const std::string path = m_folder.Path("old.dat");
    gcValTableEntry& entry = *Entry(2, 0);
    gcValTableInfo& info = *Info(gcValTableInfo::kTotalRows, 0);
    // The writers lay the fields out by hand: the base class part first, through a qualified call
    // that bypasses the override, then the bare handle and the remaining fields.
    const struct {
        gcValue* value;
        std::function<void(cFile&, cWriteBlock&)> fields;
        const char* text;
    } cases[] = {
        {&entry,
         [&](cFile& file, cWriteBlock& block) {
             entry.gcLValue::Write(file);
             cHandle(m_table).Write(block);
             entry.GetRow().Write(block);
             entry.GetColumn().Write(block);
         },
         "Scores[2.000, 0.000]"},
        {&info,
         [&](cFile& file, cWriteBlock& block) {
             info.gcValue::Write(file);
             cHandle(m_table).Write(block);
             // The object holds kTotalRows when this is written, so the expected text QueryRows
             // can only come from the block.
             block.Write(int(gcValTableInfo::kQueryRows));
             info.GetIndex().Write(block);
         },
         "Scores.QueryRows"},
    };
    for (const auto& c : cases) {
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, 1);
            c.fields(file, block);
        });
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        ASSERT_TRUE(c.value->Read(file, &m_pool)) << c.text;
        EXPECT_EQ(TextOf(*c.value), c.text);
        // With no initiator left, 20 (row 2, column 0) and 4 must come through the stored handle.
        SetParticipants({nullptr});
        EXPECT_EQ(Evaluate(*c.value), c.value == &entry ? 20.0f : 4.0f) << "the table itself, not the initiator";
    }
}

} // namespace
