// The fire path template and the fire path flame template: type records and properties,
// the stored blocks with the versions each reads, refused blocks that keep the fields, the
// copy and the references visited.

#include "FireTestSupport.h"
#include "ScriptDataTestSupport.h"
#include "support/TypeRecordTestSupport.h"

#include "gcKernel/fire/gcFireContFirePath.h"
#include "gcKernel/fire/gcFireContFirePathTemplate.h"
#include "gcKernel/fire/gcFlameFirePathTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <string>
#include <vector>

namespace {

// Drives both template classes from two sides: stored blocks written by hand for each version, and
// round trips through the classes' own writing. The material and the wick are live objects, so the
// handles stored in a block can be compared with them by pointer after reading. m_template and
// m_flame are the objects under test; the version loops delete and replace them, and the
// destructor frees whichever pair is left at the end. Expected values are chosen to differ from
// the fresh ones, so a field that was read can be told from one that was left alone.
class gcFireContFirePathTemplateTest : public ScriptDataTest {
protected:
    ~gcFireContFirePathTemplateTest() override
    {
        delete m_template;
        delete m_flame;
    }

    // Writes through the property descriptor, so the test needs no setter for the field. property
    // must name an existing property of the object's group, because the result of the lookup is
    // used at once.
    static void Set(cBase& object, const char* property, float value)
    {
        object.GetProperties()->FindProperty(property)->SetValue(object, value);
    }

    gcFlammableMaterial* m_material = MakeLive<gcFlammableMaterial>("Wood");
    gcFlameFirePathTemplate* m_wick = MakeLive<gcFlameFirePathTemplate>("Wick");
    gcFireContFirePathTemplate* m_template = gcFireContFirePathTemplate::New(&m_pool, nullptr);
    gcFlameFirePathTemplate* m_flame = gcFlameFirePathTemplate::New(&m_pool, nullptr);
};

TEST_F(gcFireContFirePathTemplateTest, TypeRecordsPropertiesAndFreshValues)
{
    ExpectTypeRecords({
        {gcFireContFirePathTemplate::Type(), 713, "Fire Path Fire Cont Template", "gcFireContTemplate",
         "FireControllerTemplates"},
        {gcFlameFirePathTemplate::Type(), 726, "Flame Fire Path Template", "gcFlameTemplate", "FlameTemplates"},
        {gcFireContFirePath::Type(), 714, "Fire Path Fire Cont", "gcFireCont", nullptr},
    });
    EXPECT_EQ(m_template->GetInstanceType(), gcFireContFirePath::Type());
    EXPECT_FLOAT_EQ(m_template->GetBurnDuration(), 2.0f);
    EXPECT_FLOAT_EQ(m_template->GetSpreadDelay(), 0.0f);
    EXPECT_FLOAT_EQ(m_template->GetWaterToDestroy(), 0.0f);
    EXPECT_FLOAT_EQ(m_template->GetReigniteDelay(), 0.0f);
    EXPECT_TRUE(m_flame->GetNodeName().IsEmpty());

    const cPropertyGroup* const general = gcFireContFirePathTemplate::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), gcFireContTemplate::Properties());
    EXPECT_EQ(gcFlameFirePathTemplate::Properties()->GetParent(), gcFlameTemplate::Properties());
    // A maximum of 0 only skips the range check below; such a row does not assert that the
    // property has no range.
    const struct {
        const cPropertyGroup* group;
        const char* name;
        const char* description;
        double maximum; // 0: no range
    } rows[] = {
        {general, "Flammable Material", "Material that specifies how the object ignites and burns.", 0.0},
        {general, "Flame Template", "Flame template spawned on this object.", 0.0},
        {general, "Burn Duration", "Amount of time the fire burns before burning out. 0 for infinite", 10000.0},
        {general, "Spread Delay", "Time delay before spreading to next node. 0 for single frame.", 10000.0},
        {general, "Water To Destroy", "Amount of water needed to destroy the node. 0 for invincible to water.",
         10000.0},
        {general, "Reignite Delay", "Time to delay before reigniting after being extinquished.", 10000.0},
        {gcFlameFirePathTemplate::Properties(), "Node Name", "Base name of the nodes this flame spawns from.", 0.0},
    };
    for (const auto& row : rows) {
        const cPropertyDesc* const desc = row.group->FindProperty(row.name);
        // Stops the test here, since the next line reads through desc; the row's name tells which
        // property was missing.
        ASSERT_NE(desc, nullptr) << row.name;
        EXPECT_STREQ(desc->GetDescription(), row.description);
        if (row.maximum > 0.0) {
            ASSERT_NE(desc->GetParams(), nullptr) << row.name;
            EXPECT_EQ(desc->GetParams()->maximum, row.maximum) << row.name;
        }
    }
}

// A template block of version around an empty base block: material, flame, burn 3, spread
// 4, water 5 and, from version 2, reignite 6.
TEST_F(gcFireContFirePathTemplateTest, TemplateReadsVersionsOneAndTwoInFileOrder)
{
    const std::string path = m_folder.Path("path.fct");
    const struct {
        unsigned int version;
        bool reads;
        // Expected reignite delay after reading: only version 2 stores one, so 9, the value set
        // before the read, must survive version 1 as well as the refused versions 3 and 0.
        float reignite;
    } cases[] = {{1, true, 9.0f}, {2, true, 6.0f}, {3, false, 9.0f}, {0, false, 9.0f}};
    for (const auto& c : cases) {
        // Each case starts from a new object. Otherwise the refused version 3 would still show the
        // burn duration of 3 read by the version 2 case instead of the fresh 2.
        delete m_template;
        m_template = gcFireContFirePathTemplate::New(&m_pool, nullptr);
        // 9 is neither the fresh value 0 nor the stored 6, so the check tells a field left alone
        // from one reset or read.
        Set(*m_template, "Reignite Delay", 9.0f);
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, c.version);
            // The base block goes to the file itself while the outer block is open, and comes
            // ahead of the template's own fields; the reader expects this order.
            WriteContainerTemplateBase(file);
            cHandle(m_material).Write(block);
            cHandle(m_wick).Write(block);
            for (const float value : {3.0f, 4.0f, 5.0f}) {
                block.Write(value);
            }
            if (c.version >= 2) {
                block.Write(6.0f);
            }
        });
        // Starts after the file is written, so that the check on the log concerns the read.
        const LogCapture log;
        EXPECT_EQ(ReadFrom(path, *m_template, &m_pool), c.reads) << c.version;
        EXPECT_EQ(m_template->GetFlammableMaterial(), c.reads ? m_material : nullptr) << c.version;
        EXPECT_EQ(m_template->GetFlameTemplate(), c.reads ? m_wick : nullptr) << c.version;
        EXPECT_FLOAT_EQ(m_template->GetBurnDuration(), c.reads ? 3.0f : 2.0f) << c.version;
        EXPECT_FLOAT_EQ(m_template->GetSpreadDelay(), c.reads ? 4.0f : 0.0f) << c.version;
        EXPECT_FLOAT_EQ(m_template->GetWaterToDestroy(), c.reads ? 5.0f : 0.0f) << c.version;
        EXPECT_FLOAT_EQ(m_template->GetReigniteDelay(), c.reignite) << c.version;
        EXPECT_EQ(log.Contains("gcFireContFirePathTemplate"), !c.reads) << c.version;
    }
}

// Version 1 holds a float between the flame template block (radius 2) and the name: the
// flame's radius.
TEST_F(gcFireContFirePathTemplateTest, FlameTemplateVersionOneStoresItsFloatAsTheRadius)
{
    const std::string path = m_folder.Path("flame.ft");
    const struct {
        unsigned int version;
        bool reads;
        float radius;
        const char* name;
    } cases[] = {{1, true, 8.5f, "Wick"}, {2, true, 2.0f, "Wick"}, {3, false, 0.0f, ""}, {0, false, 0.0f, ""}};
    for (const auto& c : cases) {
        delete m_flame;
        m_flame = gcFlameFirePathTemplate::New(&m_pool, nullptr);
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, c.version);
            WriteFlameTemplateBase(file, 7.0f, 2.0f);
            // Only version 1 has this float; in version 2 the name follows the base block
            // directly.
            if (c.version == 1) {
                block.Write(8.5f);
            }
            cName("Wick").Write(block);
        });
        const LogCapture log;
        EXPECT_EQ(ReadFrom(path, *m_flame, &m_pool), c.reads) << c.version;
        EXPECT_FLOAT_EQ(m_flame->GetRadius(), c.radius) << c.version;
        // The base block holds heat 7 in every case, so 0 after a refusal shows that not even the
        // base part was taken over.
        EXPECT_FLOAT_EQ(m_flame->GetHeat(), c.reads ? 7.0f : 0.0f) << c.version;
        EXPECT_STREQ(m_flame->GetNodeName().Get(), c.name) << c.version;
        EXPECT_EQ(log.Contains("gcFlameFirePathTemplate"), !c.reads) << c.version;
    }
}

TEST_F(gcFireContFirePathTemplateTest, RoundTripsCopiesAndVisitsMaterialThenFlame)
{
    m_template->SetFlammableMaterial(cHandleT<gcFlammableMaterial>(m_material));
    m_template->SetFlameTemplate(cHandleT<gcFlameFirePathTemplate>(m_wick));
    // Four different values, so two fields swapped in writing, reading or copying would show up.
    const float values[] = {1.5f, 2.5f, 3.5f, 4.5f};
    const char* const names[] = {"Burn Duration", "Spread Delay", "Water To Destroy", "Reignite Delay"};
    for (int i = 0; i < 4; ++i) {
        Set(*m_template, names[i], values[i]);
    }
    gcFireContFirePathTemplate* const read = gcFireContFirePathTemplate::New(&m_pool, nullptr);
    EXPECT_TRUE(RoundTrip(*m_template, *read));
    EXPECT_EQ(read->GetFlammableMaterial(), m_material);
    EXPECT_EQ(read->GetFlameTemplate(), m_wick);
    EXPECT_FLOAT_EQ(read->GetBurnDuration(), 1.5f);
    EXPECT_FLOAT_EQ(read->GetSpreadDelay(), 2.5f);
    EXPECT_FLOAT_EQ(read->GetWaterToDestroy(), 3.5f);
    EXPECT_FLOAT_EQ(read->GetReigniteDelay(), 4.5f);

    std::vector<cBase*> visited;
    // The lambda captures nothing; the vector's address travels as the context argument and is
    // cast back inside.
    read->VisitReferences(0, nullptr, [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    }, &visited, 0);
    // Guards the resize below, which would pad a shorter list with null pointers. Further visits
    // are tolerated; only the first three and their order are checked.
    ASSERT_GE(visited.size(), 3u);
    visited.resize(3);
    EXPECT_EQ(visited, (std::vector<cBase*> {read, m_material, m_wick}));

    gcFireContFirePathTemplate* const copy = gcFireContFirePathTemplate::New(&m_pool, nullptr);
    *copy = *read;
    // The source goes before the copy is checked, so the copy has to hold its values by itself.
    delete read;
    EXPECT_FLOAT_EQ(copy->GetReigniteDelay(), 4.5f);
    EXPECT_EQ(copy->GetFlameTemplate(), m_wick);
    delete copy;

    m_flame->SetNodeName(cName("mh_torch"));
    // Heat is part of the flame template's base block, so the round trip and the copy cover the
    // base fields along with the node name.
    Set(*m_flame, "Heat", 12.0f);
    gcFlameFirePathTemplate* const flame = gcFlameFirePathTemplate::New(&m_pool, nullptr);
    EXPECT_TRUE(RoundTrip(*m_flame, *flame));
    EXPECT_STREQ(flame->GetNodeName().Get(), "mh_torch");
    EXPECT_FLOAT_EQ(flame->GetHeat(), 12.0f);
    gcFlameFirePathTemplate* const flameCopy = gcFlameFirePathTemplate::New(&m_pool, nullptr);
    *flameCopy = *flame;
    delete flame;
    EXPECT_STREQ(flameCopy->GetNodeName().Get(), "mh_torch");
    EXPECT_FLOAT_EQ(flameCopy->GetHeat(), 12.0f);
    delete flameCopy;
}

} // namespace
