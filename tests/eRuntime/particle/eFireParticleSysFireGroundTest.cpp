/*
 * Checks that a ground fire simulates its particles around its own origin and leaves world
 * placement to the frame it is drawn with. The fixture builds each fire from a template in a
 * memory pool and stands one far from the origin, so a world offset leaking into particle
 * positions would break the bounds. The tests follow spawning, then a mid-life start from a
 * template written to disk and read back, then the frame used for drawing.
 */
#include "eRuntime/particle/eFireParticleSysFireGround.h"

#include "FireParticleTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "eRuntime/particle/eFireParticleSysFireGroundTemplate.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A ground fire standing at the world position (50, 60, 70), far from its local origin.
class eFireParticleSysFireGroundTest : public testing::Test {
protected:
    eFireParticleSysFireGround* Make(eFireParticleSysFireGroundTemplate* from)
    {
        eGeom* geom = nullptr;
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, from, &geom);
        return static_cast<eFireParticleSysFireGround*>(geom);
    }
    void SetUp() override
    {
        // Half extents are 1, 1 and 0.5, which the spawn bounds below rely on.
        fireTemplate.SetEmitterSize(mVec3(2.0f, 2.0f, 1.0f));
        fireTemplate.SetBirthRate(1000);
        fireTemplate.SetParticleLifetime(10.0f);
        system = Make(&fireTemplate);
        ASSERT_NE(system, nullptr);
        system->SetLocalToWorld(mOCS(kPlace, mBasis::Identity()));
    }
    // Also runs when the ASSERT in SetUp fails; system is then null and the delete does nothing.
    // The pool member is still alive here.
    void TearDown() override { delete system; }

    static inline const mVec3 kPlace {50.0f, 60.0f, 70.0f};
    cDynamicMemPool pool {"eFireParticleSysFireGroundTest", 4 * 1024 * 1024, 0};
    eFireParticleSysFireGroundTemplate fireTemplate {nullptr};
    eFireParticleSysFireGround* system = nullptr;
};

} // namespace

// Births lie in the box around the local origin whatever the system's place, converge on
// the local z axis and carry a heading in (-30, 30].
TEST_F(eFireParticleSysFireGroundTest, SpawnsLiveInLocalSpaceWithAHeading)
{
    // Each 0.002 s step exceeds the 0.001 s birth period and yields one birth. The 0.6 s total
    // stays far below the 10 s lifetime, so none of the 300 has died.
    for (int i = 0; i < 300; ++i) {
        system->Update(0.002f);
    }
    ASSERT_EQ(system->GetLiveCount(), 300);
    float lowest = 0.0f;
    float highest = 0.0f;
    for (int i = 0; i < system->GetLiveCount(); ++i) {
        const SParticleFireGround& p = system->GetParticle(i);
        EXPECT_LE(std::abs(p.position.x), 1.0f);
        EXPECT_LE(std::abs(p.position.y), 1.0f);
        // Half the box height plus a rise of 1 unit per second: at age 0.4 the limit is 0.9, with
        // 1e-4 for rounding.
        EXPECT_LE(p.position.z, 0.5f + p.age * 1.0f + 1e-4f);
        EXPECT_GT(p.heading, -30.0f);
        EXPECT_LE(p.heading, 30.0f);
        lowest = std::min(lowest, p.heading);
        highest = std::max(highest, p.heading);
        // A negative horizontal dot product means the direction points inwards, towards the z
        // axis.
        EXPECT_LT(p.convergeDirection.x * p.position.x + p.convergeDirection.y * p.position.y, 0.0f);
    }
    // Both extremes start at 0, so headings that were constant or all of one sign would fail here.
    EXPECT_LT(lowest, -20.0f);
    EXPECT_GT(highest, 20.0f);
}

// A mid-life start keeps the pre-warmed local positions: the frame places the draw instead.
TEST_F(eFireParticleSysFireGroundTest, MidLifeStartKeepsLocalPositions)
{
    TemporaryDataFolder folder;
    const auto readHeld = NewInPool<eFireParticleSysFireGroundTemplate>(pool);
    eFireParticleSysFireGroundTemplate& read = *readHeld;
    ASSERT_TRUE(WriteThenReadInOuterBlock(
        folder.Path("ground.gt"), [&](cFile& file) { fireTemplate.Write(file); },
        [&](cFile& file) { return read.Read(file, &pool); }));
    const auto* const prewarmed = static_cast<const eFireParticleSysFireGround*>(read.GetInstance());
    ASSERT_NE(prewarmed, nullptr);
    eFireParticleSysFireGround* const started = Make(&read);
    started->InitializeMidLife(mOCS(kPlace, mBasis::Identity()));
    ASSERT_EQ(started->GetLiveCount(), prewarmed->GetLiveCount());
    ASSERT_GT(started->GetLiveCount(), 0);
    for (int i = 0; i < started->GetLiveCount(); ++i) {
        // Exact equality holds because no offset is applied; adding kPlace would shift x by 50.
        EXPECT_EQ(started->GetParticle(i).position, prewarmed->GetParticle(i).position);
        EXPECT_EQ(started->GetParticle(i).heading, prewarmed->GetParticle(i).heading);
    }
    EXPECT_EQ(started->GetLocalToWorld().origin, kPlace);
    delete started;
}

// The drawing frame turns with the camera's heading about the vertical axis.
TEST_F(eFireParticleSysFireGroundTest, DrawFrameTurnsWithTheCamera)
{
    // The camera direction is static and outlives the test, so it is put back at the end. The
    // checks between are EXPECTs, which do not return early and skip that.
    const mVec3 saved = eFireParticleSys::s_vCamForward;
    eFireParticleSys::s_vCamForward = mVec3(0.6f, 0.8f, 0.0f);
    const mOCS frame = system->GetDrawFrame();
    EXPECT_EQ(frame.origin, kPlace);
    // Right is forward x up: (0.6, 0.8, 0) x (0, 0, 1) = (0.8, -0.6, 0).
    EXPECT_EQ(frame.basis[0], mVec3(0.8f, -0.6f, 0.0f));
    EXPECT_EQ(frame.basis[1], mVec3(0.6f, 0.8f, 0.0f));
    EXPECT_EQ(frame.basis[2], mVec3(0.0f, 0.0f, 1.0f));
    eFireParticleSys::s_vCamForward = saved;
}
