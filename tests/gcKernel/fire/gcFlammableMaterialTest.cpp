// The flammable material: its type record and properties, its stored block and the older
// versions it reads, copies.

#include "FireTestSupport.h"
#include "ScriptDataTestSupport.h"

#include "gcKernel/fire/gcFlammableMaterial.h"
#include "gcKernel/fire/gcFlammableMaterialGroup.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <string>

namespace {

// Pins down the flammable material's type record, its property table, the block versions it reads
// and its copying. The fixture owns one material made from the pool and deletes it when the test
// ends. A version test writes a file by hand with WriteBlock, reads it into a fresh material
// through ReadFrom, and compares the getters with what that version should yield. The last test
// sets values through the property descriptors instead, then sends them through RoundTrip and an
// assignment.
class gcFlammableMaterialTest : public ScriptDataTest {
protected:
    ~gcFlammableMaterialTest() override { delete m_material; }

    // A hand-made block of version with the fields that version holds.
    void WriteBlock(const std::string& path, unsigned int version, float ignition, float cooldown, float maxTemp)
    {
        // The block is a local of the lambda, so it is destroyed while the file it writes to is
        // still open.
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, version);
            WriteEmptyObjectPart(file);
            block.Write(ignition);
            // Versions are cumulative: 1 holds the ignition alone, 2 adds the cooldown, 3 adds the
            // maximum. Version 0 gets the fields of 1 and version 4 those of 3.
            if (version >= 2) {
                block.Write(cooldown);
            }
            if (version >= 3) {
                block.Write(maxTemp);
            }
        });
    }

    gcFlammableMaterial* m_material = gcFlammableMaterial::New(&m_pool, nullptr);
};

TEST_F(gcFlammableMaterialTest, TypeRecordPropertiesAndDefaults)
{
    const cType* const type = gcFlammableMaterial::Type();
    EXPECT_EQ(type->GetTypeId(), 621u);
    EXPECT_STREQ(type->GetFriendlyName(), "Flammable Material");
    EXPECT_STREQ(type->GetDataDirectory(), "FlammableMaterials");
    EXPECT_STREQ(type->GetFileExtension(), "fm");
    EXPECT_EQ(type->GetFlags(), 5u);
    EXPECT_FALSE(type->IsAbstract());

    const struct {
        const char* name;
        float value;
        const char* description;
    } rows[] = {
        {"Ignition Temp", 100.0f, "Temperature at which the material ignites."},
        {"Cooldown Rate", 1.0f, "Rate at which non-burning nodes cool down."},
        {"Max Temp", 1.0f, "Maximum tempurature a node can reach."},
    };
    const cPropertyGroup* const general = gcFlammableMaterial::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), cNamed::Properties());
    for (const auto& row : rows) {
        const cPropertyDesc* const desc = general->FindProperty(row.name);
        // A missing property ends the test here, before desc is dereferenced.
        ASSERT_NE(desc, nullptr) << row.name;
        EXPECT_STREQ(desc->GetDescription(), row.description);
        ASSERT_NE(desc->GetParams(), nullptr) << row.name;
        EXPECT_EQ(desc->GetParams()->minimum, 0.0) << row.name;
        EXPECT_EQ(desc->GetParams()->maximum, 10000.0) << row.name;
        // Zero matches none of the expected defaults, so a GetValue that stored nothing would be
        // noticed.
        float value = 0.0f;
        EXPECT_TRUE(desc->GetValue(*m_material, value));
        EXPECT_FLOAT_EQ(value, row.value) << row.name;
    }

    gcFlammableMaterialGroup* const group = gcFlammableMaterialGroup::New(&m_pool, nullptr);
    EXPECT_EQ(gcFlammableMaterialGroup::Type()->GetTypeId(), 622u);
    EXPECT_STREQ(gcFlammableMaterialGroup::Type()->GetFriendlyName(), "FlammableMaterialGroup");
    EXPECT_EQ(group->GetManagedType(), type);
    EXPECT_STREQ(group->GetFileExtension(), "fm");
    delete group;
}

TEST_F(gcFlammableMaterialTest, ReadsEveryVersionItTakesAndRefusesOthers)
{
    // Every case is fed ignition 250, cooldown 3 and maximum 900, cut down to what its version
    // holds. Version 1 therefore keeps the default cooldown 1 and derives 2 * 250 = 500 as
    // maximum; version 3 takes the stored 900. A refused version must leave all three defaults:
    // 100, 1 and 1.
    const struct {
        unsigned int version;
        bool reads;
        float cooldown; // expected
        float maxTemp; // expected
    } cases[] = {
        {1, true, 1.0f, 500.0f}, // cooldown kept, maximum twice the ignition
        {2, true, 3.0f, 500.0f},
        {3, true, 3.0f, 900.0f},
        {0, false, 1.0f, 1.0f},
        {4, false, 1.0f, 1.0f},
    };
    const std::string path = m_folder.Path("material.fm");
    for (const auto& c : cases) {
        // A new material for each case, because a field the version lacks must show its default
        // and not the value read in the case before.
        delete m_material;
        m_material = gcFlammableMaterial::New(&m_pool, nullptr);
        WriteBlock(path, c.version, 250.0f, 3.0f, 900.0f);
        // Capturing anew in each pass keeps a refusal logged for one version from counting for the
        // next.
        const LogCapture log;
        EXPECT_EQ(ReadFrom(path, *m_material, &m_pool), c.reads) << c.version;
        EXPECT_FLOAT_EQ(m_material->GetIgnitionTemp(), c.reads ? 250.0f : 100.0f) << c.version;
        EXPECT_FLOAT_EQ(m_material->GetCooldownRate(), c.cooldown) << c.version;
        EXPECT_FLOAT_EQ(m_material->GetMaxTemp(), c.maxTemp) << c.version;
        EXPECT_EQ(log.Contains("gcFlammableMaterial"), !c.reads) << c.version;
    }
}

TEST_F(gcFlammableMaterialTest, RoundTripsAndCopies)
{
    const cPropertyGroup* const properties = gcFlammableMaterial::Properties();
    // All three values differ from the defaults 100, 1 and 1, so a field lost on the way through
    // the file would show.
    properties->FindProperty("Ignition Temp")->SetValue(*m_material, 320.0f);
    properties->FindProperty("Cooldown Rate")->SetValue(*m_material, 7.5f);
    properties->FindProperty("Max Temp")->SetValue(*m_material, 800.0f);

    gcFlammableMaterial* const read = gcFlammableMaterial::New(&m_pool, nullptr);
    EXPECT_TRUE(RoundTrip(*m_material, *read));
    EXPECT_FLOAT_EQ(read->GetIgnitionTemp(), 320.0f);
    EXPECT_FLOAT_EQ(read->GetCooldownRate(), 7.5f);
    EXPECT_FLOAT_EQ(read->GetMaxTemp(), 800.0f);
    delete read;

    gcFlammableMaterial copy(nullptr);
    copy = *m_material;
    EXPECT_FLOAT_EQ(copy.GetIgnitionTemp(), 320.0f);
    EXPECT_FLOAT_EQ(copy.GetMaxTemp(), 800.0f);

}

} // namespace
