/*
 * Checks how the biped's body configuration, its template and its controller are stored, and which
 * older block versions still load. Blocks of the present version come from the objects' own Write,
 * while blocks of other versions are put together by hand from a version number, the base class's
 * part and the fields that follow. Each is read back through the fixture's Read into a separate
 * object. The last test checks the property names and descriptions.
 */
#include "eRuntime/physics/controller/eBipedControllerConfig.h"

#include "eRuntime/physics/controller/eBipedController.h"
#include "eRuntime/physics/controller/eBipedControllerTemplate.h"

#include "ConfigBlockTest.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Blocks of the biped's configuration, template and controller, read inside an outer block.
class eBipedControllerBlocksTest : public ConfigBlockTest {};

} // namespace

TEST_F(eBipedControllerBlocksTest, TemplateAndConfigRoundTrip)
{
    // In the pool, where the read list makes its elements.
    const std::unique_ptr<eBipedControllerTemplate> tmplObject(eBipedControllerTemplate::New(&m_pool, nullptr));
    eBipedControllerTemplate& tmpl = *tmplObject;
    EXPECT_EQ(tmpl.GetMaxSlope(), 50.0f);
    EXPECT_EQ(tmpl.GetGravityScale(), 1.0f);
    EXPECT_EQ(tmpl.GetInstanceType(), eBipedController::Type());
    eBipedControllerConfig* const body = eBipedControllerConfig::New(&m_pool, &tmpl);
    body->SetConfigName(cName("Body"));
    body->SetMass(80.0f);
    tmpl.GetBodyConfigs().Add(body);
    tmpl.SetCollisionMask(0x6);
    tmpl.SetMaxSlope(35.0f);
    tmpl.SetGravityScale(2.0f);

    // A second template that still has its defaults, so the values expected below can only have
    // come from the block.
    const std::unique_ptr<eBipedControllerTemplate> readObject(eBipedControllerTemplate::New(&m_pool, nullptr));
    eBipedControllerTemplate& read = *readObject;
    ASSERT_TRUE(Read(read, [&](cFile& file) { tmpl.Write(file); }));
    EXPECT_EQ(read.GetMaxSlope(), 35.0f);
    EXPECT_EQ(read.GetGravityScale(), 2.0f);
    EXPECT_EQ(read.GetCollisionMask(), 0x6u);
    ASSERT_EQ(read.GetBodyConfigs().GetSize(), 1);
    const auto* const readBody = static_cast<const eBipedControllerConfig*>(read.GetBodyConfigs().Get(0));
    ASSERT_TRUE(readBody->IsA(eBipedControllerConfig::Type()));
    EXPECT_EQ(readBody->GetConfigName(), cName("Body"));
    EXPECT_EQ(readBody->GetMass(), 80.0f);
    // The inverse is not set by the test; it has to follow from the mass of 80.
    EXPECT_EQ(readBody->GetInvMass(), 1.0f / 80.0f);

    eBipedController controller(nullptr);
    eBipedController readController(nullptr);
    EXPECT_TRUE(Read(readController, [&](cFile& file) { controller.Write(file); }));
}

TEST_F(eBipedControllerBlocksTest, OldConfigsGiveTheirMaskToADefaultTemplate)
{
    struct Case {
        unsigned int version;
        unsigned int templateMask; // before the read
        float mass; // after it
        unsigned int maskAfter;
    };
    // Version 2 stores a mask, version 3 a mask and a mass, version 4 a mass alone. The mask 0x9
    // moves to the template only if that still has mask 1. In the third case the template has 0x4,
    // so the stored mask is dropped, yet it must still be read past for the mass of 7 to come out
    // right.
    const Case cases[] = {
        {2, 1, 1.0f, 0x9}, // a mask, no mass
        {3, 1, 7.0f, 0x9},
        {3, 0x4, 7.0f, 0x4}, // a template that has its own mask keeps it
        {4, 1, 7.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " " << c.templateMask);
        eBipedControllerTemplate tmpl(nullptr);
        tmpl.SetCollisionMask(c.templateMask);
        eBipedControllerConfig read(&tmpl);
        const eBipedControllerConfig named(nullptr);
        ASSERT_TRUE(Read(read, [&](cFile& file) {
            cWriteBlock block(file, c.version);
            // The qualified call writes only the base part into the block opened here. The biped
            // configuration's own Write would not give the chosen version's layout.
            named.ePhysicsControllerConfig::Write(file);
            if (c.version < 4) {
                block.Write(0x9u);
            }
            if (c.version >= 3) {
                block.Write(7.0f);
            }
        }));
        EXPECT_EQ(read.GetMass(), c.mass);
        EXPECT_EQ(tmpl.GetCollisionMask(), c.maskAfter);
    }
}

TEST_F(eBipedControllerBlocksTest, VersionsNoReaderTakesFailAndLeaveTheObjectAsItWas)
{
    const eBipedControllerConfig named(nullptr);
    // These versions lie just outside the accepted range of 2 to 4. The mass of 3 differs from
    // both the default 1 and the stored 9, so either a reset or a partial read would show.
    for (const unsigned int version : {1u, 5u}) {
        SCOPED_TRACE(version);
        eBipedControllerConfig config(nullptr);
        config.SetMass(3.0f);
        EXPECT_FALSE(Read(config, [&](cFile& file) {
            cWriteBlock block(file, version);
            named.ePhysicsControllerConfig::Write(file);
            block.Write(9.0f);
        }));
        EXPECT_EQ(config.GetMass(), 3.0f);
    }
    const eBipedControllerTemplate base(nullptr);
    // The template takes versions 3 and 4 only, so version 2, good for a configuration, is refused
    // here.
    for (const unsigned int version : {2u, 5u}) {
        SCOPED_TRACE(version);
        eBipedControllerTemplate tmpl(nullptr);
        tmpl.SetMaxSlope(20.0f);
        EXPECT_FALSE(Read(tmpl, [&](cFile& file) {
            cWriteBlock block(file, version);
            base.ePhysicsControllerTemplate::Write(file);
            block.Write(3.0f);
            block.Write(70.0f);
        }));
        EXPECT_EQ(tmpl.GetMaxSlope(), 20.0f);
    }
    // Version 3 reads as version 4 does.
    eBipedControllerTemplate tmpl(nullptr);
    EXPECT_TRUE(Read(tmpl, [&](cFile& file) {
        cWriteBlock block(file, 3);
        base.ePhysicsControllerTemplate::Write(file);
        // Gravity scale comes first, then the slope. The unequal values 3 and 70 would reveal a
        // swap.
        block.Write(3.0f);
        block.Write(70.0f);
    }));
    EXPECT_EQ(tmpl.GetGravityScale(), 3.0f);
    EXPECT_EQ(tmpl.GetMaxSlope(), 70.0f);
}

TEST_F(eBipedControllerBlocksTest, PropertyRecords)
{
    struct Record {
        const char* name;
        const char* description;
    };
    // Descriptions are compared letter for letter, so these strings must match the registered ones
    // exactly, wording included.
    const Record records[] = {
        {"Body properties", "List of rigid body properties"},
        {"Default Collision Mask", "Collision mask the defines what objects are hit."},
        {"Max Slope", "Maximum slope the biped can walk on"},
        {"Gravity Scale", "How much to increase the effect of gravity for this object"},
    };
    const cPropertyGroup* const general = eBipedControllerTemplate::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    for (const Record& r : records) {
        SCOPED_TRACE(r.name);
        const cPropertyDesc* const desc = general->FindProperty(r.name);
        ASSERT_NE(desc, nullptr);
        EXPECT_STREQ(desc->GetDescription(), r.description);
    }
    const cPropertyDesc* const mass = eBipedControllerConfig::Properties()->FindProperty("Mass");
    ASSERT_NE(mass, nullptr);
    EXPECT_STREQ(mass->GetDescription(), "Mass of the biped.");
}
