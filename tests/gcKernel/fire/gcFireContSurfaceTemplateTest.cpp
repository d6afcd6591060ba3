// The surface container template and the surface flame template: type records and
// properties, the stored blocks in file order with the versions each reads, refused blocks
// that keep the fields, the copy and the references visited.

#include "FireTestSupport.h"
#include "ScriptDataTestSupport.h"
#include "support/TypeRecordTestSupport.h"

#include "gcKernel/entity/controller/gcSurface.h"
#include "gcKernel/fire/gcFireContSurface.h"
#include "gcKernel/fire/gcFireContSurfaceTemplate.h"
#include "gcKernel/fire/gcFlameSurfaceTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <string>
#include <vector>

namespace {

// Checks how the surface container template and the surface flame template are described, stored,
// copied and walked for references. Most tests write a block with a chosen version or level count
// to a file, read it into a template and compare the fields with either the written or the
// previous values. The live material, surface and levels made by the fixture are what the stored
// handles must resolve to. Tests may replace the two template members, and the destructor frees
// whichever ones are current.
class gcFireContSurfaceTemplateTest : public ScriptDataTest {
protected:
    ~gcFireContSurfaceTemplateTest() override
    {
        delete m_template;
        delete m_flame;
    }

    // A surface template block of version around an empty base block: material, delay 2.5,
    // surface, one level.
    void WriteSurfaceBlock(const std::string& path, unsigned int version, unsigned int levelCount = 1)
    {
        WriteDataFile(path, [&](cFile& file) {
            // The outer block is opened before the base block is written, so the base ends up
            // nested inside it, ahead of the derived fields. The writes that follow must keep the
            // order in which the template reads them.
            cWriteBlock block(file, version);
            WriteContainerTemplateBase(file);
            cHandle(m_material).Write(block);
            block.Write(2.5f);
            cHandle(m_surface).Write(block);
            // The count is written as given, while the loop below writes at most two handles. A
            // caller can thus claim far more levels than the file holds without producing a huge
            // file.
            block.Write(levelCount);
            for (unsigned int i = 0; i < levelCount && i < 2; ++i) {
                cHandle(m_level).Write(block);
            }
        });
    }

    gcFlammableMaterial* m_material = MakeLive<gcFlammableMaterial>("Wood");
    gcSurface* m_surface = MakeLive<gcSurface>("Planks");
    gcFlameSurfaceTemplate* m_level = MakeLive<gcFlameSurfaceTemplate>("Small");
    // Put into a template's list before a read, this level tells a kept list from one filled with
    // m_level from the file.
    gcFlameSurfaceTemplate* m_bigLevel = MakeLive<gcFlameSurfaceTemplate>("Big");
    gcFireContSurfaceTemplate* m_template = gcFireContSurfaceTemplate::New(&m_pool, nullptr);
    gcFlameSurfaceTemplate* m_flame = gcFlameSurfaceTemplate::New(&m_pool, nullptr);
};

TEST_F(gcFireContSurfaceTemplateTest, TypeRecordsPropertiesAndFreshValues)
{
    ExpectTypeRecords({
        {gcFireContSurfaceTemplate::Type(), 641, "Surface Fire Cont Template", "gcFireContTemplate",
         "FireControllerTemplates"},
        {gcFlameSurfaceTemplate::Type(), 643, "Flame Surface Template", "gcFlameTemplate", "FlameTemplates"},
        {gcFireContSurface::Type(), 642, "Surface Fire Cont", "gcFireCont", nullptr},
    });
    // The template names the container class it belongs to, which links the first and third
    // records above.
    EXPECT_EQ(m_template->GetInstanceType(), gcFireContSurface::Type());
    EXPECT_FLOAT_EQ(m_template->GetSpreadDelay(), 1.0f);
    EXPECT_EQ(m_template->GetLevelCount(), 0);
    EXPECT_EQ(m_template->GetFlammableMaterial(), nullptr);
    EXPECT_FLOAT_EQ(m_flame->GetSpreadRadius(), 1.0f);

    const cPropertyGroup* const general = gcFireContSurfaceTemplate::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), gcFireContTemplate::Properties());
    const struct {
        const cPropertyGroup* group;
        const char* name;
        const char* description;
        double maximum; // 0: no range
        bool list;
    } rows[] = {
        {general, "Flammable Material", "Material that specifies how the object ignites and burns.", 0.0, false},
        {general, "Spread Delay", "Amount of time a flame burns before spawning another flame.", 1000.0, false},
        {general, "Brennic Surface", "Collision surface type that this surface will spawn flames from.", 0.0, false},
        {general, "Flame Templates", "List of flame templates spawned on this object.", 0.0, true},
        {gcFlameSurfaceTemplate::Properties(), "Spread Radius",
         "Radius of the sphere used when calculating spread distances.", 1000.0, false},
    };
    for (const auto& row : rows) {
        const cPropertyDesc* const desc = row.group->FindProperty(row.name);
        // A missing property has to stop the test here, because the lines below dereference the
        // descriptor.
        ASSERT_NE(desc, nullptr) << row.name;
        EXPECT_STREQ(desc->GetDescription(), row.description);
        EXPECT_EQ(desc->IsList(), row.list) << row.name;
        // A maximum of 0 merely skips this check; it does not assert that the property has no
        // range.
        if (row.maximum > 0.0) {
            ASSERT_NE(desc->GetParams(), nullptr) << row.name;
            EXPECT_EQ(desc->GetParams()->maximum, row.maximum) << row.name;
        }
    }
    EXPECT_EQ(gcFlameSurfaceTemplate::Properties()->GetParent(), gcFlameTemplate::Properties());
}

TEST_F(gcFireContSurfaceTemplateTest, SurfaceTemplateReadsOnlyVersionOneInFileOrder)
{
    const std::string path = m_folder.Path("surface.fct");
    const struct {
        unsigned int version;
        unsigned int levels;
        bool reads;
    } cases[] = {
        {1, 1, true},
        {2, 1, false},
        {0, 1, false},
    };
    for (const auto& c : cases) {
        // Each version starts from a fresh template. Otherwise the 2.5 read by the version 1 case
        // would still be there when versions 2 and 0 are expected to leave the default of 1.0.
        delete m_template;
        m_template = gcFireContSurfaceTemplate::New(&m_pool, nullptr);
        // Seeds the list so both outcomes show. A refused block must leave m_bigLevel in place,
        // and an accepted one must replace it with m_level instead of appending, so the count is 1
        // either way.
        m_template->GetFlameTemplates().SetSize(1, cHandleT<gcFlameSurfaceTemplate>(m_bigLevel));
        WriteSurfaceBlock(path, c.version, c.levels);
        // Capturing starts after the file is written, so just the messages of the read are
        // examined.
        const LogCapture log;
        EXPECT_EQ(ReadFrom(path, *m_template, &m_pool), c.reads) << c.version;
        EXPECT_FLOAT_EQ(m_template->GetSpreadDelay(), c.reads ? 2.5f : 1.0f) << c.version;
        EXPECT_EQ(m_template->GetFlammableMaterial(), c.reads ? m_material : nullptr) << c.version;
        EXPECT_EQ(m_template->GetSurfaceType().Get(), c.reads ? m_surface : nullptr) << c.version;
        ASSERT_EQ(m_template->GetLevelCount(), 1) << c.version;
        EXPECT_EQ(m_template->GetFlameTemplate(0), c.reads ? m_level : m_bigLevel) << c.version;
        // The class name is expected in the log exactly when the version is refused.
        EXPECT_EQ(log.Contains("gcFireContSurfaceTemplate"), !c.reads) << c.version;
    }
}

// A level list the block cannot hold fails the read: the fields before it keep what they
// read, the list is left empty.
TEST_F(gcFireContSurfaceTemplateTest, ALevelListTheBlockCannotHoldFailsTheRead)
{
    const std::string path = m_folder.Path("surface.fct");
    m_template->GetFlameTemplates().SetSize(1, cHandleT<gcFlameSurfaceTemplate>(m_bigLevel));
    // The version is the valid one, so the failure comes from the count alone: it claims
    // 1073741824 levels while two handles follow.
    WriteSurfaceBlock(path, gcFireContSurfaceTemplate::kVersion, 0x40000000u);
    const LogCapture log;
    EXPECT_FALSE(ReadFrom(path, *m_template, &m_pool));
    // Unlike a refused version, which changes nothing, this failure comes midway. The delay and
    // the surface precede the list in the block and have already been stored.
    EXPECT_FLOAT_EQ(m_template->GetSpreadDelay(), 2.5f);
    EXPECT_EQ(m_template->GetSurfaceType().Get(), m_surface);
    // The level seeded above is gone as well, so after a failed read the old list cannot be relied
    // on.
    EXPECT_EQ(m_template->GetLevelCount(), 0);
    EXPECT_FALSE(log.Messages().empty());
}

TEST_F(gcFireContSurfaceTemplateTest, FlameTemplateVersionOneKeepsTheSpreadRadius)
{
    const std::string path = m_folder.Path("flame.ft");
    const struct {
        unsigned int version;
        bool reads;
        float spreadRadius;
    } cases[] = {{1, true, 1.0f}, {2, true, 3.5f}, {3, false, 1.0f}, {0, false, 1.0f}};
    for (const auto& c : cases) {
        delete m_flame;
        m_flame = gcFlameSurfaceTemplate::New(&m_pool, nullptr);
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, c.version);
            WriteFlameTemplateBase(file, 7.0f, 2.0f);
            // Version 3 gets the same contents as version 2, so its refusal rests on the version
            // number and not on missing data.
            if (c.version >= 2) {
                block.Write(3.5f);
            }
        });
        const LogCapture log;
        EXPECT_EQ(ReadFrom(path, *m_flame, &m_pool), c.reads) << c.version;
        EXPECT_FLOAT_EQ(m_flame->GetSpreadRadius(), c.spreadRadius) << c.version;
        // Heat belongs to the base block, which is written first. Finding it still 0 after a
        // refusal shows that the version is checked before the base fields are taken over.
        EXPECT_FLOAT_EQ(m_flame->GetHeat(), c.reads ? 7.0f : 0.0f) << c.version;
    }
}

TEST_F(gcFireContSurfaceTemplateTest, RoundTripsCopiesAndVisitsMaterialLevelsThenSurface)
{
    const cPropertyGroup& properties = *gcFireContSurfaceTemplate::Properties();
    // Setting the delay through its property also proves that the descriptor reaches the field
    // GetSpreadDelay returns. The value 4 differs from the default of 1, so a field lost in the
    // round trip would show.
    properties.FindProperty("Spread Delay")->SetValue(*m_template, 4.0f);
    m_template->SetFlammableMaterial(cHandleT<gcFlammableMaterial>(m_material));
    m_template->SetSurfaceType(cHandleT<eSurface>(m_surface));
    // Both entries start as m_level and the second is then replaced, so swapped or repeated levels
    // would be noticed after reading.
    m_template->GetFlameTemplates().SetSize(2, cHandleT<gcFlameSurfaceTemplate>(m_level));
    m_template->GetFlameTemplates()[1] = cHandleT<gcFlameSurfaceTemplate>(m_bigLevel);

    gcFireContSurfaceTemplate* const read = gcFireContSurfaceTemplate::New(&m_pool, nullptr);
    EXPECT_TRUE(RoundTrip(*m_template, *read));
    EXPECT_FLOAT_EQ(read->GetSpreadDelay(), 4.0f);
    EXPECT_EQ(read->GetFlammableMaterial(), m_material);
    EXPECT_EQ(read->GetSurfaceType().Get(), m_surface);
    ASSERT_EQ(read->GetLevelCount(), 2);
    EXPECT_EQ(read->GetFlameTemplate(1), m_bigLevel);
    // An index equal to the count gives null, so callers may ask for a level past the end but must
    // check the result.
    EXPECT_EQ(read->GetFlameTemplate(2), nullptr);

    std::vector<cBase*> visited;
    // The callback captures nothing and receives the vector through the context pointer, which is
    // why it has to cast it back.
    read->VisitReferences(0, nullptr, [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    }, &visited, 0);
    // The surface is followed into what it refers to after it.
    ASSERT_GE(visited.size(), 5u);
    // Just the first five visits are compared, as what follows depends on what the surface itself
    // refers to. The template comes first, and the surface comes after the levels although the
    // file stores it before them.
    visited.resize(5);
    EXPECT_EQ(visited, (std::vector<cBase*> {read, m_material, m_level, m_bigLevel, m_surface}));

    // The copy owns its own level list.
    gcFireContSurfaceTemplate* const copy = gcFireContSurfaceTemplate::New(&m_pool, nullptr);
    *copy = *read;
    // The source is deleted before the copy is read, so a list shared between the two would
    // already be gone.
    delete read;
    ASSERT_EQ(copy->GetLevelCount(), 2);
    EXPECT_EQ(copy->GetFlameTemplate(0), m_level);
    // The destructor covers just the two members, so templates made locally are deleted by the
    // test.
    delete copy;

    gcFlameSurfaceTemplate::Properties()->FindProperty("Spread Radius")->SetValue(*m_flame, 6.0f);
    gcFlameSurfaceTemplate* const flame = gcFlameSurfaceTemplate::New(&m_pool, nullptr);
    // The radius of 6 differs from the default of 1, so a writer that left it out, as version 1
    // does, would fail the next check.
    EXPECT_TRUE(RoundTrip(*m_flame, *flame));
    EXPECT_FLOAT_EQ(flame->GetSpreadRadius(), 6.0f);
    delete flame;
}

} // namespace
