// The flame template: its type record, properties and starting values, its stored block with
// every older version it reads, refused blocks, and the references it visits.

#include "FireTestSupport.h"
#include "ScriptDataTestSupport.h"

#include "gcKernel/fire/gcFlameTemplateGroup.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/geom/eStaticModelTemplate.h"

#include <string>
#include <vector>

namespace {

// Writes flame template files by hand for versions 0 to 5 and reads them into a tFlameTemplate,
// comparing heat, radius, flame list and steam with what each version holds. WriteBlock is the
// counterpart of the template's own reader, so its order of fields has to match that reader
// exactly. Other tests check the type record and property groups, a round trip through the
// template's own writer and the order in which references are visited.
class gcFlameTemplateTest : public ScriptDataTest {
protected:
    // The template is deleted here, while the pool it was made in, a member of the base fixture,
    // still exists.
    ~gcFlameTemplateTest() override { delete m_template; }

    // A hand-made block of version with the fields that version holds: the obsolete list
    // (one handle) of versions 1 and 2, Heat 40, Radius 6, "Flame" with flameCount handles
    // of the fire geometry, "Steam".
    void WriteBlock(const std::string& path, unsigned int version, unsigned int flameCount = 1)
    {
        // The fields are written bare, with no names or tags, so their order and the version tests
        // below are the whole format.
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, version);
            WriteEmptyObjectPart(file);
            if (version <= 2) {
                cArray<cHandle> obsolete;
                // The reader has to step over this list to reach the heat; if it did not, the 40
                // expected from versions 1 and 2 would not come out.
                obsolete.SetSize(1, cHandle(m_fire));
                obsolete.Write(block);
            }
            block.Write(40.0f);
            if (version >= 2) {
                block.Write(6.0f);
            }
            if (version >= 3) {
                // The count is written as given, even if fewer handles follow.
                block.Write(flameCount);
                // At most four handles are written, so a huge count stays in the file as a false
                // claim without making the file huge.
                for (unsigned int i = 0; i < flameCount && i < 4; ++i) {
                    cHandle(m_fire).Write(block);
                }
            }
            if (version >= 4) {
                cHandle(m_steam).Write(block);
            }
        });
    }

    eStaticModelTemplate* m_fire = MakeLive<eStaticModelTemplate>("Fire");
    eStaticModelTemplate* m_smoke = MakeLive<eStaticModelTemplate>("Smoke");
    eStaticModelTemplate* m_steam = MakeLive<eStaticModelTemplate>("Steam");
    tFlameTemplate* m_template = tFlameTemplate::New(&m_pool);
};

TEST_F(gcFlameTemplateTest, TypeRecordPropertiesAndAFreshTemplate)
{
    const cType* const type = gcFlameTemplate::Type();
    EXPECT_EQ(type->GetTypeId(), 623u);
    EXPECT_STREQ(type->GetFriendlyName(), "Flame Template");
    EXPECT_STREQ(type->GetDataDirectory(), "FlameTemplates");
    EXPECT_STREQ(type->GetFileExtension(), "ft");
    EXPECT_EQ(type->GetFlags(), 5u);
    // Being abstract, the type cannot be created directly, which is why the tests build a
    // tFlameTemplate.
    EXPECT_TRUE(type->IsAbstract());

    // A template never read gives no heat over no radius.
    EXPECT_EQ(m_template->GetHeat(), 0.0f);
    EXPECT_EQ(m_template->GetRadius(), 0.0f);
    EXPECT_EQ(m_template->GetFireParticleSysTemplates().GetSize(), 0);
    EXPECT_EQ(m_template->GetSteamTemplate().Get(), nullptr);

    // Properties returns the innermost group, Heat. Its parent is Particles, and above that come
    // the properties of cNamed.
    const cPropertyGroup* const heat = gcFlameTemplate::Properties();
    ASSERT_NE(heat->GetParent(), nullptr);
    EXPECT_STREQ(heat->GetName(), "Heat");
    EXPECT_STREQ(heat->GetParent()->GetName(), "Particles");
    EXPECT_EQ(heat->GetParent()->GetParent(), cNamed::Properties());
    const struct {
        const char* name;
        const char* description;
        double maximum; // 0: no range
        bool list;
    } rows[] = {
        {"Flame", "Particle system for the main flame.", 0.0, true},
        {"Steam", "Particle system for the steam effect.", 0.0, false},
        {"Heat", "Amount of heat generated per second.", 10000.0, false},
        {"Radius", "Size of the heat emitting sphere.", 1000.0, false},
    };
    for (const auto& row : rows) {
        // The search starts at the Heat group for all four rows, so it has to find the particle
        // properties as well as the numbers.
        const cPropertyDesc* const desc = heat->FindProperty(row.name);
        ASSERT_NE(desc, nullptr) << row.name;
        EXPECT_STREQ(desc->GetDescription(), row.description);
        EXPECT_EQ(desc->IsList(), row.list) << row.name;
        // The two particle references have no range, so only Heat and Radius are checked for
        // limits.
        if (row.maximum > 0.0) {
            ASSERT_NE(desc->GetParams(), nullptr) << row.name;
            EXPECT_EQ(desc->GetParams()->minimum, 0.0) << row.name;
            EXPECT_EQ(desc->GetParams()->maximum, row.maximum) << row.name;
        }
    }

    gcFlameTemplateGroup* const group = gcFlameTemplateGroup::New(&m_pool, nullptr);
    EXPECT_EQ(gcFlameTemplateGroup::Type()->GetTypeId(), 624u);
    EXPECT_STREQ(gcFlameTemplateGroup::Type()->GetFriendlyName(), "FlameTemplateGroup");
    EXPECT_EQ(group->GetManagedType(), type);
    EXPECT_STREQ(group->GetDataDirectory(), "FlameTemplates");
    delete group;
}

TEST_F(gcFlameTemplateTest, ReadsEveryVersionItTakesAndRefusesOthers)
{
    const struct {
        unsigned int version;
        bool reads;
        float radius;
        int flames;
        bool steam;
    } cases[] = {
        {1, true, 0.0f, 0, false}, // the obsolete list dropped, no radius yet
        {2, true, 6.0f, 0, false},
        {3, true, 6.0f, 1, false},
        {4, true, 6.0f, 1, true},
        {0, false, 0.0f, 0, false},
        {5, false, 0.0f, 0, false},
    };
    const std::string path = m_folder.Path("flame.ft");
    for (const auto& c : cases) {
        // A fresh template for each case, so that a field the block lacks shows its starting value
        // and not what the case before left behind.
        delete m_template;
        m_template = tFlameTemplate::New(&m_pool);
        WriteBlock(path, c.version);
        // Made anew in each pass, so that the message of one refused version is not counted for
        // another.
        const LogCapture log;
        EXPECT_EQ(ReadFrom(path, *m_template, &m_pool), c.reads) << c.version;
        // A refused version leaves the heat at its starting 0, although the file holds 40.
        EXPECT_FLOAT_EQ(m_template->GetHeat(), c.reads ? 40.0f : 0.0f) << c.version;
        EXPECT_FLOAT_EQ(m_template->GetRadius(), c.radius) << c.version;
        ASSERT_EQ(m_template->GetFireParticleSysTemplates().GetSize(), c.flames) << c.version;
        if (c.flames > 0) {
            EXPECT_EQ(m_template->GetFireParticleSysTemplates()[0].Get(), m_fire) << c.version;
        }
        EXPECT_EQ(m_template->GetSteamTemplate().Get(), c.steam ? m_steam : nullptr) << c.version;
        // The log names the template exactly when the version was refused; the accepted ones read
        // without such a message.
        EXPECT_EQ(log.Contains("gcFlameTemplate"), !c.reads) << c.version;
    }
}

// The fields before the list keep what they read; the list is left empty, the steam as it was.
TEST_F(gcFlameTemplateTest, AFlameListTheBlockCannotHoldFailsTheReadAndLeavesTheListEmpty)
{
    // The smoke model appears nowhere in the file, so finding it afterwards means a field was left
    // alone, and not finding it means the field was cleared or read.
    m_template->GetFireParticleSysTemplates().SetSize(1, cHandleT<eGeomTemplate>(m_smoke));
    m_template->SetSteamTemplate(cHandleT<eGeomTemplate>(m_smoke));
    const std::string path = m_folder.Path("flame.ft");
    // The block claims 1073741824 flames but carries four handles. The read has to stop at the
    // list, so the steam handle behind it is not taken either.
    WriteBlock(path, gcFlameTemplate::kVersion, 0x40000000u);
    const LogCapture log;
    EXPECT_FALSE(ReadFrom(path, *m_template, &m_pool));
    EXPECT_EQ(m_template->GetHeat(), 40.0f);
    EXPECT_EQ(m_template->GetRadius(), 6.0f);
    EXPECT_EQ(m_template->GetFireParticleSysTemplates().GetSize(), 0);
    EXPECT_EQ(m_template->GetSteamTemplate().Get(), m_smoke);
    EXPECT_FALSE(log.Messages().empty());
}

TEST_F(gcFlameTemplateTest, RoundTripsAndVisitsItsGeometryTemplatesInOrder)
{
    const cPropertyGroup* const properties = gcFlameTemplate::Properties();
    // Heat and radius are set through their property descriptions, so the round trip covers these
    // setters too.
    properties->FindProperty("Heat")->SetValue(*m_template, 75.0f);
    properties->FindProperty("Radius")->SetValue(*m_template, 12.5f);
    gcFlameTemplate::GeomTemplates& flames = m_template->GetFireParticleSysTemplates();
    // Both entries start as the fire model and the second is then replaced, so that a change of
    // order would show.
    flames.SetSize(2, cHandleT<eGeomTemplate>(m_fire));
    flames[1] = cHandleT<eGeomTemplate>(m_smoke);
    m_template->SetSteamTemplate(cHandleT<eGeomTemplate>(m_steam));

    tFlameTemplate* const read = tFlameTemplate::New(&m_pool);
    EXPECT_TRUE(RoundTrip(*m_template, *read));
    EXPECT_FLOAT_EQ(read->GetHeat(), 75.0f);
    EXPECT_FLOAT_EQ(read->GetRadius(), 12.5f);
    ASSERT_EQ(read->GetFireParticleSysTemplates().GetSize(), 2);
    EXPECT_EQ(read->GetFireParticleSysTemplates()[1].Get(), m_smoke);
    EXPECT_EQ(read->GetSteamTemplate().Get(), m_steam);

    std::vector<cBase*> visited;
    // The callback captures nothing and gets the vector through the context pointer, which is cast
    // back here.
    read->VisitReferences(0, nullptr, [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    }, &visited, 0);
    // The template reports itself first, then the flame entries in list order and the steam last.
    EXPECT_EQ(visited, (std::vector<cBase*> {read, m_fire, m_smoke, m_steam}));
    delete read;
}

} // namespace
