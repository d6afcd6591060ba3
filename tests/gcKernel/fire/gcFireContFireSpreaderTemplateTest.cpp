// The fire spreader's container template and flame template: type records and properties,
// the stored blocks with the versions each reads, refused blocks that keep the fields, the
// copy and the references visited.

#include "FireTestSupport.h"
#include "ScriptDataTestSupport.h"
#include "support/TypeRecordTestSupport.h"

#include "gcKernel/fire/gcFireContFireSpreader.h"
#include "gcKernel/fire/gcFireContFireSpreaderTemplate.h"
#include "gcKernel/fire/gcFlameFireSpreaderTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/geom/eStaticModelTemplate.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using SpreaderTemplate = gcFireContFireSpreaderTemplate;

// Fixture with two kinds of objects. m_template and m_flame are the templates under test: they
// come from New, tests may replace them, and the destructor deletes whatever they point to last.
// The MakeLive objects stand in for what a block refers to: WriteSpreaderBlock stores handles to
// them, and the tests compare the pointers read back with these members.
class gcFireContFireSpreaderTemplateTest : public ScriptDataTest {
protected:
    ~gcFireContFireSpreaderTemplateTest() override
    {
        // The loops below delete the old template before they store a new one in the same member,
        // so both members hold exactly one live object here.
        delete m_template;
        delete m_flame;
    }

    // A spreader block of version around an empty base block: material, flame, the path
    // values 1 to 13, then (version 3) effectCount effects or (version 2) an object list,
    // then shut-off 20, heading 30 and player targeting.
    void WriteSpreaderBlock(const std::string& path, unsigned int version, unsigned int effectCount = 1)
    {
        WriteDataFile(path, [&](cFile& file) {
            // The block lives for the whole lambda, so the base block and all later values are
            // written while it is open.
            cWriteBlock block(file, version);
            WriteContainerTemplateBase(file);
            // Versions 0 and 1 get the same contents, the base block alone, and differ just in the
            // version number. The reader must therefore refuse 0 by its number.
            if (version < 2) {
                return;
            }
            cHandle(m_material).Write(block);
            cHandle(m_flameLive).Write(block);
            // Thirteen different values, in the order PathValues lists them, so two fields swapped
            // by the reader would show up. Small whole numbers are exact as floats, which lets the
            // vectors be compared with plain equality.
            for (int i = 1; i <= 13; ++i) {
                block.Write(float(i));
            }
            // The count is written as given, but at most two handles follow. A count of 0x40000000
            // thus announces far more elements than the block has, while an honest count of 1 is
            // followed by exactly one handle.
            block.Write(effectCount);
            for (unsigned int i = 0; i < effectCount && i < 2; ++i) {
                cHandle(m_effect).Write(block);
            }
            // Written even after an oversized count, so a reader that skipped the bad list and
            // went on would find data here and might change the last three fields.
            block.Write(20.0f);
            block.Write(30.0f);
            block.Write(true);
        });
    }

    gcFlammableMaterial* m_material = MakeLive<gcFlammableMaterial>("Oil");
    gcFlameFireSpreaderTemplate* m_flameLive = MakeLive<gcFlameFireSpreaderTemplate>("Line");
    eStaticModelTemplate* m_effect = MakeLive<eStaticModelTemplate>("Puff");
    // Put into the effect list before a read, as a marker: if it is still there afterwards, the
    // read left the list alone.
    eStaticModelTemplate* m_oldEffect = MakeLive<eStaticModelTemplate>("Old");
    SpreaderTemplate* m_template = SpreaderTemplate::New(&m_pool, nullptr);
    gcFlameFireSpreaderTemplate* m_flame = gcFlameFireSpreaderTemplate::New(&m_pool, nullptr);
};

// The path values in stored order, as the getters give them.
std::vector<float> PathValues(const SpreaderTemplate& t)
{
    // The order must match the values 1 to 13 of WriteSpreaderBlock, because the tests compare
    // whole vectors and not single fields.
    return {t.GetDetectionRadius(), t.GetBurnDuration(), t.GetSpreadDelay(), t.GetSpreadFrequency(), t.GetMinHeat(),
        t.GetMaxHeat(), t.GetMinOdds(), t.GetMaxOdds(), t.GetMinLength(), t.GetMaxLength(), t.GetMinNodeDistance(),
        t.GetMaxNodeDistance(), t.GetNodeVariance()};
}

// These serve twice: as the values of a fresh template and as what must remain after a refused
// version or a block with the base alone.
const std::vector<float> kDefaultPathValues {2.0f, 2.0f, 0.1f, 5.0f, 0.0f, 1.0f, 0.0f, 1.0f, 3.0f, 5.0f, 0.5f, 0.5f,
    0.5f};

TEST_F(gcFireContFireSpreaderTemplateTest, TypeRecordsPropertiesAndFreshValues)
{
    ExpectTypeRecords({
        {SpreaderTemplate::Type(), 729, "Fire Spreader Fire Cont Template", "gcFireContTemplate", "FireControllerTemplates"},
        {gcFlameFireSpreaderTemplate::Type(), 728, "Flame Fire Spreader Template", "gcFlameTemplate",
         "FlameTemplates"},
        {gcFireContFireSpreader::Type(), 730, "Fire Spreader Fire Cont", "gcFireCont", nullptr},
    });
    EXPECT_EQ(m_template->GetInstanceType(), gcFireContFireSpreader::Type());
    EXPECT_EQ(PathValues(*m_template), kDefaultPathValues);
    EXPECT_FLOAT_EQ(m_template->GetShutoffDistance(), 15.0f);
    EXPECT_FLOAT_EQ(m_template->GetHeadingVariance(), 0.0f);
    EXPECT_FALSE(m_template->GetTargetPlayer());
    EXPECT_EQ(m_template->GetFlammableMaterial(), nullptr);
    EXPECT_EQ(m_template->GetFlameTemplate(), nullptr);
    EXPECT_EQ(m_template->GetEffectsParticles().GetSize(), 0);

    const cPropertyGroup* const general = SpreaderTemplate::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), gcFireContTemplate::Properties());
    // The flame template shares the group object of its base, so its heat and radius are set
    // through gcFlameTemplate::Properties() further down.
    EXPECT_EQ(gcFlameFireSpreaderTemplate::Properties(), gcFlameTemplate::Properties()) << "no property of its own";
    const struct {
        const char* name;
        const char* description;
        double minimum;
        double maximum; // 0: no range
        bool list;
    } rows[] = {
        {"Flammable Material", "Material that specifies how the object ignites and burns.", 0, 0, false},
        {"Flame Template", "Flame template spawned on this object.", 0, 0, false},
        {"Detection Radius", "Radius to detect heat within.", 0, 10000, false},
        {"Burn Duration", "Amount of time the fire burns before burning out. 0 for infinite", 0, 10000, false},
        {"Spread Delay", "Time delay before spreading to next node. 0 for single frame.", 0, 10000, false},
        {"Spread Frequency", "Time between attempts to spread.", 0, 10000, false},
        {"Min Heat", "Amount of heat required for spreading.  Corresponds to a probability of Min Odds.", 0, 10000,
         false},
        {"Max Heat", "Amount of heat required for a spread probability of Max Odds.", 0, 10000, false},
        {"Min Odds", "Probability of spreading at Min Heat.", 0, 10000, false},
        {"Max Odds", "Probability of spreading at Max Heat or greater.", 0, 10000, false},
        {"Min Length", "Minimum length for the spawned path.", 0, 10000, false},
        {"Max Length", "Maximum length for the spawned path.", 0, 10000, false},
        {"Min Node Distance", "Minimum distance between fire nodes on the spawned path.", 0.1, 10000, false},
        {"Max Node Distance", "Maximum distance between fire nodes on the spawned path.", 0.1, 10000, false},
        {"Node Variance", "Maximum distance a fire node cam be spawned away from the center of the spawned path.", 0,
         10000, false},
        {"Effects Particles", "Particle system for spawn effect.", 0, 0, true},
        {"Shutoff Distance", "Distance from player at which this spreader will shut off.", 5, 50, false},
        {"Heading Variance", "Number of degrees the heading of this spreader will vary.", 0, 180, false},
        {"Target Player", "Whether or not this spreader targets the player.", 0, 0, false},
    };
    for (const auto& row : rows) {
        const cPropertyDesc* const desc = general->FindProperty(row.name);
        // An assert and not an expect, because the pointer is dereferenced right after it.
        ASSERT_NE(desc, nullptr) << row.name;
        EXPECT_STREQ(desc->GetDescription(), row.description);
        EXPECT_EQ(desc->IsList(), row.list) << row.name;
        // A maximum of 0 in the table skips the range check, as for "Target Player"; "Shutoff
        // Distance" with 5 and 50 goes through it.
        if (row.maximum > 0.0) {
            ASSERT_NE(desc->GetParams(), nullptr) << row.name;
            // Minimums are compared as floats because 0.1 has no exact binary form: 0.1f widened
            // to double differs from the double 0.1. The maximums are whole numbers, exact in both
            // types, so they can be compared directly.
            EXPECT_FLOAT_EQ(float(desc->GetParams()->minimum), float(row.minimum)) << row.name;
            EXPECT_EQ(desc->GetParams()->maximum, row.maximum) << row.name;
        }
    }
}

// A refused version keeps every field; a list the block cannot hold fails the read after the
// fields before it were read, and an effect list left empty.
TEST_F(gcFireContFireSpreaderTemplateTest, ReadsVersionsOneToThreeAndRefusesTheRest)
{
    const std::string path = m_folder.Path("spreader.fct");
    std::vector<float> stored;
    for (int i = 1; i <= 13; ++i) {
        // Mirrors the loop in WriteSpreaderBlock; the two must change together.
        stored.push_back(float(i));
    }
    const eStaticModelTemplate* const none = nullptr; // the effect list left empty
    const struct {
        unsigned int version;
        unsigned int effects;
        bool reads;
        // The expected fields are split at the effect list, since that is where a read can fail
        // halfway. Version 3 with 0x40000000 effects has front true and back false: material,
        // flame and path values are taken, then the list fails and shut-off, heading and targeting
        // keep their defaults.
        bool front; // material, flame and path values taken
        bool back; // shut-off, heading and targeting taken
        const eStaticModelTemplate* effect;
    } cases[] = {
        {3, 1, true, true, true, m_effect},
        {2, 1, true, true, true, m_oldEffect}, // an object list, dropped
        {1, 1, true, false, false, m_oldEffect}, // the base block alone
        {4, 1, false, false, false, m_oldEffect},
        {0, 1, false, false, false, m_oldEffect},
        {3, 0x40000000u, false, true, false, none}, // an effect list the block cannot hold
        {2, 0x40000000u, false, true, false, m_oldEffect},
    };
    // The effect column tells three outcomes apart. Version 3 with one effect replaces the marker
    // by m_effect, version 2 keeps the marker because its list is dropped, and version 3 with an
    // oversized count leaves the list empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << ", " << c.effects << " effects");
        delete m_template;
        // A fresh template for each case, otherwise values read by an earlier case would pass for
        // kept or newly read ones.
        m_template = SpreaderTemplate::New(&m_pool, nullptr);
        m_template->GetEffectsParticles().SetSize(1, cHandleT<eGeomTemplate>(m_oldEffect));
        WriteSpreaderBlock(path, c.version, c.effects);
        // Opened after the file is written, so the capture covers the read and not the
        // preparation.
        const LogCapture log;
        EXPECT_EQ(ReadFrom(path, *m_template, &m_pool), c.reads);
        // Shows that a failed read is not rolled back: with an oversized count the result is false
        // and yet the path values are the stored ones.
        EXPECT_EQ(PathValues(*m_template), c.front ? stored : kDefaultPathValues);
        EXPECT_EQ(m_template->GetFlammableMaterial(), c.front ? m_material : nullptr);
        EXPECT_EQ(m_template->GetFlameTemplate(), c.front ? m_flameLive : nullptr);
        EXPECT_FLOAT_EQ(m_template->GetShutoffDistance(), c.back ? 20.0f : 15.0f);
        EXPECT_FLOAT_EQ(m_template->GetHeadingVariance(), c.back ? 30.0f : 0.0f);
        // The flag can serve as the expected value itself, because the block stores true and a
        // fresh template has false.
        EXPECT_EQ(m_template->GetTargetPlayer(), c.back);
        if (c.effect == nullptr) {
            EXPECT_EQ(m_template->GetEffectsParticles().GetSize(), 0);
        } else {
            // Stops the test before element 0 is fetched from a list that may be empty.
            ASSERT_EQ(m_template->GetEffectsParticles().GetSize(), 1);
            EXPECT_EQ(m_template->GetEffectsParticles()[0].Get(), c.effect);
        }
        // Checked in both directions: a failed read must log a line with the class name, and a
        // successful one must not, which covers the dropped list of version 2 as well.
        EXPECT_EQ(log.Contains("gcFireContFireSpreaderTemplate"), !c.reads);
    }
}

TEST_F(gcFireContFireSpreaderTemplateTest, FlameTemplateReadsVersionsOneAndTwo)
{
    const std::string path = m_folder.Path("flame.ft");
    const struct {
        unsigned int version;
        // Versions 1 and 2 are written with identical contents, the base block alone, so the
        // number by itself decides whether the read succeeds.
        bool reads;
    } cases[] = {{1, true}, {2, true}, {3, false}, {0, false}};
    for (const auto& c : cases) {
        delete m_flame;
        // Heat and radius start at 0 on a new template. After a refused version they must still be
        // 0, which a template reused from the version 2 case, with 7 and 2, could not show.
        m_flame = gcFlameFireSpreaderTemplate::New(&m_pool, nullptr);
        WriteDataFile(path, [&](cFile& file) {
            // Nothing is written through the block directly; it is there to enclose the base block
            // that follows.
            const cWriteBlock block(file, c.version);
            WriteFlameTemplateBase(file, 7.0f, 2.0f);
        });
        const LogCapture log;
        EXPECT_EQ(ReadFrom(path, *m_flame, &m_pool), c.reads) << c.version;
        EXPECT_FLOAT_EQ(m_flame->GetHeat(), c.reads ? 7.0f : 0.0f) << c.version;
        EXPECT_FLOAT_EQ(m_flame->GetRadius(), c.reads ? 2.0f : 0.0f) << c.version;
    }
}

TEST_F(gcFireContFireSpreaderTemplateTest, RoundTripsCopiesWithItsOwnEffectsAndVisitsMaterialFlameThenEffects)
{
    const cPropertyGroup& properties = *SpreaderTemplate::Properties();
    // The five values set by name all differ from the defaults (0.1, 5, 15, 0 and false), so a
    // field lost in the round trip would fall back to its default and be noticed.
    properties.FindProperty("Spread Delay")->SetValue(*m_template, 0.25f);
    properties.FindProperty("Max Length")->SetValue(*m_template, 8.0f);
    properties.FindProperty("Shutoff Distance")->SetValue(*m_template, 40.0f);
    properties.FindProperty("Heading Variance")->SetValue(*m_template, 90.0f);
    properties.FindProperty("Target Player")->SetValue(*m_template, true);
    m_template->SetFlammableMaterial(cHandleT<gcFlammableMaterial>(m_material));
    m_template->SetFlameTemplate(cHandleT<gcFlameFireSpreaderTemplate>(m_flameLive));
    // Fills both elements with m_effect, then the second is replaced. Two different elements let
    // the checks below see their order as well as their number.
    m_template->GetEffectsParticles().SetSize(2, cHandleT<eGeomTemplate>(m_effect));
    m_template->GetEffectsParticles()[1] = cHandleT<eGeomTemplate>(m_oldEffect);

    SpreaderTemplate* const read = SpreaderTemplate::New(&m_pool, nullptr);
    EXPECT_TRUE(RoundTrip(*m_template, *read));
    // Also covers the path values that were left at their defaults.
    EXPECT_EQ(PathValues(*read), PathValues(*m_template));
    EXPECT_FLOAT_EQ(read->GetSpreadDelay(), 0.25f);
    EXPECT_FLOAT_EQ(read->GetMaxLength(), 8.0f);
    EXPECT_FLOAT_EQ(read->GetShutoffDistance(), 40.0f);
    EXPECT_FLOAT_EQ(read->GetHeadingVariance(), 90.0f);
    EXPECT_TRUE(read->GetTargetPlayer());
    EXPECT_EQ(read->GetFlammableMaterial(), m_material);
    EXPECT_EQ(read->GetFlameTemplate(), m_flameLive);
    ASSERT_EQ(read->GetEffectsParticles().GetSize(), 2);
    EXPECT_EQ(read->GetEffectsParticles()[1].Get(), m_oldEffect);

    std::vector<cBase*> visited;
    // The callback captures nothing, and the result vector travels through the context pointer,
    // which the lambda casts back to the type passed in at the end of the call.
    read->VisitReferences(0, nullptr, [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    }, &visited, 0);
    // Each is followed into what it refers to after it.
    const std::vector<cBase*> order {read, m_material, m_flameLive, m_effect, m_oldEffect};
    std::vector<cBase*> firsts;
    // Reduces the visits to the first appearance of each of the five expected objects. A sequence
    // of read, material, something else, material, flame becomes read, material, flame. Further
    // references reached through these objects therefore do not disturb the comparison.
    for (cBase* const object : visited) {
        if (std::find(order.begin(), order.end(), object) != order.end() &&
            std::find(firsts.begin(), firsts.end(), object) == firsts.end()) {
            firsts.push_back(object);
        }
    }
    // One comparison checks both things: an object that was not visited makes the list shorter,
    // and a wrong order moves its entries.
    EXPECT_EQ(firsts, order);

    // The copy owns its own effect list: it outlives the source.
    SpreaderTemplate* const copy = SpreaderTemplate::New(&m_pool, nullptr);
    *copy = *read;
    // The source goes first, on purpose: a list shared by both would be destroyed here and the
    // checks on the copy would fail. From here on read must not be used.
    delete read;
    ASSERT_EQ(copy->GetEffectsParticles().GetSize(), 2);
    EXPECT_EQ(copy->GetEffectsParticles()[0].Get(), m_effect);
    EXPECT_FLOAT_EQ(copy->GetShutoffDistance(), 40.0f);
    // The fixture destructor knows m_template and m_flame alone, so objects made inside the test
    // are deleted by hand.
    delete copy;

    // Set through the base group on the derived object, which works because the derived type has
    // no group of its own.
    gcFlameTemplate::Properties()->FindProperty("Heat")->SetValue(*m_flame, 6.0f);
    gcFlameFireSpreaderTemplate* const flame = gcFlameFireSpreaderTemplate::New(&m_pool, nullptr);
    EXPECT_TRUE(RoundTrip(*m_flame, *flame));
    EXPECT_FLOAT_EQ(flame->GetHeat(), 6.0f);
    delete flame;
}

} // namespace
