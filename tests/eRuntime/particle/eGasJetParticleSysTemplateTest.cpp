// What the two gas-jet particle templates share through their base: the bounds of their read.

#include "eRuntime/particle/eFireParticleSysGasJetStraightTemplate.h"
#include "eRuntime/particle/eFireParticleSysGasJetTemplate.h"

#include "FireParticleTestSupport.h"
#include "GasJetTemplateTestSupport.h"

#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

using GasJetTemplates = testing::Types<eFireParticleSysGasJetTemplate, eFireParticleSysGasJetStraightTemplate>;
TYPED_TEST_SUITE(GasJetTemplateTest, GasJetTemplates);

// Another version, or a count beyond its bound, fails either template's read: the settings
// stay as they were and nothing is pre-warmed.
TYPED_TEST(GasJetTemplateTest, BadVersionsAndCountsFailWithoutChange)
{
    const LogCapture log;
    EXPECT_FALSE(this->Read([&](cFile& file) {
        cWriteBlock block(file, 3);
        this->read.eFireParticleSysTemplate::Write(file);
    }));
    struct Case {
        int birthRate;
        float lifetime;
        int frames;
        const char* logged;
    };
    const Case cases[] = {
        {-1, 2.0f, 4, "births a second"},
        {1001, 0.5f, 4, "births a second"},
        {1000, 1.5f, 4, "particles needed"},
        {10, 1e30f, 4, "particles needed"},
        {10, 2.0f, 1001, "sprite-sheet columns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        TypeParam source(nullptr);
        source.SetBirthRate(c.birthRate);
        source.SetParticleLifetime(c.lifetime);
        source.SetFrameXCount(c.frames);
        EXPECT_FALSE(this->Read([&](cFile& file) { source.Write(file); }));
        EXPECT_EQ(this->read.GetBirthRate(), 30);
        EXPECT_EQ(this->read.GetParticleLifetime(), 2.0f);
        EXPECT_EQ(this->read.GetFrameXCount(), 4);
        EXPECT_EQ(this->read.GetInstance(), nullptr);
        EXPECT_TRUE(log.Contains(c.logged));
    }
}
