// Object Load: the templates a table's cells queue into the running map's batch, the lookups
// that queue nothing, the listing and the blocks of every version read.

#include "../map/RegionTestSupport.h"

#include "gcKernel/action/gcDoObjectLoad.h"
#include "gcKernel/script/data/gcTableColumnCells.h"
#include "gcKernel/script/data/gcTableColumnFloat.h"
#include "gcKernel/script/data/gcTableColumnGUID.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/value/gcValNumber.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ObjectLoad = gcDoObjectLoad;

// A table "Templates" of two rows: column 0 a GUID per row, column 1 numbers.
class gcDoObjectLoadTest : public RegionTest {
protected:
    // Registers the table with the manager and fills it. Columns are set before the number of
    // rows, and the rows exist before any cell is written. Column 0 then holds the GUIDs numbered
    // 10 and 11, and column 1 holds 5.0 in both rows, which can never name a template.
    gcDoObjectLoadTest()
    {
        m_table = gcTableTemplate::New(&m_pool, nullptr);
        m_table->SetName("Templates");
        m_table->SetGUID(cGUID(0x7AB1, 1));
        EXPECT_TRUE(cManager::Add(m_table));
        m_table->Reset(&m_pool, false);
        m_table->GetColumns().SetSize(2);
        m_table->GetColumns().Set(0, gcTableColumnGUID::New(&m_pool, nullptr));
        m_table->GetColumns().Set(1, gcTableColumnFloat::New(&m_pool, nullptr));
        m_table->SetNumRows(2);
        for (int row = 0; row < 2; ++row) {
            char text[cGUID::kTextLength + 1];
            cGUID(0xE7, 10 + row).GetText(text);
            // The GUID's text is produced as plain characters but the cell takes UTF-16, so each
            // character is widened. The range ends before the terminator, which the string adds
            // itself.
            const std::u16string wide(text, text + std::char_traits<char>::length(text));
            m_table->GetColumn(0)->Set(row, wide.c_str(), false);
            m_table->GetColumn(1)->Set(row, 5.0f);
        }
    }
    // The action goes first because it holds a handle to the table. Both came from m_pool, which
    // is destroyed after this body.
    ~gcDoObjectLoadTest() override
    {
        delete m_load;
        delete m_table;
    }

    // Builds the action anew on each call and deletes the one before, so an earlier reference is
    // no longer valid. The operation is left at its default, which is loading from the table.
    ObjectLoad& FromTable(float row, float column, float group)
    {
        delete m_load;
        m_load = ObjectLoad::New(&m_pool, nullptr);
        m_load->SetTableTemplate(cHandleT<gcTableTemplate>(m_table));
        m_load->GetTableRow() = gcValNumber::Make(&m_pool, row);
        m_load->GetTableColumn() = gcValNumber::Make(&m_pool, column);
        m_load->GetGroup() = gcValNumber::Make(&m_pool, group);
        return *m_load;
    }

    static std::string Text(const gcExpression& expression)
    {
        char buffer[256] = {};
        gcText text(buffer);
        expression.GetText(text);
        return buffer;
    }

    cDynamicMemPool m_pool {"Object Load", 256 * 1024, 0};
    gcTableTemplate* m_table = nullptr;
    ObjectLoad* m_load = nullptr;
};

// Success is seen in the map's count and not in the answer, which is 1 for a failed lookup too.
TEST_F(gcDoObjectLoadTest, QueuesTheTemplateOfAGUIDCellAndNothingForAFailingLookup)
{
    // The count is static and need not be zero at the start, so the test compares with this
    // starting value.
    const int queued = gcMap::GetNumObjectsToLoad();
    // Each failing row has one wrong operand and valid ones beside it, so the reason is certain.
    // With two rows and two columns, 2 is the first index outside the table.
    struct tCase {
        float row, column, group;
        bool queues;
        const char* why;
    } const cases[] = {
        {1.0f, 0.0f, 1.0f, true, "row 1's GUID into group 1"},
        {2.0f, 0.0f, 0.0f, false, "a row equal to the row count"},
        {-1.0f, 0.0f, 0.0f, false, "a negative row"},
        {0.0f, 1.0f, 0.0f, false, "a number column gives no GUID"},
        {0.0f, 2.0f, 0.0f, false, "a column past the table"},
        {0.0f, 0.0f, 2.0f, false, "group 2, which the map ignores"},
    };
    // The queue is not emptied between cases, so the expected count grows by one after the first
    // row and must then stay there.
    int expected = queued;
    for (const tCase& c : cases) {
        EXPECT_EQ(FromTable(c.row, c.column, c.group).Evaluate(), 1.0f) << c.why;
        expected += c.queues ? 1 : 0;
        EXPECT_EQ(gcMap::GetNumObjectsToLoad(), expected) << c.why;
    }
    EXPECT_TRUE(m_log.Contains("set to load into group [1]."));
    // The action left over from the last case is used again, now without a table. It must not look
    // up a cell and still answers 1.
    m_load->SetTableTemplate({});
    EXPECT_EQ(m_load->Evaluate(), 1.0f) << "no table: nothing, and still 1";
}

TEST_F(gcDoObjectLoadTest, ListsEachOperationsOperands)
{
    ObjectLoad& load = FromTable(1.0f, 0.0f, 1.0f);
    EXPECT_EQ(Text(load), "ObjectLoadFromTable( 1.000, Templates[1.000, 0.000] )");
    // The row, column and table are still set, but deleting needs only the group, so that alone is
    // listed.
    load.SetOp(ObjectLoad::kDeleteLoaded);
    EXPECT_EQ(Text(load), "ObjectDeleteLoaded( 1.000 )");
    // An entity to notify is set on purpose: the listings of begin and end must stay empty in
    // spite of it.
    load.GetEntityNotify().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kInitiator));
    for (const ObjectLoad::gcOp op : {ObjectLoad::kLoadBegin, ObjectLoad::kLoadEnd}) {
        load.SetOp(op);
        EXPECT_EQ(Text(load), std::string("Object") + (op == ObjectLoad::kLoadBegin ? "LoadBegin" : "LoadEnd") + "( )");
    }
}

TEST_F(gcDoObjectLoadTest, OlderBlocksReadWithTheirDefaults)
{
    ObjectLoad& load = FromTable(1.0f, 0.0f, 1.0f);
    // A rule that differs from the default is needed here, otherwise reading version 3 could not
    // be told from leaving the entity at its default.
    load.GetEntityNotify().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2));
    // Builds a writer for the given version, each version adding one part at the end: the group
    // from 2, the entity from 3. The table is stored as an empty handle.
    const auto writeByHand = [&load](unsigned int version) {
        return [&load, version](cFile& file) {
            cWriteBlock block(file, version);
            load.gcAction::Write(file);
            block.Write(int32_t {ObjectLoad::kDeleteLoaded});
            cHandle().Write(block);
            load.GetTableRow().Write(block);
            load.GetTableColumn().Write(block);
            if (version >= 2) {
                load.GetGroup().Write(block);
            }
            // The entity is written to the file, not through the block object as the values before
            // it are.
            if (version >= 3) {
                load.GetEntityNotify().Write(file);
            }
        };
    };
    for (const unsigned int version : {1u, 2u, 3u}) {
        ObjectLoad* const read = ObjectLoad::New(&m_pool, nullptr);
        ASSERT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("load.dat"), writeByHand(version),
            [&](cFile& file) { return read->Read(file, &m_pool); }))
            << version;
        EXPECT_EQ(read->GetOp(), ObjectLoad::kDeleteLoaded);
        // Version 1 has no group, so the expression stays empty instead of becoming a number.
        EXPECT_EQ(read->GetGroup().Get() != nullptr, version >= 2) << version;
        EXPECT_EQ(read->GetEntityNotify().GetHelper() == gcDesiredEntityHelper(), version < 3) << version;
        delete read;
    }
    // Version 4 is written with the same parts as version 3, so the refusal comes from the number
    // and not from the content.
    ObjectLoad* const read = ObjectLoad::New(&m_pool, nullptr);
    EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("new.dat"), writeByHand(4),
        [&](cFile& file) { return read->Read(file, &m_pool); }));
    delete read;
}

} // namespace
