#include "EntityTestSupport.h"

#include <gtest/gtest.h>

TEST(gcEntity, IsRegisteredWithItsTypeRecord)
{
    EXPECT_EQ(gcEntity::Type()->GetTypeId(), 140u);
    EXPECT_EQ(gcEntityTemplate::Type()->GetTypeId(), 142u);
}
