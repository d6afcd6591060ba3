// The steam template's stored form, the versions it refuses, and its pre-warmed puff, which
// takes one of the places of the puffs in existence.

#include "eRuntime/particle/eFireParticleSysSteamTemplate.h"

#include "FireParticleTestSupport.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/particle/eFireParticleSysSteam.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

namespace {

class eFireParticleSysSteamTemplateTest : public testing::Test {
protected:
    bool RoundTrip(const eFireParticleSysSteamTemplate& source, eFireParticleSysSteamTemplate* read)
    {
        return WriteThenReadInOuterBlock(
            folder.Path("steam.gt"), [&](cFile& file) { source.Write(file); },
            [&](cFile& file) { return read->Read(file, &pool); });
    }

    TemporaryDataFolder folder;
    cDynamicMemPool pool {"eFireParticleSysSteamTemplateTest", 1024 * 1024, 0};
};

} // namespace

// The fields round-trip, and each read's pre-warmed puff replaces the last: one place of
// the 64 per template, off the manager's table, given back when the template goes.
TEST_F(eFireParticleSysSteamTemplateTest, StoredFormRoundTripsAndThePrewarmedPuffCounts)
{
    const int puffsBefore = eFireParticleSysSteam::s_nInstanceCount;
    const int systemsBefore = g_FireParticleSysMgr.GetCount();
    eFireParticleSysSteamTemplate source(nullptr);
    source.SetEmitterSize(mVec3(0.25f, 1.5f, 2.0f));
    source.SetParticleLifetime(1.25f);
    source.SetSizeStart(0.75f);
    source.SetSizeEnd(4.5f);
    source.SetSpeed(-2.5f);
    {
        const auto readHeld = NewInPool<eFireParticleSysSteamTemplate>(pool);
        eFireParticleSysSteamTemplate& read = *readHeld;
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(RoundTrip(source, &read));
            EXPECT_EQ(read.GetEmitterSize(), source.GetEmitterSize());
            EXPECT_EQ(read.GetParticleLifetime(), 1.25f);
            EXPECT_EQ(read.GetSizeStart(), 0.75f);
            EXPECT_EQ(read.GetSizeEnd(), 4.5f);
            EXPECT_EQ(read.GetSpeed(), -2.5f);
            ASSERT_NE(read.GetInstance(), nullptr);
            EXPECT_EQ(read.GetInstance()->GetMgrIdx(), -1);
            EXPECT_EQ(eFireParticleSysSteam::s_nInstanceCount, puffsBefore + 1);
            EXPECT_EQ(g_FireParticleSysMgr.GetCount(), systemsBefore);
        }
    }
    EXPECT_EQ(eFireParticleSysSteam::s_nInstanceCount, puffsBefore);
}

// A block of another version is stepped over whole: the fields stay and nothing is pre-warmed.
TEST_F(eFireParticleSysSteamTemplateTest, OtherVersionsAreSkippedWithoutAPuff)
{
    const LogCapture log;
    for (const unsigned int version : {0u, 2u}) {
        const auto readHeld = NewInPool<eFireParticleSysSteamTemplate>(pool);
        eFireParticleSysSteamTemplate& read = *readHeld;
        EXPECT_FALSE(WriteThenReadInOuterBlock(
            folder.Path("other.gt"),
            [&](cFile& file) {
                cWriteBlock block(file, version);
                for (int i = 0; i < 7; ++i) {
                    block.Write(9.0f);
                }
            },
            [&](cFile& file) { return read.Read(file, &pool); }))
            << version;
        EXPECT_EQ(read.GetParticleLifetime(), 0.3f);
        EXPECT_EQ(read.GetInstance(), nullptr);
    }
}
