/*
 * Tests a skin's type record, editor properties, stored form, copying and reference visits. Most
 * tests fill m_skin, carry it through a file or an assignment into m_read, and then look at the
 * two handle arrays there. The stored form is one versioned block with the object part, the
 * material sets and then the surface sets; where a test needs damaged data it writes that block by
 * hand. Tests whose handles must resolve add stack objects to cManager and remove them again
 * before they go out of scope.
 */
#include "eRuntime/model/eSkin.h"
#include "eRuntime/model/eSkinGroup.h"

#include "eRuntime/render/material/eModelMtlSet.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

class eSkinTest : public ::testing::Test {
protected:
    // A skin in the file of one outer block; the sentinel after it must be where reading ends.
    template <typename Writer>
    bool ReadWritten(Writer&& write)
    {
        const std::string path = m_folder.Path("outer.skn");
        WriteOuterBlock(path, [&](cWriteBlock& outer) { write(outer.GetFile()); });
        // Stays false if the reading callback is never reached, so a failed open cannot pass for a
        // good read.
        bool read = false;
        // Where reading ended is checked apart from the skin's own result: a skin that refuses its
        // data must still leave the file at the sentinel.
        EXPECT_EQ(ReadOuterBlock(path, [&](cReadBlock& outer) { read = m_read.Read(outer.GetFile(), nullptr); }),
            kOuterSentinel);
        return read;
    }

    TemporaryDataFolder m_folder;
    eSkin m_skin {nullptr};
    // Destination of reads and copies. Some tests fill it beforehand to see whether old contents
    // are replaced or kept.
    eSkin m_read {nullptr};
};

TEST_F(eSkinTest, TypeRecordsAndGroup)
{
    const cType* const skin = eSkin::Type();
    EXPECT_EQ(cType::GetTypeFromId(69), skin);
    EXPECT_STREQ(skin->GetName(), "eSkin");
    EXPECT_STREQ(skin->GetFriendlyName(), "Skin");
    EXPECT_EQ(skin->GetParentType(), cObject::Type());
    EXPECT_FALSE(skin->IsAbstract());
    EXPECT_STREQ(skin->GetDataDirectory(), "Skins");
    EXPECT_STREQ(skin->GetFileExtension(), "skn");

    const cType* const group = eSkinGroup::Type();
    EXPECT_EQ(cType::GetTypeFromId(70), group);
    EXPECT_STREQ(group->GetFriendlyName(), "SkinGroup");
    EXPECT_EQ(group->GetParentType(), cGroup::Type());
    EXPECT_EQ(group->GetFlags(), 8u);
    const eSkinGroup skins(nullptr);
    EXPECT_EQ(skins.GetManagedType(), skin);
    EXPECT_STREQ(skins.GetDataDirectory(), "Skins");
    EXPECT_STREQ(skins.GetFileExtension(), "skn");
    // Compared with the skin type's own answer, not with a constant, so the group has to follow
    // the type it manages.
    EXPECT_EQ(skins.IsManagedTypeExternal(), skin->IsExternal());
}

TEST_F(eSkinTest, PropertiesListBothSetKinds)
{
    const cPropertyGroup* const general = m_skin.GetProperties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), cNamed::Properties());
    for (const auto& [name, kind, limit, description] : {
             std::tuple {"Material Sets", 59, 32u, "List of MaterialSets for this skin."},
             std::tuple {"Surface Sets", 62, 8u, "List of SurfaceSets for this skin."},
         }) {
        SCOPED_TRACE(name);
        const cPropertyDesc* const record = general->FindProperty(name);
        // Fatal, because the lines below dereference the record.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(int(record->GetKind()), kind);
        EXPECT_TRUE(record->IsList());
        EXPECT_EQ(record->GetListParams().count, limit);
        EXPECT_STREQ(record->GetDescription(), description);
    }
    EXPECT_EQ(general->FindProperty("Material Sets")->GetParams()->acceptedType, eModelMtlSet::Type());

    // The editor grows and edits the lists through the records.
    const cPropertyDesc* const sets = general->FindProperty("Surface Sets");
    // Index 0 in an empty list and index 1 in a list of one are both the end, so each insertion
    // appends.
    ASSERT_TRUE(sets->InsertElement(m_skin, 0));
    ASSERT_TRUE(sets->InsertElement(m_skin, 1));
    EXPECT_EQ(sets->GetCount(m_skin), 2);
    // The record and the skin must agree on the count, which shows that the record edits the
    // skin's own array and not a copy.
    EXPECT_EQ(m_skin.GetSurfaceSets().GetSize(), 2);
}

// Two empty arrays: two zero counts after the object block, read back empty.
TEST_F(eSkinTest, EmptySkinStoresTwoEmptyArrays)
{
    const Bytes written = WriteDataFile(m_folder.Path("skin.skn"), [&](cFile& file) { m_skin.Write(file); });
    const Bytes expected = WriteDataFile(m_folder.Path("expected.skn"), [&](cFile& file) {
        cWriteBlock block(file, 1);
        // The qualified call writes the object part alone; a plain Write would put a whole skin
        // inside the block.
        m_skin.cObject::Write(file);
        block.Write(0);
        block.Write(0);
    });
    EXPECT_EQ(written, expected);

    // Two elements beforehand, so a size of 0 afterwards proves that reading replaces the array
    // instead of adding to it.
    m_read.GetMaterialSets().SetSize(2, cHandleT<eModelMtlSet> {});
    EXPECT_TRUE(ReadWritten([&](cFile& file) { m_skin.Write(file); }));
    EXPECT_EQ(m_read.GetMaterialSets().GetSize(), 0);
    EXPECT_EQ(m_read.GetSurfaceSets().GetSize(), 0);
}

// Handles that resolve to nothing still keep their places, material sets first.
TEST_F(eSkinTest, HandleArraysKeepTheirLengths)
{
    m_skin.GetMaterialSets().SetSize(2, cHandleT<eModelMtlSet> {});
    // A different length from the material sets, so arrays read into each other's place would
    // show.
    m_skin.GetSurfaceSets().SetSize(1, cHandleT<eSurfaceSet> {});
    EXPECT_TRUE(ReadWritten([&](cFile& file) { m_skin.Write(file); }));
    EXPECT_EQ(m_read.GetMaterialSets().GetSize(), 2);
    EXPECT_EQ(m_read.GetSurfaceSets().GetSize(), 1);
}

// Another version is skipped and leaves the skin as it was; a count no block could hold
// refuses the skin and leaves it empty.
TEST_F(eSkinTest, OtherVersionsAndBadCountsFail)
{
    struct Case {
        const char* name;
        unsigned int version;
        int materialSets;
        int surfaceSets;
        // 1 means the element put in before the read survived; 0 means the failed read emptied the
        // array.
        int materialSetsAfter;
    };
    for (const Case& c : {
             Case {"version 2", 2, 0, 0, 1},
             Case {"version 0", 0, 0, 0, 1},
             Case {"material sets beyond the block", 1, 5000000, 0, 0},
             Case {"surface sets beyond the block", 1, 0, 0x7FFFFFFF, 0},
         }) {
        SCOPED_TRACE(c.name);
        // m_read serves all the cases, so each one starts again from one material set. Version 2
        // must leave that one in place, while a count of 5000000 must leave none.
        m_read.GetMaterialSets().SetSize(1, cHandleT<eModelMtlSet> {});
        LogCapture log;
        EXPECT_FALSE(ReadWritten([&](cFile& file) {
            cWriteBlock block(file, c.version);
            m_skin.cObject::Write(file);
            // The counts are written with no elements behind them. In the last case the material
            // count of 0 is valid and the surface count fails, yet the material sets must end up
            // empty as well.
            block.Write(c.materialSets);
            block.Write(c.surfaceSets);
        }));
        EXPECT_EQ(m_read.GetMaterialSets().GetSize(), c.materialSetsAfter);
        EXPECT_EQ(m_read.GetSurfaceSets().GetSize(), 0);
        EXPECT_FALSE(log.Messages().empty());
    }
}

TEST_F(eSkinTest, CopyTakesBothArrays)
{
    eModelMtlSet set {nullptr};
    // The handle finds its object through the manager's table, so the set must be in it before
    // Get() can return it.
    ASSERT_TRUE(cManager::Add(&set));
    m_skin.GetMaterialSets().SetSize(1, &set);
    m_skin.GetSurfaceSets().SetSize(3, cHandleT<eSurfaceSet> {});

    m_read = m_skin;
    ASSERT_EQ(m_read.GetMaterialSets().GetSize(), 1);
    EXPECT_EQ(m_read.GetMaterialSets()[0].Get(), &set);
    EXPECT_EQ(m_read.GetSurfaceSets().GetSize(), 3);
    cManager::Remove(&set);
}

// The skin itself, then the material sets, then the surface sets, empty handles left out.
TEST_F(eSkinTest, VisitReachesMaterialSetsThenSurfaceSets)
{
    eModelMtlSet material {nullptr};
    cObject surfaces {nullptr}; // a surface set in the handle's place: visits need only objects
    ASSERT_TRUE(cManager::Add(&material));
    ASSERT_TRUE(cManager::Add(&surfaces));
    // Slot 0 stays empty and slot 1 is filled below, so the visit has to pass over an empty handle
    // and carry on.
    m_skin.GetMaterialSets().SetSize(2, cHandleT<eModelMtlSet> {});
    m_skin.GetMaterialSets()[1] = &material;
    // Goes through the untyped cHandle, since a plain cObject does not convert to a surface set
    // pointer.
    m_skin.GetSurfaceSets().SetSize(1, cHandleT<eSurfaceSet>(cHandle(&surfaces)));

    std::vector<cBase*> seen;
    // Captures nothing, so it can serve as a plain function pointer; the vector travels through
    // the context argument.
    const auto collect = [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    };
    m_skin.VisitReferences(0x800, nullptr, collect, &seen, 0);
    // Compares order and number together: three entries, although the arrays hold three handles
    // besides the skin itself.
    EXPECT_EQ(seen, (std::vector<cBase*> {&m_skin, &material, &surfaces}));
    cManager::Remove(&material);
    cManager::Remove(&surfaces);
}

} // namespace
