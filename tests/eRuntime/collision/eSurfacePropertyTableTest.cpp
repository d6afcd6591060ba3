/*
 * Checks a table that holds one set of contact values for every unordered pair of its entries,
 * stored as a triangle of rows. The fixture registers a main table and a few surfaces with the
 * manager, so that handles resolve; Fill appends named entries and Reset then shapes the rows.
 * Tests look pairs up by index or through two surfaces, and grow the table. For the stored form,
 * m_table is the source and m_read the destination: either the table writes itself, or ReadBuilt
 * lays down a block by hand to get old versions and damaged counts.
 */
#include "eRuntime/collision/eSurfacePropertyTable.h"

#include "support/DataFileTestSupport.h"

#include "eRuntime/collision/eSurfaceGroups.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The default constructor is what lets the fixture hold its surfaces as a plain array member.
class tTableSurface : public eSurface {
public:
    tTableSurface() : eSurface(nullptr) {}
};

class eSurfacePropertyTableTest : public ::testing::Test {
protected:
    // TearDown has already taken m_table out of the manager by now. The body runs before any
    // member is destroyed, so m_pool, which both tables were made from, still exists here.
    ~eSurfacePropertyTableTest() override
    {
        delete &m_read;
        delete &m_table;
    }

    // The GUID is set before Add, so the table is registered under it and handles from surfaces
    // can find it.
    void SetUp() override
    {
        m_table.SetGUID(cGUID(0x696, 2));
        ASSERT_TRUE(cManager::Add(&m_table));
    }
    // Only the first m_registered surfaces were added, so only those are removed. A test that
    // registers another table has to remove that one itself.
    void TearDown() override
    {
        for (int i = 0; i < m_registered; ++i) {
            cManager::Remove(&m_surfaces[i]);
        }
        cManager::Remove(&m_table);
    }

    // Entries named after the texts, each with its id; rows in shape.
    void Fill(std::initializer_list<const char*> names, eSurfacePropertyTable& table)
    {
        // Entries are appended, so a second call on the same table grows it. The rows match the
        // new entry count only after the Reset below.
        for (const char* name : names) {
            eSurfaceProperty* const entry = eSurfaceProperty::New(&m_pool, nullptr);
            entry->SetName(name);
            table.AddNew(entry, nullptr);
        }
        table.Reset(&m_pool, false);
    }

    // A new registered surface; with a table, naming the entry of id there.
    cHandleT<eSurface> Surface(const eSurfacePropertyTable* table, uint32_t id)
    {
        // Each call takes the next of the five slots in m_surfaces, so one test can make at most
        // five surfaces. The slot number also goes into the GUID, which keeps the registered
        // surfaces distinct.
        tTableSurface& surface = m_surfaces[m_registered];
        surface.SetGUID(cGUID(0x57, uint32_t(0x700 + m_registered)));
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function has one to return.
        EXPECT_TRUE(cManager::Add(&surface));
        ++m_registered;
        if (table != nullptr) {
            surface.SetSurfaceType(
                eSurface::cSurfaceType(cHandleT<eSurfacePropertyTable>(table), cSubHandleT<eSurfaceProperty>(id)));
        }
        return cHandleT<eSurface>(&surface);
    }

    // The table's entries in their stored form, for blocks built by hand.
    void WriteEntries(cWriteBlock& block)
    {
        cBaseArray entries(nullptr);
        for (int i = 0; i < m_table.GetSize(); ++i) {
            entries.Add(m_table.GetEntry(i)->Copy(&m_pool, nullptr));
        }
        entries.Write(block);
    }

    // Reads into m_read a table block of version built by hand: the base, then fields.
    bool ReadBuilt(unsigned int version, const std::function<void(cWriteBlock&)>& fields)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("built.spt"),
            [&](cFile& file) {
                cWriteBlock block(file, version);
                // The qualified call skips the table's own Write and stores just the base part, so
                // that fields decides everything after it.
                m_table.cObject::Write(file);
                fields(block);
            },
            [&](cFile& file) { return m_read.Read(file, &m_pool); });
    }

    // The raw 32-bit id: the slot index in the low 16 bits and a tag in the high 16.
    uint32_t IdOf(int i) const { return m_table.GetEntry(i)->GetHandle().GetValue(); }

    // For n entries in shape this gives n, n-1, down to 1, because row i holds the pairs of entry
    // i with itself and with every later entry.
    std::vector<int> RowSizes(const eSurfacePropertyTable& table) const
    {
        std::vector<int> sizes;
        for (int i = 0; i < table.GetRowCount(); ++i) {
            sizes.push_back(table.GetRow(i).GetSize());
        }
        return sizes;
    }

    TemporaryDataFolder m_folder;
    // Must stay declared above the two tables: members are initialized in declaration order, and
    // both tables are made from this pool.
    cDynamicMemPool m_pool {"eSurfacePropertyTableTest", 256 * 1024, 0};
    eSurfacePropertyTable& m_table = *eSurfacePropertyTable::New(&m_pool, nullptr);
    eSurfacePropertyTable& m_read = *eSurfacePropertyTable::New(&m_pool, nullptr);
    tTableSurface m_surfaces[5];
    int m_registered = 0;
};

// A null pair ends this helper but not the test that called it. The values are compared exactly,
// since defaults are stored and never computed.
void ExpectDefaultPair(const eSurfacePropertyPair* pair)
{
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->restitution, 0.3f);
    EXPECT_EQ(pair->friction, 0.5f);
    EXPECT_EQ(pair->rollingFriction, 0.1f);
    EXPECT_EQ(pair->minContactRadius, 0.01f);
}

} // namespace

TEST_F(eSurfacePropertyTableTest, TypeRecords)
{
    struct Case {
        unsigned int id;
        const cType* type;
        const char* friendlyName;
    };
    const Case cases[] = {
        {58, eSurfaceGroup::Type(), "SurfaceGroup"},
        {60, eSurfaceSetGroup::Type(), "SurfaceSetGroup"},
        {695, eSurfaceProperty::Type(), "Surface Property"},
        {696, eSurfacePropertyTable::Type(), "Surface Property Table"},
        {697, eSurfacePropertyTableGroup::Type(), "SurfacePropertyTableGroup"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cType::GetTypeFromId(c.id), c.type) << c.id;
        EXPECT_STREQ(c.type->GetFriendlyName(), c.friendlyName) << c.id;
    }
    EXPECT_STREQ(eSurfacePropertyTable::Type()->GetDataDirectory(), "SurfaceProperties");
    EXPECT_STREQ(eSurfacePropertyTable::Type()->GetFileExtension(), "spt");
    const eSurfacePropertyTableGroup group(nullptr);
    EXPECT_EQ(group.GetManagedType(), eSurfacePropertyTable::Type());
    EXPECT_STREQ(group.GetFileExtension(), "spt");
    const cPropertyDesc* const entries = eSurfacePropertyTable::Properties()->FindProperty("Entries");
    ASSERT_NE(entries, nullptr);
    EXPECT_TRUE(entries->IsList());
}

// A pair (i, j) lies in the row of the smaller index, at column larger minus smaller: (2, 0) is
// row 0, column 2, and (1, 1) is row 1, column 0. Three entries thus need 3 + 2 + 1 = 6 pairs.
TEST_F(eSurfacePropertyTableTest, PairsAreSymmetricAndMissingOnesAreNull)
{
    Fill({"Stone", "Ice", "Mud"}, m_table);
    EXPECT_EQ(RowSizes(m_table), (std::vector<int> {3, 2, 1}));
    EXPECT_EQ(m_table.GetPair(2, 0), &m_table.GetRow(0)[2]);
    EXPECT_EQ(m_table.GetPair(0, 2), m_table.GetPair(2, 0));
    EXPECT_EQ(m_table.GetPair(1, 1), &m_table.GetRow(1)[0]);
    ExpectDefaultPair(m_table.GetPair(1, 2));
    for (const auto& [i, j] : std::vector<std::pair<int, int>> {{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {70000, 1}}) {
        EXPECT_EQ(m_table.GetPair(i, j), nullptr) << i << ", " << j;
    }
}

// Surfaces name entries by id; the low bits are the index the entry had when the id was
// made, so an entry removed since leaves ids that name no slot.
TEST_F(eSurfacePropertyTableTest, PairPropertiesOfTwoSurfaces)
{
    Fill({"Stone", "Ice", "Mud"}, m_table);
    eSurfacePropertyTable other(nullptr);
    other.SetGUID(cGUID(0x696, 3));
    ASSERT_TRUE(cManager::Add(&other));
    Fill({"Sand"}, other);
    const cHandleT<eSurface> mudHandle = Surface(&m_table, IdOf(2));
    const cHandleT<eSurface> stoneHandle = Surface(&m_table, IdOf(0));
    // Sand has index 0 in its own table, an index that m_table has too. Only comparing the tables
    // themselves can tell that this surface has no pair with mud.
    const cHandleT<eSurface> sandHandle = Surface(&other, other.GetEntry(0)->GetHandle().GetValue());
    // Keeps Stone's tag but replaces its index with 7, past the three entries.
    const cHandleT<eSurface> staleHandle = Surface(&m_table, (IdOf(0) & 0xFFFF0000u) | 7u);
    const cHandleT<eSurface> bareHandle = Surface(nullptr, 0);

    EXPECT_EQ(eSurfacePropertyTable::GetPairProperties(mudHandle, stoneHandle), &m_table.GetRow(0)[2]);
    EXPECT_EQ(eSurfacePropertyTable::GetPairProperties(stoneHandle, mudHandle), &m_table.GetRow(0)[2]);
    EXPECT_EQ(eSurfacePropertyTable::GetPairProperties(mudHandle, sandHandle), nullptr) << "different tables";
    EXPECT_EQ(eSurfacePropertyTable::GetPairProperties(mudHandle, bareHandle), nullptr)
        << "a surface without a table";
    EXPECT_EQ(eSurfacePropertyTable::GetPairProperties(mudHandle, cHandleT<eSurface>()), nullptr);
    EXPECT_EQ(eSurfacePropertyTable::GetPairProperties(staleHandle, stoneHandle), nullptr)
        << "an index beyond the entries";
    // This table is local to the test, so it must leave the manager before it goes out of scope;
    // TearDown only knows m_table.
    cManager::Remove(&other);
}

// Growing leaves old pairs in place because a column is the difference of two indices and does not
// depend on the entry count: (0, 2) stays at row 0, column 2. Each old row gains one pair at its
// end, and the new entry brings a row of one.
TEST_F(eSurfacePropertyTableTest, ResetGrowsRowsAndKeepsOldPairs)
{
    Fill({"Stone", "Ice", "Mud"}, m_table);
    m_table.GetPair(0, 2)->friction = 0.9f;
    m_table.GetPair(2, 2)->restitution = 0.7f;
    Fill({"Wood"}, m_table);
    EXPECT_EQ(RowSizes(m_table), (std::vector<int> {4, 3, 2, 1}));
    EXPECT_EQ(m_table.GetPair(0, 2)->friction, 0.9f);
    EXPECT_EQ(m_table.GetPair(2, 2)->restitution, 0.7f);
    for (int i = 0; i < 4; ++i) {
        ExpectDefaultPair(m_table.GetPair(i, 3));
    }
}

TEST_F(eSurfacePropertyTableTest, IdsNamesAndSubObjects)
{
    Fill({"Stone", "Ice"}, m_table);
    eSurfacePropertyTable::cEntryHandle out;
    eSurfaceProperty* const mud = eSurfaceProperty::New(&m_pool, nullptr);
    m_table.AddNew(mud, &out);
    EXPECT_EQ(out.handle, cHandleT<eSurfacePropertyTable>(&m_table));
    EXPECT_EQ(out.sub, mud->GetHandle());
    EXPECT_EQ(mud->GetValue(), 2);
    const uint32_t tag = mud->GetHandle().GetValue() >> 16;
    // A tag with its lowest bit set is never zero, so even the entry at index 0 gets an id that
    // differs from an empty one. The next check keeps the top bit of the id clear.
    EXPECT_EQ(tag & 1u, 1u);
    EXPECT_LT(tag, 0x8000u);

    // The preset text shows that an index past the entries leaves the caller's buffer untouched.
    char name[cName::kTextSize] = "unchanged";
    m_table.GetEntryName(5, name);
    EXPECT_STREQ(name, "unchanged");
    m_table.GetEntryName(1, name);
    EXPECT_STREQ(name, "Ice");

    const cSubHandleT<eSurfaceProperty> stone = m_table.GetEntry(0)->GetHandle();
    // Flips one bit of the tag and leaves the index alone, so the id still points at slot 0 but no
    // longer matches the entry there.
    const cSubHandleT<eSurfaceProperty> wrongTag((stone.GetValue() ^ 0x00020000u));
    // The handle must first match its entry, tag included; then the number picks the slot. A wrong
    // tag therefore fails even for number 0, where the slot itself exists.
    EXPECT_EQ(m_table.GetSubObject(stone, 1), m_table.GetEntry(1));
    EXPECT_EQ(m_table.GetSubObject(wrongTag, 0), nullptr);
    EXPECT_EQ(m_table.GetSubObject(stone, 3), nullptr);
    EXPECT_EQ(m_table.GetSubObject(stone, -1), nullptr);
    EXPECT_EQ(m_table.GetSubObject(cSubHandleT<eSurfaceProperty>(), 0), nullptr);
    EXPECT_TRUE(m_table.IsValid(stone, 2));
    EXPECT_FALSE(m_table.IsValid(wrongTag, 0));
    EXPECT_EQ(m_table.GetSubObjectHandle(stone, 1).sub, m_table.GetEntry(1)->GetHandle());
    // A failed lookup empties just the sub handle; the table's own handle is still filled in.
    EXPECT_TRUE(m_table.GetSubObjectHandle(wrongTag, 1).sub.IsEmpty());
    EXPECT_EQ(m_table.GetSubObjectHandle(wrongTag, 1).handle, cHandleT<eSurfacePropertyTable>(&m_table));

    // An empty slot: named "<none>", left out of the list, never valid as a target.
    m_table.AddNew(nullptr, nullptr);
    m_table.GetEntryName(3, name);
    EXPECT_STREQ(name, "<none>");
    EXPECT_FALSE(m_table.IsValid(stone, 3));
    cArray<eSurfacePropertyTable::cEntryHandle> list;
    // Four slots, one of them empty, give a list of three.
    EXPECT_EQ(m_table.BuildSubObjectList(&list, nullptr), 3);
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list[2].sub, mud->GetHandle());
}

// An edit of the entries gives every entry without an id one for its slot; ids already
// given stay as they are.
TEST_F(eSurfacePropertyTableTest, EditingTheEntriesGivesIdsOnlyToEntriesWithout)
{
    Fill({"Stone", "Ice", "Mud"}, m_table);
    const cSubHandleT<eSurfaceProperty> stone = m_table.GetEntry(0)->GetHandle();
    const cSubHandleT<eSurfaceProperty> mud = m_table.GetEntry(2)->GetHandle();
    // Takes away Ice's id, so that the change notification below finds one entry without an id
    // between two that have theirs.
    m_table.GetSubObject(stone, 1)->SetHandle(cSubHandleT<eSurfaceProperty>());
    const cPropertyDesc* const entries = eSurfacePropertyTable::Properties()->FindProperty("Entries");
    ASSERT_NE(entries, nullptr);
    entries->NotifyChanged(m_table);
    EXPECT_EQ(m_table.GetEntry(0)->GetHandle(), stone);
    EXPECT_EQ(m_table.GetEntry(2)->GetHandle(), mud);
    EXPECT_FALSE(m_table.GetEntry(1)->GetHandle().IsEmpty());
    EXPECT_EQ(m_table.GetEntry(1)->GetValue(), 1);
}

TEST_F(eSurfacePropertyTableTest, TheStoredFormRoundTrips)
{
    Fill({"Stone", "Ice", "Mud"}, m_table);
    *m_table.GetPair(1, 2) = eSurfacePropertyPair {0.9f, 0.8f, 0.7f, 0.6f};
    ASSERT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("table.spt"), [&](cFile& file) { m_table.Write(file); },
        [&](cFile& file) { return m_read.Read(file, &m_pool); }));
    ASSERT_EQ(m_read.GetSize(), 3);
    EXPECT_STREQ(m_read.GetEntry(2)->GetName(), "Mud");
    // Ids have to survive saving, because surfaces refer to entries by id and not by name or
    // position.
    EXPECT_EQ(m_read.GetEntry(2)->GetHandle(), m_table.GetEntry(2)->GetHandle());
    EXPECT_EQ(RowSizes(m_read), (std::vector<int> {3, 2, 1}));
    EXPECT_EQ(m_read.GetPair(2, 1)->minContactRadius, 0.6f);
    ExpectDefaultPair(m_read.GetPair(0, 0));
}

// A version-1 table: three floats a pair; rows that do not match the entries are brought
// into shape on load.
TEST_F(eSurfacePropertyTableTest, AVersionOneTableGetsTheDefaultRadiusAndItsRowsShaped)
{
    Fill({"Stone", "Ice"}, m_table);
    // Two entries but a single stored row of one pair. The row count does not match, so loading
    // reshapes to rows of 2 and 1: the stored pair stays at (0, 0) and the added ones get
    // defaults.
    ASSERT_TRUE(ReadBuilt(1, [&](cWriteBlock& block) {
        WriteEntries(block);
        block.Write(1); // one row of one pair
        block.Write(1);
        // Stored order is restitution, friction, rolling friction. Version 1 has no contact
        // radius, so that field is expected to hold the default 0.01.
        for (const float value : {0.9f, 0.8f, 0.7f}) {
            block.Write(value);
        }
    }));
    EXPECT_EQ(RowSizes(m_read), (std::vector<int> {2, 1}));
    const eSurfacePropertyPair* const pair = m_read.GetPair(0, 0);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->restitution, 0.9f);
    EXPECT_EQ(pair->rollingFriction, 0.7f);
    EXPECT_EQ(pair->minContactRadius, 0.01f);
    ExpectDefaultPair(m_read.GetPair(0, 1));
}

TEST_F(eSurfacePropertyTableTest, BadBlocksFailAndLeaveNothingBehind)
{
    Fill({"Stone"}, m_table);
    struct Case {
        const char* what;
        unsigned int version;
        std::vector<int32_t> rows; // row count, then per row its pair count and nothing more
    };
    // The large counts are followed by no data at all, so a reader has to check them against the
    // bytes left in the block before it makes room for them.
    const Case cases[] = {
        {"version 3", 3, {0}},
        {"version 0", 0, {0}},
        {"negative row count", 2, {-1}},
        {"more rows than bytes", 2, {5000000}},
        {"more pairs than bytes", 2, {1, 4000000}},
        {"negative pair count", 2, {1, -2}},
    };
    for (const Case& c : cases) {
        // Gives m_read contents again before each case, so the zero sizes checked below show that
        // the failed read cleared them.
        m_read = m_table;
        const LogCapture log;
        EXPECT_FALSE(ReadBuilt(c.version, [&](cWriteBlock& block) {
            block.Write(0); // no entries
            for (const int32_t word : c.rows) {
                block.Write(word);
            }
        })) << c.what;
        EXPECT_FALSE(log.Messages().empty()) << c.what;
        // For an unknown version only the failure and a log message are required; what the table
        // then holds is not checked.
        if (c.version >= 1 && c.version <= 2) {
            EXPECT_EQ(m_read.GetSize(), 0) << c.what;
            EXPECT_EQ(m_read.GetRowCount(), 0) << c.what;
        }
    }
}

// Rows that match the entry count but hold too few pairs (a damaged file) never let a
// lookup read outside them.
TEST_F(eSurfacePropertyTableTest, ShortRowsGiveNoPair)
{
    Fill({"Stone", "Ice"}, m_table);
    // Two rows for two entries, so the count matches and the rows are not reshaped as in the
    // version-1 test. Pair (0, 1) would be column 1 of a row of size 0, so the lookup must check
    // the row's real size and not derive it from the entry count.
    ASSERT_TRUE(ReadBuilt(2, [&](cWriteBlock& block) {
        WriteEntries(block);
        block.Write(2);
        block.Write(0); // row 0 without pairs
        block.Write(0);
    }));
    EXPECT_EQ(m_read.GetPair(0, 1), nullptr);
    EXPECT_EQ(m_read.GetPair(1, 1), nullptr);
}
