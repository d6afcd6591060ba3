// The gas-jet container template and its two flame templates: type records and properties,
// the stored blocks with the versions each reads, refused blocks that keep the fields, the
// copy that owns its own gas particle list and the references visited.

#include "FireTestSupport.h"
#include "ScriptDataTestSupport.h"
#include "support/TypeRecordTestSupport.h"

#include "gcKernel/fire/gcFireContGasJet.h"
#include "gcKernel/fire/gcFireContGasJetTemplate.h"
#include "gcKernel/fire/gcFlameGasJetPilotTemplate.h"
#include "gcKernel/fire/gcFlameGasJetTemplate.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/effect/eParticleSystemTemplate.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks that a gas-jet container template and its two flame templates describe themselves,
// survive a write and read, and refuse blocks they should not read. Most tests follow one path:
// fill a template or write a block by hand into a file under the test folder, read it into a fresh
// object, then compare the fields and the log. The fixture keeps two kinds of object: live
// templates that others refer to by handle, and the two objects under test, which it owns. Tests
// may delete and replace those two between cases, so the members must point at a live object
// whenever a test ends.
class gcFireContGasJetTemplateTest : public ScriptDataTest {
protected:
    // Deletes whatever the two members point at now, which after a looping test is the object made
    // for its last case. The live templates from MakeLive are not deleted here.
    ~gcFireContGasJetTemplateTest() override
    {
        delete m_template;
        delete m_flame;
    }

    // Accepts a null geometry template, which gives a configuration that can be told apart from
    // one read out of a file. Callers hand the result to a template's gas particle list and do not
    // delete it themselves.
    gcEntityGeomConfig* GasConfig(eGeomTemplate* geomTemplate)
    {
        gcEntityGeomConfig* const config = gcEntityGeomConfig::New(&m_pool, nullptr);
        config->SetGeomTemplate(cHandle(geomTemplate));
        return config;
    }

    // These initialisers use the inherited pool, which exists by then because base classes are
    // constructed before members. The three live templates serve as targets for handles, so a read
    // can be checked by comparing pointers.
    eParticleSystemTemplate* m_gas = MakeLive<eParticleSystemTemplate>("Gas");
    gcFlameGasJetTemplate* m_mainFlame = MakeLive<gcFlameGasJetTemplate>("Jet");
    gcFlameGasJetPilotTemplate* m_pilotFlame = MakeLive<gcFlameGasJetPilotTemplate>("Pilot");
    // Made with New and not with MakeLive, so the destructor has to delete it.
    gcFireContGasJetTemplate* m_template = gcFireContGasJetTemplate::New(&m_pool, nullptr);
    gcFlameGasJetTemplate* m_flame = gcFlameGasJetTemplate::New(&m_pool, nullptr);
};

TEST_F(gcFireContGasJetTemplateTest, TypeRecordsPropertiesAndFreshValues)
{
    ExpectTypeRecords({
        {gcFireContGasJetTemplate::Type(), 616, "Gas Jet Fire Cont Template", "gcFireContTemplate",
         "FireControllerTemplates"},
        {gcFlameGasJetTemplate::Type(), 629, "Flame Gas Jet Template", "gcFlameTemplate", "FlameTemplates"},
        {gcFlameGasJetPilotTemplate::Type(), 727, "Flame Gas Jet Pilot Template", "gcFlameTemplate",
         "FlameTemplates"},
        {gcFireContGasJet::Type(), 617, "Gas Jet Fire Cont", "gcFireCont", nullptr},
    });
    // The template names the container type it stands for, which ties its record to the one for
    // gcFireContGasJet in the table above.
    EXPECT_EQ(m_template->GetInstanceType(), gcFireContGasJet::Type());
    EXPECT_FALSE(m_template->IsGasOn());
    EXPECT_FALSE(m_template->IsBurning());
    EXPECT_FALSE(m_template->HasPilotLight());
    EXPECT_EQ(m_template->GetGasParticles().GetSize(), 0);
    // The default of 4 matters beyond this test: a version 1 flame block stores no sphere count,
    // so a read of one leaves this value standing.
    EXPECT_EQ(m_flame->GetSphereCount(), 4);
    EXPECT_EQ(m_flame->GetStartRadius(), 0.0f);

    const cPropertyGroup* const general = gcFireContGasJetTemplate::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    // Each template's own group hangs below its base class's group, so inherited properties stay
    // reachable from the derived one.
    EXPECT_EQ(general->GetParent(), gcFireContTemplate::Properties());
    EXPECT_EQ(gcFlameGasJetTemplate::Properties()->GetParent(), gcFlameTemplate::Properties());
    // The pilot flame adds no properties, so it shares the base group itself, the same pointer,
    // instead of having a child group.
    EXPECT_EQ(gcFlameGasJetPilotTemplate::Properties(), gcFlameTemplate::Properties());
    const struct {
        const cPropertyGroup* group;
        const char* name;
        const char* description;
        double minimum;
        double maximum; // 0: no range
        bool list;
    } rows[] = {
        {general, "Main Flame Template", "Template for the main gas jet flame.", 0.0, 0.0, false},
        {general, "Pilot Flame Template", "Template for the small pilot light flame.", 0.0, 0.0, false},
        {general, "Gas Particle", "Particle system for non-burning gas.", 0.0, 0.0, true},
        {general, "Gas On", "Start emitting gas when created.", 0.0, 0.0, false},
        {general, "Burning", "Ignite when created.", 0.0, 0.0, false},
        {general, "Has Pilot Light", "Maintains a pilot light even when the gas is turned off.", 0.0, 0.0, false},
        {gcFlameGasJetTemplate::Properties(), "Start Radius", "The radius at the source of the flame jet.", 0.0,
         1000.0, false},
        {gcFlameGasJetTemplate::Properties(), "End Radius", "The radius at the end of the flame jet.", 0.0, 1000.0,
         false},
        {gcFlameGasJetTemplate::Properties(), "Sphere Count", "The number of heat spheres to use.", 2.0, 8.0, false},
    };
    for (const auto& row : rows) {
        const cPropertyDesc* const desc = row.group->FindProperty(row.name);
        // Stops the test on a missing property, because the checks below read through the pointer.
        ASSERT_NE(desc, nullptr) << row.name;
        EXPECT_STREQ(desc->GetDescription(), row.description);
        EXPECT_EQ(desc->IsList(), row.list) << row.name;
        // A maximum of 0 marks a row without a range, and its parameters are left unchecked. Only
        // the three flame rows go in here, for example "Sphere Count" with 2 to 8.
        if (row.maximum > 0.0) {
            ASSERT_NE(desc->GetParams(), nullptr) << row.name;
            EXPECT_EQ(desc->GetParams()->minimum, row.minimum) << row.name;
            EXPECT_EQ(desc->GetParams()->maximum, row.maximum) << row.name;
        }
    }
}

TEST_F(gcFireContGasJetTemplateTest, RoundTripsCopiesDeeplyAndVisitsFlamesThenGasParticles)
{
    const cPropertyGroup& properties = *gcFireContGasJetTemplate::Properties();
    m_template->SetMainFlameTemplate(cHandleT<gcFlameGasJetTemplate>(m_mainFlame));
    m_template->SetPilotFlameTemplate(cHandleT<gcFlameGasJetPilotTemplate>(m_pilotFlame));
    m_template->GetGasParticles().Add(GasConfig(m_gas));
    // An empty slot is a legal entry: it has to come back as null at index 1, not be dropped, so
    // the list read must still have two entries.
    m_template->GetGasParticles().Add(nullptr);
    // Only the first and third switches are set. The stored pattern true, false, true would expose
    // "Burning" being mixed up with either neighbour.
    properties.FindProperty("Gas On")->SetValue(*m_template, true);
    properties.FindProperty("Has Pilot Light")->SetValue(*m_template, true);

    gcFireContGasJetTemplate* const read = gcFireContGasJetTemplate::New(&m_pool, nullptr);
    EXPECT_TRUE(RoundTrip(*m_template, *read));
    // Handles resolve to the same live templates on reading, so pointer equality is the right test
    // here. The configurations below are new objects and are compared by what they refer to.
    EXPECT_EQ(read->GetMainFlameTemplate(), m_mainFlame);
    EXPECT_EQ(read->GetPilotFlameTemplate(), m_pilotFlame);
    EXPECT_TRUE(read->IsGasOn());
    EXPECT_FALSE(read->IsBurning());
    EXPECT_TRUE(read->HasPilotLight());
    ASSERT_EQ(read->GetGasParticles().GetSize(), 2);
    ASSERT_NE(read->GetGasParticles()[0], nullptr);
    EXPECT_EQ(read->GetGasParticles()[0]->GetGeomTemplate().Get(), m_gas);
    EXPECT_EQ(read->GetGasParticles()[1], nullptr);

    std::vector<cBase*> visited;
    // The callback captures nothing, so the vector reaches it through the context pointer. Only
    // the visited object is recorded, in order of visit.
    read->VisitReferences(0, nullptr, [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    }, &visited, 0);
    const gcEntityGeomConfig* const config = read->GetGasParticles()[0];
    const auto at = [&](const cBase* object) { return std::find(visited.begin(), visited.end(), object); };
    // At least the template, two flames and one configuration must be present. The check also
    // keeps begin() + 3 below within the vector.
    ASSERT_GE(visited.size(), 4u);
    // The first three visits are fixed exactly. What follows is checked only for relative order,
    // which leaves room for other objects the configuration may lead to.
    EXPECT_EQ(std::vector<cBase*>(visited.begin(), visited.begin() + 3),
              (std::vector<cBase*> {read, m_mainFlame, m_pilotFlame}));
    EXPECT_NE(at(config), visited.end());
    EXPECT_LT(at(config), at(m_gas)) << "the configuration leads to its geometry template";

    // The copy holds configurations of its own: deleting the source leaves them whole.
    gcFireContGasJetTemplate* const copy = gcFireContGasJetTemplate::New(&m_pool, nullptr);
    *copy = *read;
    ASSERT_EQ(copy->GetGasParticles().GetSize(), 2);
    // A different pointer shows the configuration was duplicated, where a plain pointer copy would
    // leave both templates holding the same one.
    EXPECT_NE(copy->GetGasParticles()[0], config);
    // From here config refers to a deleted object, so the remaining checks go through the copy
    // alone.
    delete read;
    ASSERT_NE(copy->GetGasParticles()[0], nullptr);
    EXPECT_EQ(copy->GetGasParticles()[0]->GetGeomTemplate().Get(), m_gas);
    // Flame templates are referred to and not owned, so the copy names the same object as its
    // source did.
    EXPECT_EQ(copy->GetMainFlameTemplate(), m_mainFlame);
    delete copy;
}

// Versions 1 and 2 read the same form; another, or a gas particle list the block cannot
// hold, is refused and the fields stay as they were.
TEST_F(gcFireContGasJetTemplateTest, ContainerTemplateReadsVersionsOneAndTwo)
{
    const std::string path = m_folder.Path("jet.fct");
    // The accepted versions 1 and 2 are bracketed by 0 and 3. All four blocks have the same
    // contents, so the version number alone decides the outcome.
    const struct {
        unsigned int version;
        unsigned int gasCount;
        bool reads;
    } cases[] = {{1, 1, true}, {2, 1, true}, {3, 1, false}, {0, 1, false}};
    for (const auto& c : cases) {
        // A new object for each case keeps the values of an accepted read from showing up in the
        // refused cases that follow.
        delete m_template;
        m_template = gcFireContGasJetTemplate::New(&m_pool, nullptr);
        // This entry without a geometry template is a marker. After a refused read it must still
        // be there; after an accepted one it must have been replaced by the stored entry, not
        // joined by it. The list size is therefore 1 either way and only the geometry template
        // differs.
        m_template->GetGasParticles().Add(GasConfig(nullptr));
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, c.version);
            // The order of writes is the stored form: base class data, main flame, pilot flame,
            // entry count, the configurations, then the three switches. A write out of place would
            // shift everything read after it.
            WriteContainerTemplateBase(file);
            cHandle(m_mainFlame).Write(block);
            cHandle(m_pilotFlame).Write(block);
            block.Write(c.gasCount);
            if (c.gasCount == 1) {
                // A local object is enough, since only its contents go into the block.
                gcEntityGeomConfig stored(nullptr);
                stored.SetGeomTemplate(cHandle(m_gas));
                block.WriteBase(&stored);
            }
            // The switches follow in the order gas on, burning, pilot light. The first two are
            // true where a fresh template has false, so they reveal whether the read reached them.
            block.Write(true);
            block.Write(true);
            block.Write(false);
        });
        // Created after the file is written, so it holds only what the read logs.
        const LogCapture log;
        EXPECT_EQ(ReadFrom(path, *m_template, &m_pool), c.reads) << c.version;
        EXPECT_EQ(m_template->GetMainFlameTemplate(), c.reads ? m_mainFlame : nullptr) << c.version;
        EXPECT_EQ(m_template->IsGasOn(), c.reads) << c.version;
        EXPECT_EQ(m_template->IsBurning(), c.reads) << c.version;
        ASSERT_EQ(m_template->GetGasParticles().GetSize(), 1) << c.version;
        ASSERT_NE(m_template->GetGasParticles()[0], nullptr) << c.version;
        EXPECT_EQ(m_template->GetGasParticles()[0]->GetGeomTemplate().Get(), c.reads ? m_gas : nullptr)
            << c.version;
        // An accepted read must be silent and a refused one must leave at least one message.
        EXPECT_EQ(log.Messages().empty(), c.reads) << c.version;
    }
}

// A configuration list the block cannot hold fails the read: the flame templates before it
// keep what they read, the switches after it are not taken.
TEST_F(gcFireContGasJetTemplateTest, AConfigurationListTheBlockCannotHoldFailsTheRead)
{
    const std::string path = m_folder.Path("jet.fct");
    WriteDataFile(path, [&](cFile& file) {
        // The current version is used so that the version check passes and the entry count is what
        // makes the read fail.
        cWriteBlock block(file, gcFireContGasJetTemplate::kVersion);
        WriteContainerTemplateBase(file);
        cHandle(m_mainFlame).Write(block);
        cHandle(m_pilotFlame).Write(block);
        // Announces 1,073,741,824 entries while only three switches follow.
        block.Write(0x40000000u);
        block.Write(true);
        block.Write(true);
        block.Write(false);
    });
    const LogCapture log;
    EXPECT_FALSE(ReadFrom(path, *m_template, &m_pool));
    // Unlike a refused version, this failure comes partway through: fields are stored as they are
    // read, so what came before the list stays changed.
    EXPECT_EQ(m_template->GetMainFlameTemplate(), m_mainFlame);
    EXPECT_FALSE(m_template->IsGasOn());
    EXPECT_FALSE(log.Messages().empty());
}

TEST_F(gcFireContGasJetTemplateTest, FlameTemplatesReadVersionsOneAndTwo)
{
    const std::string path = m_folder.Path("flame.ft");
    // Version 1 holds only the base data and leaves the sphere count at 4, the same number the
    // refused versions show. The heat check below tells these cases apart.
    const struct {
        unsigned int version;
        bool reads;
        int sphereCount; // after the read
    } cases[] = {{1, true, 4}, {2, true, 6}, {3, false, 4}, {0, false, 4}};
    for (const auto& c : cases) {
        delete m_flame;
        m_flame = gcFlameGasJetTemplate::New(&m_pool, nullptr);
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, c.version);
            WriteFlameTemplateBase(file, 7.0f, 2.0f);
            // Version 3 gets the extra fields too, so its refusal cannot be put down to a short
            // block. Version 2 stores start radius, end radius and sphere count in that order.
            if (c.version >= 2) {
                block.Write(0.5f);
                block.Write(1.5f);
                block.Write(int32_t {6});
            }
        });
        const LogCapture log;
        EXPECT_EQ(ReadFrom(path, *m_flame, &m_pool), c.reads) << c.version;
        EXPECT_EQ(m_flame->GetSphereCount(), c.sphereCount) << c.version;
        // A sphere count of 6 singles out version 2, the one case that reads an end radius.
        EXPECT_FLOAT_EQ(m_flame->GetEndRadius(), c.sphereCount == 6 ? 1.5f : 0.0f) << c.version;
        EXPECT_FLOAT_EQ(m_flame->GetHeat(), c.reads ? 7.0f : 0.0f) << c.version;

        // The pilot flame has no fields of its own, so its block holds the base data alone
        // whatever the version, and both accepted versions give the same result.
        gcFlameGasJetPilotTemplate* const pilot = gcFlameGasJetPilotTemplate::New(&m_pool, nullptr);
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, c.version);
            WriteFlameTemplateBase(file, 7.0f, 2.0f);
        });
        EXPECT_EQ(ReadFrom(path, *pilot, &m_pool), c.reads) << c.version;
        EXPECT_FLOAT_EQ(pilot->GetRadius(), c.reads ? 2.0f : 0.0f) << c.version;
        delete pilot;
    }

    // The loop ends on version 0, which is refused, so m_flame holds fresh values here. The two
    // values set next differ from the defaults of 0 and 4, so they must have travelled through the
    // file.
    const cPropertyGroup& properties = *gcFlameGasJetTemplate::Properties();
    properties.FindProperty("Start Radius")->SetValue(*m_flame, 0.25f);
    properties.FindProperty("Sphere Count")->SetValue(*m_flame, 3);
    gcFlameGasJetTemplate* const read = gcFlameGasJetTemplate::New(&m_pool, nullptr);
    EXPECT_TRUE(RoundTrip(*m_flame, *read));
    EXPECT_FLOAT_EQ(read->GetStartRadius(), 0.25f);
    EXPECT_EQ(read->GetSphereCount(), 3);
    delete read;
}

} // namespace
