/*
 * Checks how a table template stores, streams, names, resets and queries its rows, comparing exact
 * row orders with ones worked out by hand. The fixture builds small tables of byte columns named
 * by an enumeration, and wraps C++ lambdas as script events so that a test can decide what a
 * filter or a sort comparison returns. A test typically makes a table, runs a query with lists of
 * column and direction values, then reads back the row order. The order of rows that compare equal
 * is part of what is checked, so several expectations depend on the sort's exact steps. Events run
 * on shared static state, which the fixture puts back after each test.
 */
#include "ScriptDataTestSupport.h"
#include "ScriptSamples.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cWriteBlock.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace {

// A value of the tests that returns from its event what rule makes of the run's four
// parameters and its participants.
class tRowRule : public cReflected<tRowRule, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tRowRule", .friendlyName = "Row Rule", .id = 747};
    static constexpr unsigned int kVersion = 1;
    using tRule = std::function<float(const float* params, const gcEventParams& participants)>;

    explicit tRowRule(cBase* owner) : cReflected(owner) {}

    // The result reaches the event through the current stack data: storing it there and setting
    // the return flag makes it the event's own return value. Both the data and the participants
    // come from the frame on top of the event stack, so this must run inside an event.
    float Evaluate() const override
    {
        gcEventStackData& data = *gcEvent::GetCurStackData();
        data.result = rule(data.params, *gcEvent::GetCurParams());
        data.flags |= gcEventStackData::kFlag_Return;
        return data.result;
    }
    void GetText(gcText& out) const override { out.Append("rule"); }

    // Called without a check, and an empty std::function throws when called, so it must be set
    // before the event runs. Event() does this before it adds the value to the event.
    tRule rule;
};

class gcTableTemplateTest : public ScriptDataTest {
protected:
    // Deletes in the reverse of the order in which objects were handed to Own, so later objects go
    // before the ones they may have been built on. The lists in m_lists go afterwards, with the
    // members.
    ~gcTableTemplateTest() override
    {
        for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it) {
            delete *it;
        }
        // A test that switches events off may leave early on a failed assertion, so the switch is
        // set back here for the tests that follow.
        gcEvent::s_nEnableEvents = 1;
    }
    // Hands the object to the fixture and returns the same pointer, so the call can wrap a New in
    // place. An object must be passed once at most, or it would be deleted twice.
    template <class T>
    T* Own(T* object)
    {
        m_owned.push_back(object);
        return object;
    }

    // Makes a live enumeration whose entries keep the order of the list, so entry i names column i
    // of a table that uses it. The reference AddNew fills in is not needed here.
    gcEnumeration* MakeNames(const char* name, std::initializer_list<const char*> entries)
    {
        gcEnumeration* const names = MakeLive<gcEnumeration>(name);
        for (const char* entry : entries) {
            gcEnumerationEntry* const made = gcEnumerationEntry::New(&m_pool, names);
            made->SetName(entry);
            gcEnumEntryRef ref;
            names->AddNew(made, &ref);
        }
        return names;
    }

    // A table of rows rows whose columns are byte columns holding cells[column][row] (an
    // empty list leaves the slot empty), named by an enumeration of as many entries; filed
    // in the object table when live.
    gcTableTemplate* MakeTable(std::vector<std::vector<int>> cells, int rows, bool live = true)
    {
        gcTableTemplate* const table = live ? MakeLive<gcTableTemplate>("Scores") : Own(gcTableTemplate::New(&m_pool, nullptr));
        // The names are live even when the table is not, because the table refers to them by
        // handle.
        gcEnumeration* const names = MakeLive<gcEnumeration>("Columns");
        for (size_t i = 0; i < cells.size(); ++i) {
            gcEnumerationEntry* const made = gcEnumerationEntry::New(&m_pool, names);
            made->SetName(("Col" + std::to_string(i)).c_str());
            gcEnumEntryRef ref;
            names->AddNew(made, &ref);
        }
        table->SetColumnNames(cHandleT<gcEnumeration>(names));
        // This first reset gives the table one column slot for each name, which the Set calls
        // below need in order to have a slot to fill.
        table->Reset(&m_pool, false);
        for (size_t c = 0; c < cells.size(); ++c) {
            if (!cells[c].empty()) {
                table->GetColumns().Set(int(c), gcTableColumnByte::New(&m_pool, nullptr));
            }
        }
        // The columns must be in place before the row count is set, so that they have room for the
        // cells written next.
        table->SetNumRows(rows);
        for (size_t c = 0; c < cells.size(); ++c) {
            for (size_t r = 0; r < cells[c].size(); ++r) {
                table->GetColumn(int(c))->Set(int(r), float(cells[c][r]));
            }
        }
        // The second reset makes the query cover the rows just set, so a new table reports its
        // whole row count before any query has run.
        table->Reset(&m_pool, false);
        return table;
    }

    // Builds an event whose single expression is the rule, so what the rule returns is what the
    // event returns. The lambda may capture locals of the test by reference, as long as the event
    // runs while they exist.
    gcEvent* Event(tRowRule::tRule rule)
    {
        gcEvent* const event = Own(gcEvent::New(&m_pool, nullptr));
        tRowRule* const value = tRowRule::New(&m_pool, event);
        value->rule = std::move(rule);
        event->GetExpressions().AddExpression(value);
        return event;
    }
    // An event without expressions, which a query takes as no filter or no comparison of its own.
    gcEvent* NoEvent() { return Own(gcEvent::New(&m_pool, nullptr)); }

    // A list of constant values; NaN leaves an empty entry.
    cBaseArrayT<gcValue>* Values(std::initializer_list<float> values)
    {
        cBaseArrayT<gcValue>* const list = new cBaseArrayT<gcValue>(nullptr);
        m_lists.emplace_back(list);
        for (const float v : values) {
            // NaN is the one value that is not equal to itself, so v == v picks it out without a
            // further flag.
            list->Add(v == v ? static_cast<cBase*>(tConstant::Make(&m_pool, v)) : nullptr);
        }
        return list;
    }

    // The table takes its three events by reference, so each one left out is replaced by a new
    // empty event. The order is filter before the sort, filter after it, then comparison.
    void Query(gcTableTemplate& table, const cBaseArray& columns, const cBaseArray& directions,
               gcEvent* pre = nullptr, gcEvent* post = nullptr, gcEvent* compare = nullptr)
    {
        table.Query(columns, directions, pre != nullptr ? *pre : *NoEvent(), post != nullptr ? *post : *NoEvent(),
                    compare != nullptr ? *compare : *NoEvent());
    }

    // Reads just the rows the last query counted. Entries of the row order beyond that count may
    // still hold leftovers and are not returned.
    static std::vector<int> Result(const gcTableTemplate& table)
    {
        std::vector<int> rows;
        for (int i = 0; i < table.GetQueryRowCount(); ++i) {
            rows.push_back(table.GetQueryResult(i));
        }
        return rows;
    }
    static std::vector<int> Identity(int count)
    {
        std::vector<int> rows(static_cast<size_t>(count));
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }

    // Turns the cells into one text, so that two tables can be compared at once. An empty slot
    // adds its own mark, so a missing column differs from a present one.
    static std::string CellsOf(const gcTableTemplate& table)
    {
        std::string out;
        for (int c = 0; c < table.GetNumColumns(); ++c) {
            out += table.GetColumn(c) != nullptr ? SampleText(*table.GetColumn(c)) : "<empty>";
            out += "\n";
        }
        return out;
    }

    // Objects to delete at the end of the test, in the order they were made.
    std::vector<cBase*> m_owned;
    // The value lists are kept apart from m_owned, and unique pointers keep their addresses valid
    // while the vector grows.
    std::vector<std::unique_ptr<cBaseArrayT<gcValue>>> m_lists;
};

// An entry is added to the names after the table was built, so the table has three slots when
// written while the enumeration has four entries. The read follows the enumeration and ends with a
// fourth, empty column.
TEST_F(gcTableTemplateTest, AReadTableHasAColumnForEachEntryOfItsColumnNames)
{
    gcTableTemplate& table = *MakeTable({{1, 2}, {}, {3, 4}}, 2);
    table.GetColumns().Set(1, MakeColumn<gcTableColumnStringBuffer>(&m_pool, {u"Axe", u"Hose"}));
    gcEnumeration* const names = table.GetColumnNames();
    gcEnumerationEntry* const more = gcEnumerationEntry::New(&m_pool, names);
    gcEnumEntryRef ref;
    names->AddNew(more, &ref);

    gcTableTemplate& read = *Own(gcTableTemplate::New(&m_pool, nullptr));
    ASSERT_TRUE(RoundTrip(table, read));
    EXPECT_EQ(read.GetColumnNames(), cHandle(names));
    ASSERT_EQ(read.GetNumColumns(), 4);
    EXPECT_EQ(read.GetColumn(3), nullptr);
    EXPECT_EQ(CellsOf(read), CellsOf(table) + "<empty>\n");
    EXPECT_EQ(read.GetNumRows(), 2);
    EXPECT_EQ(read.GetQueryRowCount(), 2);

    // The names decide the number of columns but not of rows: the same object read again without
    // names loses its columns and keeps its two rows.
    table.SetColumnNames(cHandleT<gcEnumeration>());
    ASSERT_TRUE(RoundTrip(table, read));
    EXPECT_EQ(read.GetNumColumns(), 0) << "no column names, no columns";
    EXPECT_EQ(read.GetNumRows(), 2);
}

// Ascending order of 30, 10, 20 is rows 1, 2, 0, and the filter after the sort then drops row 1.
// The rows that stay move to the front, so the stored order becomes 2, 0, 0, where the last 0 is
// left over from the sorted order.
TEST_F(gcTableTemplateTest, TheRowOrderIsStoredAsTheLastQueryLeftIt)
{
    gcTableTemplate& table = *MakeTable({{30, 10, 20}}, 3);
    Query(table, *Values({0}), *Values({1}), nullptr, Event([](const float* p, const gcEventParams&) {
        return p[0] != 1.0f ? 1.0f : 0.0f;
    }));
    ASSERT_EQ(Result(table), (std::vector<int> {2, 0})) << "sorted 1, 2, 0; row 1 filtered out";
    gcTableTemplate& read = *Own(gcTableTemplate::New(&m_pool, nullptr));
    ASSERT_TRUE(RoundTrip(table, read));
    EXPECT_EQ(read.GetQueryRowCount(), 3) << "a read table's query covers every row";
    EXPECT_EQ(Result(read), (std::vector<int> {2, 0, 0})) << "the whole row order, as stored";

    // Assignment differs from a read here: it carries over the query's row count too, so the copy
    // still shows two rows.
    gcTableTemplate* const copy = Own(gcTableTemplate::New(&m_pool, nullptr));
    *copy = table;
    EXPECT_EQ(Result(*copy), Result(table));
    EXPECT_EQ(CellsOf(*copy), CellsOf(table));
    copy->GetColumn(0)->Set(0, 99.0f);
    EXPECT_EQ(table.GetColumn(0)->Get(0), 30.0f) << "the copy owns its own columns";
}

// Stored forms written by hand: the row count and the row order after one byte column of
// cells cells (or a string-table column, which holds none of its own).
TEST_F(gcTableTemplateTest, ARowOrderOutsideTheRowsOrTheCellsFailsTheRead)
{
    // Each row in the order must be at least 0 and less than the length of the order, and a column
    // with cells needs enough of them. So {0, 2} fails even with three cells, since two rows allow
    // just 0 and 1, and {0, 1} fails with one cell. The entry 0x10000 has zeros in its low 16
    // bits, so it would pass as row 0 if it were narrowed before the check.
    gcEnumeration* const names = MakeNames("One", {"Only"});
    const struct {
        std::vector<int> order;
        int cells; // -1: a string-table column
        bool reads;
    } cases[] = {
        {{1, 0}, 2, true},
        {{0, 1}, -1, true},
        {{}, 0, true},
        {{0, 2}, 3, false},
        {{0, -1}, 2, false},
        {{0, 1}, 1, false},
        {{0, 0x10000}, 2, false},
    };
    const std::string path = m_folder.Path("table.tt");
    for (const auto& c : cases) {
        gcTableTemplate& written = *Own(gcTableTemplate::New(&m_pool, nullptr));
        WriteDataFile(path, [&](cFile& file) {
            // The parts must be written in the order the table reads them: the object's own data,
            // the names, the columns, the row count and then the rows.
            cWriteBlock block(file, gcTableTemplate::kVersion);
            written.cObject::Write(file);
            cHandle(names).Write(block);
            cBaseArrayT<gcTableColumn> columns(nullptr);
            if (c.cells < 0) {
                columns.Add(gcTableColumnStringTable::New(&m_pool, nullptr));
            } else {
                gcTableColumnByte* const bytes = gcTableColumnByte::New(&m_pool, nullptr);
                bytes->SetSize(c.cells);
                columns.Add(bytes);
            }
            columns.Write(block);
            block.Write(int(c.order.size()));
            for (const int row : c.order) {
                block.Write(row);
            }
        });
        // The target starts with three rows and a column, so the zeros expected after a failed
        // read show that the old content was cleared and not merely left unset.
        gcTableTemplate& read = *MakeTable({{5, 6, 7}}, 3, false);
        const LogCapture log;
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        ASSERT_EQ(read.Read(file, &m_pool), c.reads) << c.order.size() << " rows, " << c.cells << " cells";
        if (c.reads) {
            EXPECT_EQ(Result(read), c.order);
            EXPECT_EQ(read.GetNumColumns(), 1);
            continue;
        }
        EXPECT_TRUE(log.Contains("of its row order")) << c.cells;
        EXPECT_EQ(read.GetNumRows(), 0) << "nothing half-read is left";
        EXPECT_EQ(read.GetNumColumns(), 0);
        EXPECT_EQ(read.GetQueryRowCount(), 0);
        EXPECT_EQ(read.GetColumnNames().Get(), nullptr);
    }
}

// Unlike a bad row order, which empties the table, a version mismatch is refused before anything
// is replaced. The target differs from the file in cells, columns and rows, so a partial read
// would show.
TEST_F(gcTableTemplateTest, ABlockOfAnotherVersionLeavesTheTableAsItWas)
{
    const gcTableTemplate& table = *MakeTable({{1, 2}}, 2);
    const std::string path = m_folder.Path("newer.tt");
    // The file is first written in the normal way and then changed in a single byte, so the
    // refusal can come from that byte alone.
    Bytes bytes = WriteDataFile(path, [&](cFile& file) { table.Write(file); });
    bytes[16] = 2;
    WriteFileBytes(path, bytes);
    gcTableTemplate& read = *MakeTable({{7}, {8}}, 1, false);
    const std::string before = CellsOf(read);
    const LogCapture log;
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_FALSE(read.Read(file, &m_pool));
    EXPECT_EQ(CellsOf(read), before);
    EXPECT_EQ(read.GetNumRows(), 1);
}

// Without names the text is "Column" and the index, even for a negative index: -1 gives
// "Column-1". With names, the entry's own name is used.
TEST_F(gcTableTemplateTest, ColumnsAreNamedByTheirEntriesOrByNumber)
{
    gcTableTemplate& table = *Own(gcTableTemplate::New(&m_pool, nullptr));
    char name[gcTableTemplate::kColumnNameSize] = "";
    for (const auto& [index, text] : {std::pair {0, "Column0"}, {12, "Column12"}, {-1, "Column-1"}}) {
        table.GetColumnName(index, name);
        EXPECT_STREQ(name, text);
    }
    table.SetColumnNames(cHandleT<gcEnumeration>(MakeNames("Stats", {"Speed", "Power"})));
    table.Reset(&m_pool, true);
    table.GetColumnName(1, name);
    EXPECT_STREQ(name, "Power");
    char label[cPropertyListParams::kLabelSize] = "";
    // The property list labels the elements of the column array through the same names, so element
    // 0 reads "Speed" instead of a number.
    const cPropertyDesc* const columns = table.GetProperties()->FindProperty("Columns");
    ASSERT_NE(columns, nullptr);
    ASSERT_TRUE(columns->GetElementLabel(table, 0, label));
    EXPECT_STREQ(label, "Speed");
    EXPECT_NE(table.GetProperties()->FindProperty("Column Names"), nullptr);
}

// The stream holds cells and not the columns themselves, so the target must already have the same
// slots filled and the same number of rows.
TEST_F(gcTableTemplateTest, TheStreamFormRestoresCellsOnlyIntoTheSameColumns)
{
    const gcTableTemplate& from = *MakeTable({{1, 2}, {}, {3, 4}, {5, 6}}, 2);
    gcTableTemplate& same = *MakeTable({{0, 0}, {}, {0, 0}, {0, 0}}, 2);
    ASSERT_TRUE(StreamInto(from, same));
    EXPECT_EQ(CellsOf(same), CellsOf(from));

    // Columns read before a mismatch keep their new cells; these fail before any.
    const struct {
        const char* what;
        gcTableTemplate* into;
        const char* logged;
        // True where the mismatch is found before any cells are replaced: the column count is
        // compared first, and a wrong row count already fails at column 0. The other two cases
        // fail at columns 1 and 3, after column 0 has taken its new cells.
        bool unchanged;
    } refused[] = {
        {"three columns", MakeTable({{0, 0}, {}, {0, 0}}, 2), "a stream of [4] columns", true},
        {"a present column where the stream has none", MakeTable({{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 2),
         "column [1] of [Scores] is missing", false},
        {"an empty column where the stream has one", MakeTable({{0, 0}, {}, {0, 0}, {}}, 2),
         "column [3] of [Scores] is present", false},
        {"other rows", MakeTable({{0, 0, 0}, {}, {0, 0, 0}, {0, 0, 0}}, 3), "cells or rows for a column of [3]", true},
    };
    for (const auto& r : refused) {
        const std::string before = CellsOf(*r.into);
        const LogCapture log;
        EXPECT_FALSE(StreamInto(from, *r.into)) << r.what;
        EXPECT_TRUE(log.Contains(r.logged)) << r.what;
        if (r.unchanged) {
            EXPECT_EQ(CellsOf(*r.into), before) << r.what;
        }
    }
}

// The filter would reject each row, so an unchanged count shows that the query stopped before
// using it.
TEST_F(gcTableTemplateTest, AQueryOnNoRowsChangesNothing)
{
    gcTableTemplate& table = *MakeTable({{1, 2}}, 2);
    // Setting the row count leaves the query's count at 2, since a reset is what brings the two
    // together.
    table.SetNumRows(0);
    Query(table, *Values({0}), *Values({1}), Event([](const float*, const gcEventParams&) { return 0.0f; }));
    EXPECT_EQ(table.GetQueryRowCount(), 2) << "not even the query row count";
}

// The first query turns the order round to 2, 1, 0. The second has no keys and gives 0, 1, 2, so a
// query starts again from the plain row order and not from the last result.
TEST_F(gcTableTemplateTest, AQueryWithoutFilterOrSortGivesEveryRowInOrder)
{
    gcTableTemplate& table = *MakeTable({{3, 2, 1}}, 3);
    Query(table, *Values({0}), *Values({1}));
    ASSERT_EQ(Result(table), (std::vector<int> {2, 1, 0}));
    Query(table, *Values({}), *Values({}));
    EXPECT_EQ(Result(table), Identity(3));
}

// Rows that compare equal end as the sort's steps put them: a short range moves its first
// row to its end, a longer one keeps its order.
TEST_F(gcTableTemplateTest, EqualRowsEndWhereTheSortPutsThem)
{
    // The cases fix the border between the two behaviours: 8 rows still end with row 0 last, while
    // 9 keep their order. A stable sort would fail the short cases, since it would leave three
    // equal rows as 0, 1, 2. A direction of 0.7 becomes 0 and column 5 does not exist, so both
    // leave the rows equal.
    const struct {
        int rows;
        float column, direction;
        std::vector<int> order;
    } cases[] = {
        {3, 0, 1, {1, 2, 0}},
        {2, 0, -1, {1, 0}},
        {8, 0, 1, {1, 2, 3, 4, 5, 6, 7, 0}},
        {9, 0, 1, Identity(9)},
        {40, 0, 1, Identity(40)},
        {3, 0, 0.7f, {1, 2, 0}}, // no usable key
        {3, 5, 1, {1, 2, 0}},
    };
    for (const auto& c : cases) {
        gcTableTemplate& table = *MakeTable({std::vector<int>(size_t(c.rows), 4)}, c.rows);
        Query(table, *Values({c.column}), *Values({c.direction}));
        EXPECT_EQ(Result(table), c.order) << c.rows << " rows";
    }
}

// Both numbers lose their fraction toward zero: 2.9 is column 2, -0.5 is column 0, and directions
// 0.7 and -0.9 are 0, which means no key. Beyond that just the sign of a direction counts, so -3
// sorts descending like -1.
TEST_F(gcTableTemplateTest, SortKeysTakeTheirColumnAndDirectionTruncated)
{
    gcTableColumnStringTable* const noStrings = gcTableColumnStringTable::New(&m_pool, nullptr);
    const std::vector<int> ascending = {1, 3, 0, 4, 2}; // by the third column
    const std::vector<int> descending = {2, 4, 0, 3, 1};
    const std::vector<int> byFirst = {4, 3, 2, 1, 0};
    // What a query gives when its key is dropped or cannot tell the rows apart: an empty slot, a
    // string-table column, or a column outside the table, including values too large for an int.
    const std::vector<int> unsorted = {1, 2, 3, 4, 0}; // five equal rows
    const struct {
        float column, direction;
        std::vector<int> order;
    } cases[] = {
        {2.9f, 1, ascending},  {2, 2, ascending},       {2, -3, descending},   {2, 0.7f, unsorted},
        {2, -0.9f, unsorted},  {-0.5f, 1, byFirst},  {-1, 1, unsorted},     {4, 1, unsorted},
        {1, 1, unsorted},      {3, 1, unsorted},        {1e10f, 1, unsorted},  {-1e10f, -1, unsorted},
        {-0.99f, -1, Identity(5)},
    };
    for (const auto& c : cases) {
        // The cells of the third column are 30, 10, 50, 20, 40, so ascending order is rows 1, 3,
        // 0, 4, 2. The last slot starts empty and is filled below.
        gcTableTemplate& table = *MakeTable({{50, 40, 30, 20, 10}, {}, {30, 10, 50, 20, 40}, {}}, 5);
        // Each table gets its own copy, because the original is used again for the next case and
        // deleted after the loop.
        table.GetColumns().Set(3, noStrings->Copy(&m_pool, &table));
        Query(table, *Values({c.column}), *Values({c.direction}));
        EXPECT_EQ(Result(table), c.order) << c.column << " " << c.direction;
    }
    delete noStrings;
}

// Uses enough rows to go well past the short ranges of the sort, with two keys in opposite
// directions.
TEST_F(gcTableTemplateTest, ManyRowsSortByEachKeyInTurn)
{
    constexpr int kRows = 200;
    std::vector<int> first(kRows);
    std::vector<int> second(kRows);
    for (int r = 0; r < kRows; ++r) {
        // Gives 11 different values over 200 rows, so each is shared by 18 or 19 rows and the
        // second key has to settle their order.
        first[size_t(r)] = (r * 37) % 11;
        // 101 is odd, so the remainders by 256 are all different for these rows and fit a byte. No
        // two rows are equal in both keys, which leaves one correct order.
        second[size_t(r)] = (r * 101) % 256;
    }
    gcTableTemplate& table = *MakeTable({first, second}, kRows);
    Query(table, *Values({0, 1}), *Values({-1, 1}));
    const std::vector<int> result = Result(table);
    ASSERT_EQ(result.size(), size_t(kRows));
    // Sorting the result must give 0 to 199, which shows that no row was lost or repeated before
    // the order itself is checked.
    std::vector<int> sorted = result;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, Identity(kRows)) << "every row once";
    for (size_t i = 1; i < result.size(); ++i) {
        const int a = result[i - 1];
        const int b = result[i];
        // Neighbours must fall in the first column, or be equal there and not fall in the second.
        const bool inOrder = first[size_t(a)] > first[size_t(b)] ||
                             (first[size_t(a)] == first[size_t(b)] && second[size_t(a)] <= second[size_t(b)]);
        EXPECT_TRUE(inOrder) << "position " << i;
    }
}

// The comparison event gets the column's own verdict as its fourth parameter and may change it. A
// result of 0 moves on to the next key: the third rule ignores column 0, so column 1 with 2, 3, 1,
// 4 gives rows 2, 0, 1, 3. Results are truncated first, so half a verdict counts as 0 for both
// keys and the rows end as equal ones.
TEST_F(gcTableTemplateTest, TheSortCompareEventJudgesEachKey)
{
    std::vector<std::vector<float>> seen;
    const struct {
        const char* what;
        tRowRule::tRule rule;
        std::vector<int> order;
    } cases[] = {
        {"the column's verdict", [](const float* p, const gcEventParams&) { return p[3]; }, {3, 0, 2, 1}},
        {"reversed", [](const float* p, const gcEventParams&) { return -p[3]; }, {1, 2, 0, 3}},
        {"the next key", [](const float* p, const gcEventParams&) { return p[0] == 0.0f ? 0.0f : p[3]; }, {2, 0, 1, 3}},
        {"truncated", [](const float* p, const gcEventParams&) { return p[3] * 0.5f; }, {1, 2, 3, 0}},
    };
    for (const auto& c : cases) {
        gcTableTemplate& table = *MakeTable({{1, 3, 2, 0}, {2, 3, 1, 4}}, 4);
        Query(table, *Values({0, 1}), *Values({1, 1}), nullptr, nullptr,
              Event([&](const float* p, const gcEventParams& params) {
                  seen.push_back({p[0], p[1], p[2], p[3]});
                  return c.rule(p, params);
              }));
        EXPECT_EQ(Result(table), c.order) << c.what;
    }
    ASSERT_FALSE(seen.empty());
    for (const std::vector<float>& s : seen) {
        EXPECT_TRUE(s[0] == 0.0f || s[0] == 1.0f) << "Param1 is the key's column";
        EXPECT_TRUE(s[1] >= 0.0f && s[1] < 4.0f && s[2] >= 0.0f && s[2] < 4.0f) << "Param2 and Param3 are rows";
        EXPECT_TRUE(s[3] == -1.0f || s[3] == 0.0f || s[3] == 1.0f) << "Param4 is the column's verdict";
    }
}

// A filter keeps a row when its event returns anything but 0. The first filter also adds the three
// parameters it does not need, so the expected rows come out just when those are 0.
TEST_F(gcTableTemplateTest, FiltersKeepTheRowsTheirEventsAccept)
{
    gcTableTemplate& table = *MakeTable({{5, 1, 4, 2, 3, 0}}, 6);
    std::vector<float> seen;
    std::vector<float> seenAfter;
    gcEvent* const odd = Event([&](const float* p, const gcEventParams&) {
        seen.push_back(p[0]);
        return p[1] + p[2] + p[3] + float(int(p[0]) % 2);
    });
    Query(table, *Values({}), *Values({}), odd);
    EXPECT_EQ(Result(table), (std::vector<int> {1, 3, 5}));
    EXPECT_EQ(seen, (std::vector<float> {0, 1, 2, 3, 4, 5}));

    // Called after the sort, so it sees rows 3, 1, 5, whose cells 2, 1, 0 are in descending order.
    // NaN is not equal to 0, and so counts as accepting the row.
    gcEvent* const notRowThree = Event([&](const float* p, const gcEventParams&) {
        seenAfter.push_back(p[0]);
        return p[0] == 3.0f ? 0.0f : std::numeric_limits<float>::quiet_NaN();
    });
    Query(table, *Values({0}), *Values({-1}), odd, notRowThree);
    EXPECT_EQ(Result(table), (std::vector<int> {1, 5})) << "sorted 3, 1, 5 before; a NaN keeps its row";
    EXPECT_EQ(seenAfter, (std::vector<float> {3, 1, 5})) << "in sorted order";
    EXPECT_EQ(table.GetNumRows(), 6);
}

// Query events take over the participants of the frame that is current when the query starts.
// Without a frame the initiator is null and eventHandled is 1, so the test sets it to 0 to tell
// the two apart.
TEST_F(gcTableTemplateTest, QueryEventsRunWithTheCurrentFramesParticipants)
{
    gcTableTemplate& table = *MakeTable({{1, 2}}, 2);
    std::vector<cBase*> initiators;
    std::vector<int> handled;
    gcEvent* const filter = Event([&](const float*, const gcEventParams& params) {
        initiators.push_back(params.initiator);
        handled.push_back(params.eventHandled);
        return 1.0f;
    });
    Query(table, *Values({}), *Values({}), filter);
    SetParticipants({&table});
    m_params.eventHandled = 0;
    {
        // The frame is current for the length of this block, and the query must leave it on top
        // when its own frames end.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        Query(table, *Values({0}), *Values({1}), filter, filter, filter);
        EXPECT_EQ(gcEvent::GetCurStackItem(), &frame) << "the query's frames are gone";
    }
    // The first two calls are the filter over two rows without a frame. The next five are two rows
    // before the sort, one comparison for two rows and one key, and two rows after it.
    EXPECT_EQ(initiators, (std::vector<cBase*> {nullptr, nullptr, &table, &table, &table, &table, &table}));
    EXPECT_EQ(handled, (std::vector<int> {1, 1, 0, 0, 0, 0, 0}));
}

// A disabled event yields 0, which rejects a row in a filter but means equal in a comparison.
// Empty events are not treated as filters, so the first query still returns three rows.
TEST_F(gcTableTemplateTest, WithEventsDisabledFiltersDropEveryRowAndComparisonsAreEqual)
{
    gcTableTemplate& table = *MakeTable({{3, 2, 1}}, 3);
    gcEvent* const keepAll = Event([](const float*, const gcEventParams&) { return 1.0f; });
    gcEvent* const verdict = Event([](const float* p, const gcEventParams&) { return p[3]; });
    gcEvent::EnableEvents(false);
    Query(table, *Values({0}), *Values({1}), nullptr, nullptr, verdict);
    EXPECT_EQ(Result(table), (std::vector<int> {1, 2, 0})) << "as equal rows";
    Query(table, *Values({}), *Values({}), keepAll);
    EXPECT_EQ(table.GetQueryRowCount(), 0);
    Query(table, *Values({}), *Values({}), nullptr, keepAll);
    EXPECT_EQ(table.GetQueryRowCount(), 0);
    gcEvent::EnableEvents(true);
    Query(table, *Values({}), *Values({}), keepAll, keepAll);
    EXPECT_EQ(Result(table), Identity(3));
}

// Lists that break the query action's promise: of different lengths, with empty entries, or
// longer than the keys the query holds.
TEST_F(gcTableTemplateTest, SortListsAreReadOnlyWhereBothHoldAValue)
{
    // Ascending order by the first column is rows 1, 2, 0, and descending order is 0, 2, 1.
    gcTableTemplate& table = *MakeTable({{3, 1, 2}, {1, 2, 3}}, 3);
    const float none = std::numeric_limits<float>::quiet_NaN();
    Query(table, *Values({0, 1}), *Values({1}));
    EXPECT_EQ(Result(table), (std::vector<int> {1, 2, 0})) << "a column without a direction";
    // Values are paired by position, so dropping the empty first column also drops its direction,
    // and column 0 is sorted with -1.
    Query(table, *Values({none, 0}), *Values({1, -1}));
    EXPECT_EQ(Result(table), (std::vector<int> {0, 2, 1}));
    Query(table, *Values({0}), *Values({none}));
    EXPECT_EQ(Result(table), (std::vector<int> {1, 2, 0})) << "no key: equal rows";

    cBaseArrayT<gcValue>& directions = *Values({0, 1});
    // Counts how often it is read, which shows that the direction is looked at first and the
    // column is left unevaluated when it is 0.
    tCell* const column = tCell::Make(&m_pool, 1.0f);
    cBaseArrayT<gcValue>& columns = *Values({});
    columns.Add(column);
    columns.Add(tConstant::Make(&m_pool, 1.0f));
    Query(table, columns, directions);
    EXPECT_EQ(column->reads, 0) << "a direction of 0 skips its column";

    cBaseArrayT<gcValue>& manyColumns = *Values({});
    cBaseArrayT<gcValue>& manyDirections = *Values({});
    // Makes 150 pairs that alternate between the two columns, ascending for the first 100 and
    // descending for the rest, to go past the number of keys a query holds.
    for (int i = 0; i < 150; ++i) {
        manyColumns.Add(tConstant::Make(&m_pool, float(i % 2)));
        manyDirections.Add(tConstant::Make(&m_pool, i < 100 ? 1.0f : -1.0f));
    }
    Query(table, manyColumns, manyDirections);
    EXPECT_EQ(Result(table), (std::vector<int> {1, 2, 0})) << "the first 100 keys, ascending";
}

// A reset adds empty slots or removes surplus ones at the end and keeps the columns that still
// have a name, so column 1 survives the change from two names to three.
TEST_F(gcTableTemplateTest, AResetFitsTheColumnsToTheNamesAndTheQueryToTheRows)
{
    gcTableTemplate& table = *MakeTable({{1, 2, 3}, {4, 5, 6}}, 3);
    // Returns the row number, which rejects row 0 and leaves a count of 2 for the reset to bring
    // back to 3.
    Query(table, *Values({}), *Values({}), Event([](const float* p, const gcEventParams&) { return p[0]; }));
    ASSERT_EQ(table.GetQueryRowCount(), 2);
    gcEnumeration* const names = table.GetColumnNames();
    table.SetColumnNames(cHandleT<gcEnumeration>(MakeNames("Three", {"A", "B", "C"})));
    table.Reset(&m_pool, false);
    EXPECT_EQ(table.GetNumColumns(), 3);
    EXPECT_NE(table.GetColumn(1), nullptr);
    EXPECT_EQ(table.GetQueryRowCount(), 3);
    table.SetColumnNames(cHandleT<gcEnumeration>(names));
    table.Reset(&m_pool, false);
    EXPECT_EQ(table.GetNumColumns(), 2);
    table.SetColumnNames(cHandleT<gcEnumeration>());
    table.Reset(&m_pool, false);
    EXPECT_EQ(table.GetNumColumns(), 0);
    // An index outside the columns gives null, so callers need no range check of their own.
    EXPECT_EQ(table.GetColumn(0), nullptr);
}

// A visit must go through the columns as well as report them, because the string table is referred
// to by the column and not by the table. Extra visits and their order are left free; the test asks
// just that the four objects appear.
TEST_F(gcTableTemplateTest, AVisitReachesTheNamesTheColumnsAndTheirStringTables)
{
    gcTableTemplate& table = *MakeTable({{1}, {}}, 1);
    gcStringTable* const strings = MakeLive<gcStringTable>("Labels");
    gcTableColumnStringTable* const column = gcTableColumnStringTable::New(&m_pool, nullptr);
    column->SetStringTable(cHandleT<gcStringTable>(strings));
    table.GetColumns().Set(1, column);
    std::vector<cBase*> visited;
    // The callback captures nothing, and gets the vector it fills through the context pointer.
    table.VisitReferences(0, nullptr,
        [](cBase*, cBase* object, void* context) { static_cast<std::vector<cBase*>*>(context)->push_back(object); },
        &visited, 0);
    for (cBase* const expected : std::initializer_list<cBase*> {table.GetColumnNames().Get(), table.GetColumn(0),
                                                                column, strings}) {
        EXPECT_NE(std::find(visited.begin(), visited.end(), expected), visited.end()) << expected->GetType()->GetName();
    }
}

TEST_F(gcTableTemplateTest, TheGroupManagesTableTemplatesInTheirFolder)
{
    const gcTableTemplateGroup& group = *Own(gcTableTemplateGroup::New(&m_pool, nullptr));
    EXPECT_EQ(group.GetManagedType(), gcTableTemplate::Type());
    EXPECT_STREQ(group.GetDataDirectory(), "TableTemplates");
    EXPECT_STREQ(group.GetFileExtension(), "tt");
    // Compared with the type's own answer and not a fixed value, so the group has to follow the
    // type.
    EXPECT_EQ(group.IsManagedTypeExternal(), gcTableTemplate::Type()->IsExternal());
}

} // namespace
