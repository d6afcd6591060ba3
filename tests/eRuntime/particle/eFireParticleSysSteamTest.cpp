// The steam puff: its life from reset to the update that ends it, the quad it grows and
// fades, the count of puffs in existence, copies, and the template's stored form and
// pre-warmed puff.

#include "eRuntime/particle/eFireParticleSysSteam.h"

#include "FireParticleTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/particle/eFireParticleSysSteamTemplate.h"
#include "mAlgebra/mOCS.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

class eFireParticleSysSteamTest : public testing::Test {
protected:
    // A puff of the template, reset and placed at start, registered with the manager.
    eFireParticleSysSteam* MakePuff(const mVec3& start = mVec3(0.0f, 0.0f, 0.0f))
    {
        eGeom* geom = nullptr;
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, &steamTemplate, &geom);
        auto* const puff = static_cast<eFireParticleSysSteam*>(geom);
        if (puff != nullptr) {
            puff->SetLocalToWorld(mOCS(start, mBasis::Identity()));
        }
        return puff;
    }

    // The quad's edge length along x and z: equal for an upright square.
    static float EdgeX(const eFireParticleSysSteam& puff)
    {
        return puff.GetQuad()[1].position.x - puff.GetQuad()[0].position.x;
    }
    static float EdgeZ(const eFireParticleSysSteam& puff)
    {
        return puff.GetQuad()[2].position.z - puff.GetQuad()[0].position.z;
    }

    TemporaryDataFolder folder;
    cDynamicMemPool pool {"eFireParticleSysSteamTest", 1024 * 1024, 0};
    eFireParticleSysSteamTemplate steamTemplate {nullptr};
};

} // namespace

TEST_F(eFireParticleSysSteamTest, TypesPropertiesAndDefaults)
{
    EXPECT_EQ(eFireParticleSysSteam::Type()->GetTypeId(), 736u);
    EXPECT_STREQ(eFireParticleSysSteam::Type()->GetFriendlyName(), "Particle: Steam");
    EXPECT_EQ(eFireParticleSysSteamTemplate::Type()->GetTypeId(), 737u);
    EXPECT_STREQ(eFireParticleSysSteamTemplate::Type()->GetFriendlyName(), "Particle: Steam Template");
    EXPECT_EQ(steamTemplate.GetInstanceType(), eFireParticleSysSteam::Type());

    const cPropertyGroup* const group = eFireParticleSysSteamTemplate::Properties();
    EXPECT_STREQ(group->GetName(), "Emitter");
    EXPECT_EQ(group->GetParent(), eFireParticleSysTemplate::Properties());
    for (const char* name : {"Emitter Size", "Lifetime", "Size Start", "Size End", "Speed"}) {
        EXPECT_NE(group->FindProperty(name), nullptr) << name;
    }
    EXPECT_EQ(steamTemplate.GetEmitterSize(), mVec3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(steamTemplate.GetParticleLifetime(), 0.3f);
    EXPECT_FLOAT_EQ(steamTemplate.GetSizeStart(), 0.5f);
    EXPECT_FLOAT_EQ(steamTemplate.GetSizeEnd(), 1.0f);
    EXPECT_FLOAT_EQ(steamTemplate.GetSpeed(), 3.0f);
}

// With the defaults and steps of 0.1 s the puff lives through two manager updates (edges
// 0.67 and 0.83, alphas 0.67 and 0.33, 0.6 risen) and the third deletes it.
TEST_F(eFireParticleSysSteamTest, ADefaultPuffGrowsFadesRisesAndIsDeletedAtItsLifetime)
{
    const int puffsBefore = eFireParticleSysSteam::s_nInstanceCount;
    const int systemsBefore = g_FireParticleSysMgr.GetCount();
    eFireParticleSysSteam* const puff = MakePuff(mVec3(1.0f, 2.0f, 3.0f));
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(eFireParticleSysSteam::s_nInstanceCount, puffsBefore + 1);
    ASSERT_EQ(g_FireParticleSysMgr.GetCount(), systemsBefore + 1);

    const float edges[] = {2.0f / 3.0f, 5.0f / 6.0f};
    const float alphas[] = {2.0f / 3.0f, 1.0f / 3.0f};
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        g_FireParticleSysMgr.Update(0.1f);
        ASSERT_EQ(g_FireParticleSysMgr.GetCount(), systemsBefore + 1);
        EXPECT_NEAR(EdgeX(*puff), edges[step], 1e-5f);
        EXPECT_NEAR(EdgeZ(*puff), edges[step], 1e-5f);
        EXPECT_NEAR(puff->GetAlpha(), alphas[step], 1e-5f);
        EXPECT_NEAR(puff->GetQuad()[0].position.z, -edges[step] / 2.0f, 1e-5f) << "centred on the position";
    }
    EXPECT_NEAR(puff->GetLocalToWorld().origin.z, 3.6f, 1e-5f);
    EXPECT_EQ(puff->GetLocalToWorld().origin.x, 1.0f);
    EXPECT_EQ(puff->GetLocalToWorld().origin.y, 2.0f);

    g_FireParticleSysMgr.Update(0.1f);
    EXPECT_EQ(g_FireParticleSysMgr.GetCount(), systemsBefore);
    EXPECT_EQ(eFireParticleSysSteam::s_nInstanceCount, puffsBefore);
}

// The first update ends a puff whose lifetime is 0, negative or not a number (one of those
// read from a file would otherwise hold one of the 64 places for ever), or that has no
// template; a negative speed sinks it.
TEST_F(eFireParticleSysSteamTest, LifetimesAndSpeedsFromTheTemplate)
{
    struct Case {
        float lifetime, speed;
        bool lives;
        float heightAfterStep;
    };
    const Case cases[] = {
        {0.0f, 3.0f, false, 0.0f},
        {-1.0f, 3.0f, false, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 3.0f, false, 0.0f},
        {1.0f, -2.0f, true, -0.2f},
        {1.0f, 0.0f, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lifetime << " " << c.speed);
        steamTemplate.SetParticleLifetime(c.lifetime);
        steamTemplate.SetSpeed(c.speed);
        eFireParticleSysSteam* const puff = MakePuff();
        ASSERT_NE(puff, nullptr);
        EXPECT_EQ(puff->Update(0.1f), c.lives);
        if (c.lives) {
            EXPECT_NEAR(puff->GetLocalToWorld().origin.z, c.heightAfterStep, 1e-6f);
        }
        delete puff;
    }

    eFireParticleSysSteam* const orphan = eFireParticleSysSteam::New(&pool, nullptr);
    orphan->Reset(&pool, true);
    EXPECT_FALSE(orphan->Update(0.1f)) << "without a template";
    delete orphan;
}

// Offsets stay within the emitter size (none for a zero size) and every puff shows exactly
// one quarter of the texture, bottom row first.
TEST_F(eFireParticleSysSteamTest, ResetPlacesThePuffWithinTheEmitterOnOneTextureQuarter)
{
    for (const mVec3 size : {mVec3(0.0f, 0.0f, 0.0f), mVec3(1.5f, 0.5f, 2.0f)}) {
        steamTemplate.SetEmitterSize(size);
        for (int i = 0; i < 32; ++i) {
            eFireParticleSysSteam* const puff = MakePuff();
            ASSERT_NE(puff, nullptr);
            ASSERT_TRUE(puff->Update(0.01f));
            const eVertexPCT* const quad = puff->GetQuad();
            EXPECT_LE(std::fabs(puff->GetSidewaysOffset()), size.x);
            EXPECT_NEAR((quad[0].position.x + quad[1].position.x) / 2.0f, puff->GetSidewaysOffset(), 1e-6f);
            EXPECT_LE(std::fabs(quad[0].position.y), size.y);
            const float left = quad[0].uv.x;
            const float top = quad[2].uv.y;
            EXPECT_TRUE(left == 0.0f || left == 0.5f) << left;
            EXPECT_TRUE(top == 0.0f || top == 0.5f) << top;
            for (int v = 0; v < 4; ++v) {
                EXPECT_EQ(quad[v].position.y, quad[0].position.y) << "one depth for the whole quad";
                EXPECT_EQ(quad[v].uv, mVec2(left + (v % 2) * 0.5f, top + (v < 2 ? 0.5f : 0.0f))) << v;
            }
            delete puff;
        }
    }
}

// Every puff counts, registered or not, and the creators' test refuses the 65th.
TEST_F(eFireParticleSysSteamTest, CanCreateInstanceRefusesOnceSixtyFourPuffsExist)
{
    const int before = eFireParticleSysSteam::s_nInstanceCount;
    ASSERT_LT(before, eFireParticleSysSteam::kMaxInstances);
    std::vector<eFireParticleSysSteam*> puffs;
    while (eFireParticleSysSteam::s_nInstanceCount < eFireParticleSysSteam::kMaxInstances) {
        EXPECT_TRUE(eFireParticleSysSteam::CanCreateInstance());
        const eFireParticleSysMgr::UnlistedScope unlisted; // counted all the same
        puffs.push_back(eFireParticleSysSteam::New(&pool, nullptr));
    }
    EXPECT_FALSE(eFireParticleSysSteam::CanCreateInstance());
    delete puffs.back();
    puffs.pop_back();
    EXPECT_TRUE(eFireParticleSysSteam::CanCreateInstance());
    for (eFireParticleSysSteam* puff : puffs) {
        delete puff;
    }
    EXPECT_EQ(eFireParticleSysSteam::s_nInstanceCount, before);
}

// A copy takes the whole state, quad included, but keeps the manager slot it registered
// with. Clone leaves a puff as it is.
TEST_F(eFireParticleSysSteamTest, CopiesKeepTheirSlotAndCloneDoesNothing)
{
    steamTemplate.SetEmitterSize(mVec3(1.0f, 1.0f, 0.0f));
    eFireParticleSysSteam* const source = MakePuff(mVec3(0.0f, 0.0f, 5.0f));
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->Update(0.1f));
    auto* const copy = static_cast<eFireParticleSysSteam*>(source->Copy(&pool, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetMgrIdx(), source->GetMgrIdx());
    ASSERT_EQ(g_FireParticleSysMgr.GetSystem(copy->GetMgrIdx()), copy);
    EXPECT_EQ(copy->GetAge(), source->GetAge());
    EXPECT_EQ(copy->GetAlpha(), source->GetAlpha());
    EXPECT_EQ(copy->GetLocalToWorld().origin, source->GetLocalToWorld().origin);
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(copy->GetQuad()[v].position, source->GetQuad()[v].position) << v;
        EXPECT_EQ(copy->GetQuad()[v].uv, source->GetQuad()[v].uv) << v;
    }

    const mVec3 before = copy->GetLocalToWorld().origin;
    copy->Clone(*source, mOCS(mVec3(9.0f, 9.0f, 9.0f), mBasis::Identity()));
    EXPECT_EQ(copy->GetLocalToWorld().origin, before);
    delete copy;
    EXPECT_EQ(g_FireParticleSysMgr.GetSystem(source->GetMgrIdx()), source);
    delete source;
}
