/*
 * Checks how the settings of a simulated body and of its template are stored and read back across
 * format versions. Blocks are nested: the rigid body block wraps the simulated one, which wraps
 * the base class's block with the name, and the tests write older versions by hand in that
 * nesting. Reading can reach beyond the object being read, since an old config block passes its
 * collision mask to the template and an old template block creates a body config.
 */
#include "eRuntime/physics/controller/eSimulatedControllerConfig.h"

#include "eRuntime/physics/controller/eRigidBodyController.h"
#include "eRuntime/physics/controller/eRigidBodyControllerConfig.h"
#include "eRuntime/physics/controller/eRigidBodyControllerTemplate.h"

#include "ConfigBlockTest.h"

#include <gtest/gtest.h>

namespace {

using C = eSimulatedControllerConfig;

class eSimulatedControllerConfigTest : public ConfigBlockTest {};

} // namespace

TEST_F(eSimulatedControllerConfigTest, DefaultsAndARoundTrip)
{
    eRigidBodyControllerConfig config(nullptr);
    EXPECT_EQ(config.GetMass(), 1.0f);
    EXPECT_EQ(config.GetLinearDampingInFluid(), 0.98f);
    EXPECT_EQ(config.GetAngularDampingInFluid(), 0.96f);
    EXPECT_EQ(config.GetBuoyancy(), 1.3f);
    config.SetConfigName(cName("Crate"));
    config.SetMass(40.0f);
    config.SetBuoyancy(0.5f);
    // Two separate bits are set and a neighbouring one is left clear, so a flag word that was
    // shifted or widened on the way would fail.
    config.SetFlag(C::kNeverSleep | C::kNoRotationX, true);
    eRigidBodyControllerConfig read(nullptr);
    ASSERT_TRUE(Read(read, [&](cFile& file) { config.Write(file); }));
    EXPECT_EQ(read.GetConfigName(), cName("Crate"));
    EXPECT_EQ(read.GetMass(), 40.0f);
    EXPECT_EQ(read.GetBuoyancy(), 0.5f);
    EXPECT_TRUE(read.NeverSleep());
    EXPECT_TRUE(read.NoRotationX());
    EXPECT_FALSE(read.NoRotationY());
}

TEST_F(eSimulatedControllerConfigTest, EveryOlderVersionReadsItsFieldsAndFlags)
{
    struct Case {
        unsigned int version;
        // Versions before 4 don't store the damping in fluid or the drag along z, so 0.98 and 0.25
        // are what the config holds without a stored value. From version 4 on, the written 0.5 and
        // 0.7 arrive.
        float fluidDampingRead; // linear damping in fluid after the read
        float dragZRead;
        unsigned int flags;
        // Versions up to 6 carry the mask in the body's block and pass it to the template. Version
        // 7 has none, so the template keeps its own 1.
        unsigned int templateMask;
    };
    // Every boolean written is true: each version shows which of them it holds.
    const Case cases[] = {
        {1, 0.98f, 0.25f, 0, 0x9},
        {2, 0.98f, 0.25f, C::kGenerateContacts | C::kHitSoftContacts, 0x9},
        {3, 0.98f, 0.25f, C::kGenerateContacts | C::kHitSoftContacts | C::kNoRotation, 0x9},
        {4, 0.5f, 0.7f, C::kGenerateContacts | C::kHitSoftContacts | C::kNoRotation | C::kSeperateFluidDrag, 0x9},
        {5, 0.5f, 0.7f,
            C::kGenerateContacts | C::kHitSoftContacts | C::kNoRotation | C::kNoPosition | C::kSeperateFluidDrag, 0x9},
        {6, 0.5f, 0.7f, C::kNeverSleep, 0x9},
        {7, 0.5f, 0.7f, C::kNeverSleep, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        eRigidBodyControllerTemplate tmpl(nullptr);
        // Needs a real template as its owner, because that is where the old mask ends up.
        eRigidBodyControllerConfig read(&tmpl);
        const eRigidBodyControllerConfig named(nullptr);
        ASSERT_TRUE(Read(read, [&](cFile& file) {
            cWriteBlock outer(file, eRigidBodyControllerConfig::kVersion);
            // The version under test belongs to this inner block; the outer rigid body block stays
            // at its current version.
            cWriteBlock block(file, c.version);
            // The qualified call writes just the base class's block, where a plain Write would put
            // out the whole config.
            named.ePhysicsControllerConfig::Write(file);
            for (const float value : {7.0f, 0.9f, 0.8f}) {
                block.Write(value);
            }
            // Version 4 put its new fields between the old ones and not at the end, so the damping
            // in fluid comes before the drag and the z drag right after it. A reader that took
            // them in another order would mix up the values.
            if (c.version >= 4) {
                block.Write(0.5f);
                block.Write(0.6f);
            }
            block.Write(0.3f);
            if (c.version >= 4) {
                block.Write(0.7f);
            }
            block.Write(2.5f);
            if (c.version < 7) {
                block.Write(0x9u); // the old collision mask
            }
            // From version 6 a single flag word takes the place of the separate booleans.
            if (c.version >= 6) {
                block.Write(static_cast<unsigned int>(C::kNeverSleep));
            } else {
                // Gives 0, 2, 3, 4 and 5 booleans for versions 1 to 5, the number of flags each
                // row of the table names.
                const int booleans = (c.version >= 2 ? 2 : 0) + (c.version >= 3 ? 1 : 0) + (c.version >= 5 ? 1 : 0) +
                                     (c.version >= 4 ? 1 : 0);
                for (int i = 0; i < booleans; ++i) {
                    block.Write(true);
                }
            }
        }));
        EXPECT_EQ(read.GetMass(), 7.0f);
        EXPECT_EQ(read.GetAngularDamping(), 0.8f);
        EXPECT_EQ(read.GetLinearDampingInFluid(), c.fluidDampingRead);
        EXPECT_EQ(read.GetFluidDrag(), 0.3f);
        EXPECT_EQ(read.GetFluidDragZ(), c.dragZRead);
        EXPECT_EQ(read.GetBuoyancy(), 2.5f);
        // Goes through nine bits and checks the clear ones as well, so a boolean read into the
        // wrong flag is found.
        for (int bit = 1; bit <= 256; bit <<= 1) {
            EXPECT_EQ(read.GetFlag(bit), (c.flags & static_cast<unsigned int>(bit)) != 0) << bit;
        }
        EXPECT_EQ(tmpl.GetCollisionMask(), c.templateMask);
    }
}

TEST_F(eSimulatedControllerConfigTest, AnUnknownVersionLeavesTheConfigAsItWas)
{
    eRigidBodyControllerConfig read(nullptr);
    read.SetMass(3.0f);
    EXPECT_FALSE(Read(read, [&](cFile& file) {
        cWriteBlock outer(file, eRigidBodyControllerConfig::kVersion);
        cWriteBlock block(file, 8);
        // The mass is the first value of the block, so a reader that started on this version would
        // leave 9 instead of 3.
        block.Write(9.0f);
    }));
    EXPECT_EQ(read.GetMass(), 3.0f);
}

TEST_F(eSimulatedControllerConfigTest, TemplatesReadBothVersionsAndAnOldRigidBodyBlockMakesItsBody)
{
    eRigidBodyControllerTemplate tmpl(nullptr);
    tmpl.SetGravityScale(3.0f);
    eRigidBodyControllerTemplate read(nullptr);
    ASSERT_TRUE(Read(read, [&](cFile& file) { tmpl.Write(file); }));
    EXPECT_EQ(read.GetGravityScale(), 3.0f);
    EXPECT_EQ(read.GetInstanceType(), eRigidBodyController::Type());

    // A rigid-body block of version 1 around a simulated block of version 5 around the
    // base's version-1 block, which names the single body.
    eRigidBodyControllerTemplate old(nullptr);
    ASSERT_TRUE(Read(old, [&](cFile& file) {
        cWriteBlock rigid(file, 1);
        cWriteBlock simulated(file, 5);
        {
            cWriteBlock base(file, 1);
            cName("Barrel").Write(base);
        }
        // The first value is the mass, the fourth the gravity scale and the last the buoyancy. The
        // gravity scale and the mask after the loop stay with the template, while mass and
        // buoyancy go to the body config that the read creates.
        for (const float value : {12.0f, 0.9f, 0.8f, 2.0f, 0.4f, 1.5f}) {
            simulated.Write(value);
        }
        simulated.Write(0x6u);
    }));
    ASSERT_EQ(old.GetBodyConfigs().GetSize(), 1);
    const eSimulatedControllerConfig* const body = old.GetSimulatedConfig(0);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetConfigName(), cName("Barrel"));
    EXPECT_EQ(body->GetMass(), 12.0f);
    EXPECT_EQ(body->GetBuoyancy(), 1.5f);
    EXPECT_EQ(old.GetGravityScale(), 2.0f);
    EXPECT_EQ(old.GetCollisionMask(), 0x6u);

    eRigidBodyControllerTemplate refused(nullptr);
    EXPECT_FALSE(Read(refused, [&](cFile& file) {
        cWriteBlock rigid(file, 3);
        rigid.Write(1.0f);
    }));
}
