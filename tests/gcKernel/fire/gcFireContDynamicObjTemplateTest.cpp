// The dynamic-object container template and its flame template: type records and
// properties, the stored blocks with the versions each reads, refused blocks, the copy and
// the references visited.

#include "FireTestSupport.h"
#include "ScriptDataTestSupport.h"
#include "support/TypeRecordTestSupport.h"

#include "gcKernel/fire/gcFireContDynamicObj.h"
#include "gcKernel/fire/gcFireContDynamicObjTemplate.h"
#include "gcKernel/fire/gcFlameDynObjTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <string>
#include <vector>

namespace {

// Holds two kinds of object: the material and the twig and branch templates made with MakeLive,
// which blocks refer to by handle, and one bare container template and one bare flame template
// that the tests read into.
class gcFireContDynamicObjTemplateTest : public ScriptDataTest {
protected:
    ~gcFireContDynamicObjTemplateTest() override
    {
        // Tests may have replaced either object by a fresh one; the pointer then holds the last,
        // and the earlier ones were deleted at the swap.
        delete m_template;
        delete m_flame;
    }

    // A container template block of version around an empty base block: material, health
    // 7.5, not damaged by fire, flameCount handles of the flame template.
    void WriteTemplateBlock(const std::string& path, unsigned int version, unsigned int flameCount = 1)
    {
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, version);
            WriteContainerTemplateBase(file);
            // The fields must follow the order in which the template reads them; there is nothing
            // in the block that names them.
            cHandle(m_material).Write(block);
            block.Write(7.5f);
            // One byte of 0 means not damaged by fire, the opposite of a fresh template, so a
            // successful read shows.
            block.Write(uint8_t(0));
            block.Write(flameCount);
            // The count above is written as given, but at most two handles follow. A count of
            // 0x40000000 thus makes a small block that claims far more than it holds.
            for (unsigned int i = 0; i < flameCount && i < 2; ++i) {
                cHandle(m_twig).Write(block);
            }
        });
    }

    gcFlammableMaterial* m_material = MakeLive<gcFlammableMaterial>("Wood");
    gcFlameDynObjTemplate* m_twig = MakeLive<gcFlameDynObjTemplate>("Twig");
    gcFlameDynObjTemplate* m_branch = MakeLive<gcFlameDynObjTemplate>("Branch");
    // Made with New rather than MakeLive, so the destructor has to delete it, and the same goes
    // for the flame template.
    gcFireContDynamicObjTemplate* m_template = gcFireContDynamicObjTemplate::New(&m_pool, nullptr);
    gcFlameDynObjTemplate* m_flame = gcFlameDynObjTemplate::New(&m_pool, nullptr);
};

TEST_F(gcFireContDynamicObjTemplateTest, TypeRecordsPropertiesAndFreshValues)
{
    ExpectTypeRecords({
        {gcFireContDynamicObjTemplate::Type(), 618, "Dynamic Object Fire Cont Template", "gcFireContTemplate",
         "FireControllerTemplates"},
        {gcFlameDynObjTemplate::Type(), 625, "Flame Dyn Obj Template", "gcFlameTemplate", "FlameTemplates"},
        {gcFireContDynamicObj::Type(), 619, "Dynamic Object Fire Cont", "gcFireCont", nullptr},
    });
    // The fresh values below matter beyond this test: the version tests expect them again wherever
    // a block is refused or is too old to hold a field.
    EXPECT_EQ(m_template->GetInstanceType(), gcFireContDynamicObj::Type());
    EXPECT_FLOAT_EQ(m_template->GetHealth(), 1.0f);
    EXPECT_TRUE(m_template->IsDamagedByFire());
    EXPECT_EQ(m_template->GetFlameTemplates().GetSize(), 0);
    EXPECT_FLOAT_EQ(m_flame->GetIgniteDelay(), 40.0f);
    EXPECT_FLOAT_EQ(m_flame->GetObjDamage(), 0.0f);

    const cPropertyGroup* const general = gcFireContDynamicObjTemplate::Properties();
    // Each group hangs below its base template's group, which is how base properties such as
    // "Heat" are found through the derived one.
    EXPECT_EQ(general->GetParent(), gcFireContTemplate::Properties());
    EXPECT_EQ(gcFlameDynObjTemplate::Properties()->GetParent(), gcFlameTemplate::Properties());
    const struct {
        const cPropertyGroup* group;
        const char* name;
        const char* description;
        double maximum; // 0: no range
        bool list;
    } rows[] = {
        {general, "Flammable Material", "Material that specifies how the object ignites and burns.", 0.0, false},
        {general, "Health", "Amount of fire damage an object can take before being destroyed.", 10000.0, false},
        {general, "Damaged By Fire", "Fire will decrease the object's health and eventually destroy it.", 0.0, false},
        {general, "Flame Templates", "List of flame templates spawned on this object.", 0.0, true},
        {gcFlameDynObjTemplate::Properties(), "Node Name", "Base name of the nodes this flame spawns from.", 0.0,
         false},
        {gcFlameDynObjTemplate::Properties(), "Obj Damage",
         "Amount of damage this flame does to the object every second.", 1000.0, false},
        {gcFlameDynObjTemplate::Properties(), "Ignite Delay",
         "Amount time one child node would need to burn to ignite this node.", 1000.0, false},
    };
    for (const auto& row : rows) {
        const cPropertyDesc* const desc = row.group->FindProperty(row.name);
        // Stops the test on a missing property, as the lines after it dereference desc.
        ASSERT_NE(desc, nullptr) << row.name;
        EXPECT_STREQ(desc->GetDescription(), row.description);
        EXPECT_EQ(desc->IsList(), row.list) << row.name;
        // A row with maximum 0 leaves the range unchecked; it does not claim that the property has
        // none.
        if (row.maximum > 0.0) {
            ASSERT_NE(desc->GetParams(), nullptr) << row.name;
            EXPECT_EQ(desc->GetParams()->maximum, row.maximum) << row.name;
        }
    }
    // The editor offers "Health" only while the object is damaged by fire.
    const cPropertyDesc& health = *general->FindProperty("Health");
    // A fresh template is damaged by fire, so the property applies until the next line switches
    // that off.
    EXPECT_TRUE(health.IsApplicable(*m_template));
    general->FindProperty("Damaged By Fire")->SetValue(*m_template, false);
    EXPECT_FALSE(health.IsApplicable(*m_template));
}

// A refused version must leave the template exactly as it was, so each expectation picks between
// the value in the block and the value from before the read.
TEST_F(gcFireContDynamicObjTemplateTest, ContainerTemplateReadsOnlyVersionThree)
{
    const std::string path = m_folder.Path("crate.fct");
    const struct {
        unsigned int version;
        unsigned int flames;
        bool reads;
    } cases[] = {
        {3, 1, true},
        {2, 1, false},
        {4, 1, false},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh template; otherwise the values read in the version 3 case
        // would still be there when 2 and 4 are refused.
        delete m_template;
        m_template = gcFireContDynamicObjTemplate::New(&m_pool, nullptr);
        // The list starts with the branch and the block holds the twig. Its size is 1 either way,
        // so the element tells which list is there, and a read that appended would give 2.
        m_template->GetFlameTemplates().SetSize(1, cHandleT<gcFlameDynObjTemplate>(m_branch));
        WriteTemplateBlock(path, c.version, c.flames);
        // Lives for one pass of the loop, so the check at the end sees the messages of this case
        // alone.
        const LogCapture log;
        EXPECT_EQ(ReadFrom(path, *m_template, &m_pool), c.reads) << c.version;
        EXPECT_FLOAT_EQ(m_template->GetHealth(), c.reads ? 7.5f : 1.0f) << c.version;
        // The block stores 0 and the fresh value is true, so the flag is the reverse of whether
        // the read succeeded.
        EXPECT_EQ(m_template->IsDamagedByFire(), !c.reads) << c.version;
        EXPECT_EQ(m_template->GetFlammableMaterial(), c.reads ? m_material : nullptr) << c.version;
        ASSERT_EQ(m_template->GetFlameTemplates().GetSize(), 1) << c.version;
        EXPECT_EQ(m_template->GetFlameTemplates()[0].Get(), c.reads ? m_twig : m_branch) << c.version;
        EXPECT_EQ(log.Contains("gcFireContDynamicObjTemplate"), !c.reads) << c.version;
    }
}

// A list the block cannot hold fails the read: the fields before it keep what they read, the
// list is left empty.
TEST_F(gcFireContDynamicObjTemplateTest, AFlameListTheBlockCannotHoldFailsTheRead)
{
    const std::string path = m_folder.Path("crate.fct");
    m_template->GetFlameTemplates().SetSize(1, cHandleT<gcFlameDynObjTemplate>(m_branch));
    // The version is the current one, so the count alone makes the read fail: over a thousand
    // million handles claimed, two written.
    WriteTemplateBlock(path, gcFireContDynamicObjTemplate::kVersion, 0x40000000u);
    const LogCapture log;
    EXPECT_FALSE(ReadFrom(path, *m_template, &m_pool));
    EXPECT_FLOAT_EQ(m_template->GetHealth(), 7.5f);
    EXPECT_EQ(m_template->GetFlammableMaterial(), m_material);
    // The branch set above is gone too. This differs from a refused version, which leaves the
    // earlier list in place.
    EXPECT_EQ(m_template->GetFlameTemplates().GetSize(), 0);
    EXPECT_FALSE(log.Messages().empty());
}

// Base part: heat 7, radius 2. Version 1 adds its own radius 3; damage comes from version 3,
// the delay from version 4.
TEST_F(gcFireContDynamicObjTemplateTest, FlameTemplateReadsVersionsOneToFour)
{
    const std::string path = m_folder.Path("flame.ft");
    // An accepted block without a damage field takes the base part's heat, 7, as damage, and one
    // without a delay keeps the fresh 40. A refused block leaves even the base part unread: the
    // radius stays 0, not 2.
    const struct {
        unsigned int version;
        bool reads;
        float radius;
        float damage;
        float delay;
    } cases[] = {
        {1, true, 3.0f, 7.0f, 40.0f},
        {2, true, 2.0f, 7.0f, 40.0f},
        {3, true, 2.0f, 5.0f, 40.0f},
        {4, true, 2.0f, 5.0f, 12.0f},
        {5, false, 0.0f, 0.0f, 40.0f},
        {0, false, 0.0f, 0.0f, 40.0f},
    };
    for (const auto& c : cases) {
        // A fresh object for each case, so that a field an old version lacks shows its default and
        // not what the case before it read.
        delete m_flame;
        m_flame = gcFlameDynObjTemplate::New(&m_pool, nullptr);
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, c.version);
            WriteFlameTemplateBase(file, 7.0f, 2.0f);
            // Version 1 has its own radius between the base part and the name. It is read after
            // the base's 2 and replaces it, hence the 3 in the table.
            if (c.version == 1) {
                block.Write(3.0f);
            }
            cName("Twig").Write(block);
            // Later versions only append fields, so version 5 here has the same layout as 4 and is
            // refused for its number alone.
            if (c.version >= 3) {
                block.Write(5.0f);
            }
            if (c.version >= 4) {
                block.Write(12.0f);
            }
        });
        const LogCapture log;
        EXPECT_EQ(ReadFrom(path, *m_flame, &m_pool), c.reads) << c.version;
        EXPECT_FLOAT_EQ(m_flame->GetRadius(), c.radius) << c.version;
        EXPECT_FLOAT_EQ(m_flame->GetObjDamage(), c.damage) << c.version;
        EXPECT_FLOAT_EQ(m_flame->GetIgniteDelay(), c.delay) << c.version;
        EXPECT_EQ(m_flame->GetNodeName() == "Twig", c.reads) << c.version;
    }
}

TEST_F(gcFireContDynamicObjTemplateTest, RoundTripsCopiesAndVisitsMaterialThenFlameTemplates)
{
    const cPropertyGroup& properties = *gcFireContDynamicObjTemplate::Properties();
    // Both values differ from the fresh 1 and true, so a field lost on the way would be noticed.
    properties.FindProperty("Health")->SetValue(*m_template, 40.0f);
    properties.FindProperty("Damaged By Fire")->SetValue(*m_template, false);
    m_template->SetFlammableMaterial(cHandleT<gcFlammableMaterial>(m_material));
    // Fills both places with the twig; the next line changes the second, so the order of the list
    // can be checked.
    m_template->GetFlameTemplates().SetSize(2, cHandleT<gcFlameDynObjTemplate>(m_twig));
    m_template->GetFlameTemplates()[1] = cHandleT<gcFlameDynObjTemplate>(m_branch);

    // A second object takes the read, so nothing it holds can be left over from the setup.
    gcFireContDynamicObjTemplate* const read = gcFireContDynamicObjTemplate::New(&m_pool, nullptr);
    EXPECT_TRUE(RoundTrip(*m_template, *read));
    EXPECT_FLOAT_EQ(read->GetHealth(), 40.0f);
    EXPECT_FALSE(read->IsDamagedByFire());
    EXPECT_EQ(read->GetFlammableMaterial(), m_material);
    ASSERT_EQ(read->GetFlameTemplates().GetSize(), 2);
    EXPECT_EQ(read->GetFlameTemplates()[1].Get(), m_branch);

    std::vector<cBase*> visited;
    // The callback captures nothing; the vector reaches it through the context pointer.
    read->VisitReferences(0, nullptr, [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    }, &visited, 0);
    // The object reports itself first, then the material, then the flame templates in list order.
    EXPECT_EQ(visited, (std::vector<cBase*> {read, m_material, m_twig, m_branch}));

    gcFireContDynamicObjTemplate* const copy = gcFireContDynamicObjTemplate::New(&m_pool, nullptr);
    *copy = *read;
    // Deleted before the copy is checked, so the copy's list must have storage of its own and not
    // share that of its source.
    delete read;
    ASSERT_EQ(copy->GetFlameTemplates().GetSize(), 2);
    EXPECT_EQ(copy->GetFlameTemplates()[0].Get(), m_twig);
    EXPECT_FALSE(copy->IsDamagedByFire());
    delete copy;

    const cPropertyGroup& flameProperties = *gcFlameDynObjTemplate::Properties();
    m_flame->SetNodeName(cName("Leaf"));
    flameProperties.FindProperty("Obj Damage")->SetValue(*m_flame, 3.0f);
    flameProperties.FindProperty("Ignite Delay")->SetValue(*m_flame, 9.0f);
    // "Heat" belongs to the base flame template, so this round trip covers the base part inside
    // the block as well as the fields added here.
    flameProperties.FindProperty("Heat")->SetValue(*m_flame, 6.0f);
    gcFlameDynObjTemplate* const flame = gcFlameDynObjTemplate::New(&m_pool, nullptr);
    EXPECT_TRUE(RoundTrip(*m_flame, *flame));
    EXPECT_TRUE(flame->GetNodeName() == "Leaf");
    EXPECT_FLOAT_EQ(flame->GetObjDamage(), 3.0f);
    EXPECT_FLOAT_EQ(flame->GetIgniteDelay(), 9.0f);
    EXPECT_FLOAT_EQ(flame->GetHeat(), 6.0f);
    delete flame;
}

} // namespace
