// Table Query: the query it runs on the table found (its keys, their truncated directions
// and its filter), nothing without a table, its listing, the key lists sized together, an
// old block's explicit table and empty comparison, and the refusal of stored key lists of
// other lengths or too long.

#include "ScriptDataTestSupport.h"

#include "gcKernel/action/gcDoReturn.h"
#include "gcKernel/action/gcDoTableQuery.h"
#include "gcKernel/script/data/gcTableColumnFloat.h"
#include "gcKernel/value/gcValEventVar.h"

#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Holds a table of one column with the scores 20, 40, 10, 30 in rows 0 to 3. Ascending order is
// therefore rows 2, 0, 3, 1 and descending order is 1, 3, 0, 2, which the expectations below rely
// on. The table is the first participant, where a new action looks for it.
class gcDoTableQueryTest : public ScriptDataTest {
protected:
    gcDoTableQueryTest()
    {
        gcEnumeration* const names = MakeLive<gcEnumeration>("Columns");
        gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, names);
        entry->SetName("Score");
        gcEnumEntryRef ref;
        names->AddNew(entry, &ref);
        m_table = MakeLive<gcTableTemplate>("Scores");
        m_table->SetColumnNames(cHandleT<gcEnumeration>(names));
        m_table->Reset(&m_pool, false);
        m_table->GetColumns().Set(0, gcTableColumnFloat::New(&m_pool, nullptr));
        m_table->SetNumRows(4);
        // The scores are neither ascending nor descending, so a sorted result cannot be mistaken
        // for the stored order.
        const float scores[] = {20.0f, 40.0f, 10.0f, 30.0f};
        for (int row = 0; row < 4; ++row) {
            m_table->GetColumn(0)->Set(row, scores[row]);
        }
        // Reset after filling puts all four rows into the query result, which a run without a
        // table leaves as it is.
        m_table->Reset(&m_pool, false);
        SetParticipants({m_table});
        m_query = Own(gcDoTableQuery::New(&m_pool, nullptr));
    }

    // The rows of the query's result after a run of the action.
    std::vector<int> Run()
    {
        {
            // The inner scope closes the event frame before the rows are collected, as the result
            // stays in the table and needs no frame.
            const gcEvent::gcStack frame(nullptr, m_params, m_data);
            EXPECT_EQ(m_query->Evaluate(), 1.0f);
        }
        std::vector<int> rows;
        for (int i = 0; i < m_table->GetQueryRowCount(); ++i) {
            rows.push_back(m_table->GetQueryResult(i));
        }
        return rows;
    }

    void SetKey(float column, float direction)
    {
        // Setting the count to 1 also drops a second key left by an earlier step.
        m_query->SetSortKeyCount(1);
        m_query->SetSortColumn(0, tConstant::Make(&m_pool, column));
        m_query->SetSortDirection(0, tConstant::Make(&m_pool, direction));
    }

    gcTableTemplate* m_table = nullptr;
    gcDoTableQuery* m_query = nullptr;
};

TEST_F(gcDoTableQueryTest, RunsTheQueryOnTheTableFound)
{
    EXPECT_EQ(Run(), (std::vector<int> {0, 1, 2, 3})) << "no events and no keys: every row in order";
    // Column and direction are truncated toward zero: column 0.9 means column 0, direction -1.5
    // means -1, and 0.7 becomes 0, which is no direction and so gives no key. An empty rows list
    // marks a case whose order is not fixed.
    const struct {
        float column;
        float direction;
        std::vector<int> rows;
    } cases[] = {
        {0.0f, 1.0f, {2, 0, 3, 1}},
        {0.0f, -1.5f, {1, 3, 0, 2}},
        {0.9f, -1.0f, {1, 3, 0, 2}},
        {0.0f, 0.7f, {}}, // no key: every row, in no set order
        {1.0f, 1.0f, {}}, // no such column: no key
    };
    for (const auto& c : cases) {
        SetKey(c.column, c.direction);
        std::vector<int> rows = Run();
        // Without a key the order is open, so the rows are sorted here and the check is that each
        // of the four appears once.
        if (c.rows.empty()) {
            std::sort(rows.begin(), rows.end());
        }
        const std::vector<int> expected = c.rows.empty() ? std::vector<int> {0, 1, 2, 3} : c.rows;
        EXPECT_EQ(rows, expected) << c.column << " " << c.direction;
    }

    // An entry without its direction gives no key; the keys before it still sort.
    SetKey(0.0f, -1.0f);
    // Growing the lists keeps the first key. The second gets a column but its direction stays
    // empty, so the descending order of the first key alone is expected.
    m_query->SetSortKeyCount(2);
    m_query->SetSortColumn(1, tConstant::Make(&m_pool, 0.0f));
    EXPECT_EQ(Run(), (std::vector<int> {1, 3, 0, 2}));

    // The filter returns <Param1>, the row: row 0 is dropped before the sort.
    gcDoReturn* const keep = gcDoReturn::New(&m_pool, nullptr);
    gcValEventVar* const row = gcValEventVar::New(&m_pool, nullptr);
    row->Select(gcValEventVar::kEventParameter, 0);
    keep->SetChild(0, row);
    m_query->GetPreSortFilter().GetExpressions().AddExpression(keep);
    SetKey(0.0f, 1.0f);
    // Rows 1 to 3 return their own nonzero number and stay. Their scores 40, 10, 30 sort ascending
    // to rows 2, 3, 1.
    EXPECT_EQ(Run(), (std::vector<int> {2, 3, 1}));

    m_params.SetParticipant(0, nullptr);
    // The last query left three rows. The reset brings back four, so a query that still ran with
    // the filter would show as three.
    m_table->Reset(&m_pool, false);
    EXPECT_EQ(Run().size(), 4u) << "no table: nothing runs";
}

TEST_F(gcDoTableQueryTest, ListsTheTableAndEachKey)
{
    EXPECT_EQ(TextOf(*m_query), "TableQuery( <Initiator> )");
    m_query->SetSortKeyCount(2);
    m_query->SetSortColumn(0, tConstant::Make(&m_pool, 1.0f));
    const std::string text = TextOf(*m_query);
    // A result of 0 from rfind with start 0 means that the text begins with this prefix. The text
    // of the constant column that follows is left unchecked.
    EXPECT_EQ(text.rfind("TableQuery( <Initiator>, Sort=", 0), 0u) << text;
    EXPECT_NE(text.find("(<none>), <none>(<none>) )"), std::string::npos) << text;
}

TEST_F(gcDoTableQueryTest, TheKeyListsAreSizedTogether)
{
    // The sizes grow the lists, empty them and go past the limit, where 150 is cut to kMaxSortKeys
    // rather than refused.
    for (const int count : {3, 0, 150}) {
        m_query->SetSortKeyCount(count);
        const int expected = count > gcDoTableQuery::kMaxSortKeys ? gcDoTableQuery::kMaxSortKeys : count;
        EXPECT_EQ(m_query->GetSortKeyCount(), expected);
        // The directions are counted through their property, so a list that was resized alone
        // would show up.
        EXPECT_EQ(m_query->GetProperties()->FindProperty("Sort Directions")->GetCount(*m_query), expected);
    }
}

// A block written by hand: the action block, then the table as a bare handle (versions 1
// and 2) or as its reference, key lists of the given lengths and the events the version holds.
Bytes WriteQueryBlock(const std::string& path, const gcDoTableQuery& query, gcDoTableQuery& lists, unsigned int version,
                      int columns, int directions, const gcTableTemplate* table)
{
    return WriteDataFile(path, [&](cFile& file) {
        cWriteBlock block(file, version);
        // The qualified call writes the base class part only. A plain Write would go to the
        // query's own version and put its whole current block here.
        query.gcAction::Write(file);
        if (version < gcDoTableQuery::kReferenceSince) {
            cHandleT<gcTableTemplate>(table).Write(block);
        } else {
            lists.GetTable().Write(file);
        }
        // Columns come first and directions second. Only the lengths matter, so no entry is filled
        // in.
        for (const int count : {columns, directions}) {
            cBaseArrayT<gcExpression> list(&lists);
            list.SetSize(count);
            list.Write(block);
        }
        lists.GetPreSortFilter().Write(file);
        lists.GetPostSortFilter().Write(file);
        // A block older than this ends with the post-sort filter.
        if (version >= gcDoTableQuery::kSortCompareSince) {
            lists.GetSortCompare().Write(file);
        }
    });
}

bool ReadQuery(const std::string& path, gcDoTableQuery& into)
{
    cFile file;
    EXPECT_TRUE(file.Open(path.c_str()));
    // What is read is allocated from the pool that holds the query itself, so both share one
    // lifetime.
    return into.Read(file, cMemPool::GetPoolFromPtr(&into));
}

TEST_F(gcDoTableQueryTest, AnOldBlockNamesItsTableExplicitlyAndHasNoComparison)
{
    const std::string path = m_folder.Path("old.dat");
    for (const unsigned int version : {1u, 2u}) {
        // A fresh action for each version keeps the fields of the previous read out of the checks.
        gcDoTableQuery* const read = Own(gcDoTableQuery::New(&m_pool, nullptr));
        WriteQueryBlock(path, *m_query, *m_query, version, 1, 1, m_table);
        ASSERT_TRUE(ReadQuery(path, *read)) << version;
        EXPECT_EQ(read->GetSortKeyCount(), 1);
        EXPECT_TRUE(read->GetSortCompare().IsEmpty());
        // With the first participant cleared, looking up the initiator would find nothing. Getting
        // the table anyway shows that it comes from the stored handle.
        m_params.SetParticipant(0, nullptr);
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        EXPECT_EQ(read->GetTable().Get(false), m_table) << "the explicit rule, version " << version;
    }
}

TEST_F(gcDoTableQueryTest, StoredKeyListsOfOtherLengthsOrTooLongAreRefused)
{
    const std::string path = m_folder.Path("lists.dat");
    // Lists of 2 and 1 or of 0 and 3 entries cannot be paired into keys. Two lists of 100 are just
    // within the limit, and two of 101 match each other but are too long. Unlike SetSortKeyCount,
    // reading does not cut a list to the limit.
    const struct {
        int columns;
        int directions;
        bool read;
    } cases[] = {{2, 2, true}, {2, 1, false}, {0, 3, false}, {100, 100, true}, {101, 101, false}};
    for (const auto& c : cases) {
        gcDoTableQuery* const read = Own(gcDoTableQuery::New(&m_pool, nullptr));
        WriteQueryBlock(path, *m_query, *m_query, gcDoTableQuery::kVersion, c.columns, c.directions, m_table);
        const LogCapture log;
        EXPECT_EQ(ReadQuery(path, *read), c.read) << c.columns << " " << c.directions;
        EXPECT_EQ(read->GetSortKeyCount(), c.read ? c.columns : 0) << "a refused read keeps no keys";
    }
}

} // namespace
