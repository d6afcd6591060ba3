#include "eRuntime/physics/ePhysics.h"

#include "eRuntime/system/eConfigBase.h"

#include "support/ConfigTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(ePhysicsTest, PoolSizeFollowsTheCollisionSizesOfTheConfiguration)
{
    struct Case {
        int32_t pairs, nodes, contacts;
        int bytes;
    };
    const Case cases[] = {
        {1000, 500, 1000, (1000 * 7 + 500 * 5 + 1000) * 16 + 5212}, // the defaults
        {1, 1, 1, 13 * 16 + 5212},
        {100000, 10000, 10000, (700000 + 50000 + 10000) * 16 + 5212},
        {19173914, 0, 0, 19173914 * 7 * 16 + 5212}, // the largest that fits in 32 bits
        {19173915, 0, 0, 0}, // one more does not
        {-1, 500, 1000, 0},
    };
    for (const Case& c : cases) {
        eConfigBase config(nullptr);
        EXPECT_TRUE(Property(config, "Collision Pairs").SetValue(config, c.pairs));
        EXPECT_TRUE(Property(config, "Collision Tree Nodes").SetValue(config, c.nodes));
        EXPECT_TRUE(Property(config, "Max Contacts").SetValue(config, c.contacts));
        const LogCapture log;
        EXPECT_EQ(ePhysics::GetPhysicsMemPoolSize(), c.bytes) << c.pairs;
        EXPECT_EQ(eConfigBase::GetPhysicsMemPoolSize(), c.bytes) << c.pairs;
        EXPECT_EQ(log.Messages().empty(), c.bytes != 0) << c.pairs;
    }
}

TEST(ePhysicsTest, NoConfigurationGivesNoPool)
{
    ASSERT_EQ(eConfigBase::Get(), nullptr);
    const LogCapture log;
    EXPECT_EQ(ePhysics::GetPhysicsMemPoolSize(), 0);
    EXPECT_EQ(log.Messages().size(), 1u);
}
