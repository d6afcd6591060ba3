#include "eRuntime/particle/eFireParticleSysMgr.h"

#include "FireParticleTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/system/cRandom.h"
#include "eRuntime/particle/eFireParticleSysFireDynObj.h"
#include "eRuntime/particle/eFireParticleSysFireDynObjTemplate.h"
#include "eRuntime/particle/eFireParticleSysFireGround.h"
#include "eRuntime/particle/eFireParticleSysFireGroundTemplate.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The particle positions of a flame system as bytes, so that equal means bit for bit.
template <class System>
std::vector<unsigned char> PositionBytes(const System& system)
{
    std::vector<unsigned char> bytes(size_t(system.GetLiveCount()) * 3 * sizeof(float));
    for (int i = 0; i < system.GetLiveCount(); ++i) {
        std::memcpy(&bytes[size_t(i) * 3 * sizeof(float)], &system.GetParticle(i).position.x, 3 * sizeof(float));
    }
    return bytes;
}

template <class TemplateT, class SystemT>
struct tFlameKind {
    using Template = TemplateT;
    using System = SystemT;
};

// Flame systems of one kind made from one template in the manager's table: a burning box
// 2 x 2 x 1 m with a birth every 5 ms, each standing at the origin.
template <class Kind>
class eFireParticleSysMgrSeedTest : public testing::Test {
protected:
    using Template = typename Kind::Template;
    using System = typename Kind::System;

    void SetUp() override
    {
        ASSERT_EQ(g_FireParticleSysMgr.GetCount(), 0) << "another test left systems in the table";
        flame.SetName("Seeded Flame");
        flame.SetEmitterSize(mVec3(2.0f, 2.0f, 1.0f));
        flame.SetBirthRate(200);
        flame.SetParticleLifetime(1.0f);
        flame.SetParticleLifetimeTol(30.0f);
        flame.SetSizeTol(40.0f);
        g_FireParticleSysMgr.OnMapEnded(); // the map starts
    }
    void TearDown() override { g_FireParticleSysMgr.OnMapEnded(); }

    System* Make(Template* from)
    {
        eGeom* geom = nullptr;
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, from, &geom);
        EXPECT_NE(geom, nullptr);
        return static_cast<System*>(geom);
    }
    static void Run(System* system, int updates)
    {
        for (int i = 0; i < updates; ++i) {
            system->Update(0.02f);
        }
    }
    // A map's run: two systems made one after the other and run for 60 updates; the
    // positions of both, the first's then the second's.
    std::vector<std::vector<unsigned char>> RunMap()
    {
        System* const first = Make(&flame);
        System* const second = Make(&flame);
        Run(first, 60);
        Run(second, 60);
        return {PositionBytes(*first), PositionBytes(*second)};
    }

    cDynamicMemPool pool {"eFireParticleSysMgrSeedTest", 4 * 1024 * 1024, 0};
    Template flame {nullptr};
};

using FlameKinds = testing::Types<tFlameKind<eFireParticleSysFireGroundTemplate, eFireParticleSysFireGround>,
    tFlameKind<eFireParticleSysFireDynObjTemplate, eFireParticleSysFireDynObj>>;
TYPED_TEST_SUITE(eFireParticleSysMgrSeedTest, FlameKinds);

} // namespace

// The same systems made in the same order after the map restarts give the same particles,
// bit for bit, whatever the process's own generators gave out in between; the two systems
// of one run differ.
TYPED_TEST(eFireParticleSysMgrSeedTest, MapRestartRepeatsTheParticlesAndSiblingsDiffer)
{
    const auto firstRun = this->RunMap();
    ASSERT_EQ(g_FireParticleSysMgr.GetSystemsMade(), 2u);
    ASSERT_GT(firstRun[0].size(), 0u);
    EXPECT_NE(firstRun[0], firstRun[1]) << "two systems made one after the other draw alike";

    g_FireParticleSysMgr.OnMapEnded();
    EXPECT_EQ(g_FireParticleSysMgr.GetCount(), 0);
    EXPECT_EQ(g_FireParticleSysMgr.GetSystemsMade(), 0u);
    for (int i = 0; i < 100; ++i) { // what a sound worker or the shared sequence's users draw
        cIRand();
        cRand();
    }
    EXPECT_EQ(this->RunMap(), firstRun);
}

// A pre-warmed instance takes its template's fixed seed and no seed from the manager, so a
// second read pre-warms the same particles; a system started in mid-life from it takes its
// own fresh seed, and two such clones part ways.
TYPED_TEST(eFireParticleSysMgrSeedTest, PrewarmUsesTheTemplatesSeedAndClonesTakeFreshOnes)
{
    const TemporaryDataFolder folder;
    const std::string path = folder.Path("flame.gt");
    const auto firstHeld = NewInPool<typename TestFixture::Template>(this->pool);
    typename TestFixture::Template& first = *firstHeld;
    const auto secondHeld = NewInPool<typename TestFixture::Template>(this->pool);
    typename TestFixture::Template& second = *secondHeld;
    const auto writeFlame = [&](cFile& file) { this->flame.Write(file); };
    ASSERT_TRUE(WriteThenReadInOuterBlock(path, writeFlame, [&](cFile& file) { return first.Read(file, &this->pool); }));
    ASSERT_TRUE(WriteThenReadInOuterBlock(path, writeFlame, [&](cFile& file) { return second.Read(file, &this->pool); }));
    EXPECT_EQ(g_FireParticleSysMgr.GetSystemsMade(), 0u);
    using System = typename TestFixture::System;
    const auto* const prewarmed = static_cast<const System*>(first.GetInstance());
    ASSERT_NE(prewarmed, nullptr);
    ASSERT_NE(second.GetInstance(), nullptr);
    EXPECT_EQ(prewarmed->GetRandomSequence().GetSeed(), first.GetPrewarmSeed());
    EXPECT_EQ(PositionBytes(*prewarmed), PositionBytes(*static_cast<const System*>(second.GetInstance())));

    System* const a = this->Make(&first);
    System* const b = this->Make(&first);
    a->InitializeMidLife(mOCS::Identity());
    b->InitializeMidLife(mOCS::Identity());
    EXPECT_EQ(g_FireParticleSysMgr.GetSystemsMade(), 2u);
    EXPECT_NE(a->GetRandomSequence().GetSeed(), first.GetPrewarmSeed());
    EXPECT_NE(a->GetRandomSequence().GetSeed(), b->GetRandomSequence().GetSeed());
    ASSERT_EQ(PositionBytes(*a), PositionBytes(*b)) << "both clones start from the pre-warmed particles";
    this->Run(a, 30);
    this->Run(b, 30);
    EXPECT_NE(PositionBytes(*a), PositionBytes(*b));
}

TEST(eFireParticleSysTemplateSeedTest, EachNameHasItsOwnFixedSeed)
{
    eFireParticleSysFireGroundTemplate patch(nullptr);
    eFireParticleSysFireGroundTemplate crate(nullptr);
    patch.SetName("Patch Flame");
    crate.SetName("Crate Flame");
    EXPECT_NE(patch.GetPrewarmSeed(), crate.GetPrewarmSeed());
    const uint32_t patchSeed = patch.GetPrewarmSeed();
    crate.SetName("Patch Flame");
    EXPECT_EQ(crate.GetPrewarmSeed(), patchSeed);
}
