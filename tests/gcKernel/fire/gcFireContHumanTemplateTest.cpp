// The human container template: type records, properties and defaults, the stored block
// field by field, the six versions it reads, the blocks it refuses with the fields kept,
// and the container's own block.

#include "FireTestSupport.h"
#include "ScriptDataTestSupport.h"

#include "gcKernel/fire/gcFireContHuman.h"
#include "gcKernel/fire/gcFireContHumanTemplate.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <string>

namespace {

// Checks the type data, the property list and the stored blocks of the human fire container
// template, and the block of the container made from it. WriteTemplateBlock lays out by hand what
// a given version stores, so the tests can compare it with the bytes of Write and feed older,
// newer and cut blocks to the reader. Values pass from properties to a file and on to an object
// that starts at its defaults, so a field the reader skips shows up. m_template is a raw pointer
// the fixture owns: a test that replaces it deletes the old one first.
class gcFireContHumanTemplateTest : public ScriptDataTest {
protected:
    ~gcFireContHumanTemplateTest() override { delete m_template; }

    // A template block of version as a writer of that version laid it out around an empty
    // base block: radius 2, insulation 3 and both flags set, with 99 for the dropped floats.
    // A short block ends after the radius.
    static void WriteTemplateBlock(cFile& file, unsigned int version, bool shortBlock = false)
    {
        cWriteBlock block(file, version);
        WriteContainerTemplateBase(file);
        // Versions up to 3 carry one float before the radius and one after the insulation. Version
        // 3 thus stores 99, 2, 3, 99 and version 4 just 2, 3, so a reader that forgets to skip
        // takes 99 as the radius.
        if (version <= 3) {
            block.Write(99.0f);
        }
        block.Write(2.0f);
        if (shortBlock) {
            return;
        }
        block.Write(3.0f);
        if (version <= 3) {
            block.Write(99.0f);
        }
        // The flags depend on the version one by one: a version 5 block ends after the first, and
        // the reader has to leave active detection at false there.
        if (version >= 5) {
            block.Write(true);
        }
        if (version >= 6) {
            block.Write(true);
        }
    }

    gcFireContHumanTemplate* m_template = gcFireContHumanTemplate::New(&m_pool, nullptr);
};

TEST_F(gcFireContHumanTemplateTest, TypeRecordsPropertiesAndDefaults)
{
    const struct {
        const cType* type;
        unsigned int id;
        const char* name;
        const char* friendly;
        const char* parent;
    } types[] = {
        {gcFireContHumanTemplate::Type(), 638, "gcFireContHumanTemplate", "Human Fire Cont Template",
         "gcFireContTemplate"},
        {gcFireContHuman::Type(), 639, "gcFireContHuman", "Human Fire Controller", "gcFireCont"},
    };
    for (const auto& row : types) {
        EXPECT_EQ(row.type->GetTypeId(), row.id) << row.name;
        EXPECT_STREQ(row.type->GetName(), row.name);
        EXPECT_STREQ(row.type->GetFriendlyName(), row.friendly);
        EXPECT_STREQ(row.type->GetParentType()->GetName(), row.parent);
        EXPECT_FALSE(row.type->IsAbstract()) << row.name;
        // Compared with the parent's flags rather than a literal, so a child type that drops or
        // adds one fails here.
        EXPECT_EQ(row.type->GetFlags(), row.type->GetParentType()->GetFlags()) << row.name;
    }
    EXPECT_STREQ(gcFireContHumanTemplate::Type()->GetDataDirectory(), "FireControllerTemplates");
    EXPECT_STREQ(gcFireContHumanTemplate::Type()->GetFileExtension(), "fct");
    EXPECT_EQ(m_template->GetInstanceType(), gcFireContHuman::Type());
    // These defaults differ from the 2, 3 and true of WriteTemplateBlock, which lets the read
    // tests tell a stored value from a kept one.
    EXPECT_EQ(m_template->GetDetectionRadius(), 1.0f);
    EXPECT_EQ(m_template->GetInsulation(), 1.0f);
    EXPECT_FALSE(m_template->IsIgnoringWater());
    EXPECT_FALSE(m_template->IsActiveDetection());

    const cPropertyGroup* const general = gcFireContHumanTemplate::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), gcFireContTemplate::Properties());
    const struct {
        const char* name;
        const char* description;
        bool ranged;
    } rows[] = {
        {"Insulation", "Heat below this level is ignored.", true},
        {"Detection Radius", "Distance at which heat affects the entity.", true},
        {"Ignore water", "Water doesn't cancel heat detection if this is set to true.", false},
        {"Active Detection", "Detector will actively query surrounding area for heat.", false},
    };
    const cPropertyDesc* desc = general->GetFirst();
    for (const auto& row : rows) {
        // The list is walked by GetNext, so a missing property leaves desc null; the assert stops
        // before the next line uses it.
        ASSERT_NE(desc, nullptr) << row.name;
        EXPECT_STREQ(desc->GetName(), row.name) << "in this order";
        EXPECT_STREQ(desc->GetDescription(), row.description);
        if (row.ranged) {
            ASSERT_NE(desc->GetParams(), nullptr) << row.name;
            EXPECT_EQ(desc->GetParams()->minimum, 0.0) << row.name;
            EXPECT_EQ(desc->GetParams()->maximum, 1000.0) << row.name;
        }
        desc = desc->GetNext();
    }
    // Null here means the group holds these four and no more; a property added at the end fails
    // until the table gets its row.
    EXPECT_EQ(desc, nullptr);
}

TEST_F(gcFireContHumanTemplateTest, WritesVersionSixFieldByFieldAndReadsItBack)
{
    const cPropertyGroup& properties = *gcFireContHumanTemplate::Properties();
    properties.FindProperty("Detection Radius")->SetValue(*m_template, 2.0f);
    properties.FindProperty("Insulation")->SetValue(*m_template, 3.0f);
    properties.FindProperty("Ignore water")->SetValue(*m_template, true);
    properties.FindProperty("Active Detection")->SetValue(*m_template, true);
    const Bytes written = WriteDataFile(m_folder.Path("written.fct"), [&](cFile& file) { m_template->Write(file); });
    // WriteTemplateBlock takes kVersion but knows the fields up to version 6, so a version with a
    // new field makes the two byte strings differ until the helper writes it too.
    const Bytes laidOut = WriteDataFile(m_folder.Path("laid-out.fct"), [&](cFile& file) {
        WriteTemplateBlock(file, gcFireContHumanTemplate::kVersion);
    });
    EXPECT_EQ(written, laidOut);

    gcFireContHumanTemplate* const read = gcFireContHumanTemplate::New(&m_pool, nullptr);
    EXPECT_TRUE(RoundTrip(*m_template, *read));
    EXPECT_EQ(read->GetDetectionRadius(), 2.0f);
    EXPECT_EQ(read->GetInsulation(), 3.0f);
    EXPECT_TRUE(read->IsIgnoringWater());
    EXPECT_TRUE(read->IsActiveDetection());
    gcFireContHumanTemplate* const copy = gcFireContHumanTemplate::New(&m_pool, nullptr);
    *copy = *read;
    EXPECT_EQ(copy->GetInsulation(), 3.0f);
    EXPECT_TRUE(copy->IsActiveDetection());
    delete copy;
    delete read;
}

TEST_F(gcFireContHumanTemplateTest, ReadsVersionsOneToSixAndRefusesTheRestWithTheFieldsKept)
{
    const std::string path = m_folder.Path("human.fct");
    const struct {
        unsigned int version;
        bool shortBlock;
        bool reads;
        bool ignoreWater;
        bool activeDetection;
    } cases[] = {
        {1, false, true, false, false}, // dropped floats around the two
        {3, false, true, false, false},
        {4, false, true, false, false},
        {5, false, true, true, false},
        {6, false, true, true, true},
        {0, false, false, false, false},
        {7, false, false, false, false},
        {6, true, false, false, false}, // the radius alone
    };
    for (const auto& c : cases) {
        // A new template for each case, else a refused block would be checked against the 2 and 3
        // kept from the case before. The destructor deletes the last one.
        delete m_template;
        m_template = gcFireContHumanTemplate::New(&m_pool, nullptr);
        WriteDataFile(path, [&](cFile& file) { WriteTemplateBlock(file, c.version, c.shortBlock); });
        const LogCapture log;
        EXPECT_EQ(ReadFrom(path, *m_template, &m_pool), c.reads) << c.version;
        // Reading is all or nothing: the cut version 6 block does hold a radius of 2, yet the
        // template must still say 1, so no value may land in it before the rest has been read.
        EXPECT_EQ(m_template->GetDetectionRadius(), c.reads ? 2.0f : 1.0f) << c.version;
        EXPECT_EQ(m_template->GetInsulation(), c.reads ? 3.0f : 1.0f) << c.version;
        EXPECT_EQ(m_template->IsIgnoringWater(), c.ignoreWater) << c.version;
        EXPECT_EQ(m_template->IsActiveDetection(), c.activeDetection) << c.version;
        EXPECT_EQ(log.Contains("gcFireContHumanTemplate"), !c.reads) << c.version;
    }
}

TEST_F(gcFireContHumanTemplateTest, TheContainersBlockHoldsOnlyTheBasesAndReadsVersionOne)
{
    gcFireContHuman* const sensor = gcFireContHuman::New(&m_pool, nullptr);
    gcFireContHuman* const read = gcFireContHuman::New(&m_pool, nullptr);
    EXPECT_TRUE(RoundTrip(*sensor, *read));
    const std::string path = m_folder.Path("sensor.dat");
    WriteDataFile(path, [&](cFile& file) {
        cWriteBlock block(file, 2);
        // The base block carries its own current version, so the 2 of the outer block is the one
        // thing left to refuse.
        cWriteBlock base(file, gcFireCont::kVersion);
    });
    const LogCapture log;
    EXPECT_FALSE(ReadFrom(path, *read, &m_pool));
    delete read;
    delete sensor;
}

} // namespace
