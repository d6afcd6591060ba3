#include "eRuntime/particle/eFireParticleSysGasJetStraight.h"

#include "GasJetTestSupport.h"

#include "eRuntime/particle/eFireParticleSysGasJetStraightTemplate.h"
#include "support/DataFileTestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using eFireParticleSysGasJetStraightTest =
    GasJetTest<eFireParticleSysGasJetStraight, eFireParticleSysGasJetStraightTemplate>;

constexpr float kDegree = 0.017453292f;

} // namespace

// Directions deviate from local +Y by up to the cone angle on each of two axes, at the
// speed of the template; a zero cone shoots straight.
TEST_F(eFireParticleSysGasJetStraightTest, ParticlesLeaveInsideTheCone)
{
    settings.SetBirthRate(1000);
    settings.SetSpeedStart(3.0f);
    settings.SetSpeedEnd(3.0f);
    for (const float cone : {0.0f, 10.0f}) {
        SCOPED_TRACE(cone);
        settings.SetConeAngle(cone);
        Make();
        bool deviates = false;
        Run(40, 0.002f);
        ASSERT_EQ(Live(), 40);
        for (int i = 0; i < Live(); ++i) {
            const mVec3 v = Particle(i).velocity;
            EXPECT_NEAR(v.Length(), 3.0f, 1e-4f);
            EXPECT_LE(std::fabs(v.z), 3.0f * std::sin(cone * kDegree) + 1e-5f);
            EXPECT_LE(std::fabs(v.x), 3.0f * std::sin(cone * kDegree) + 1e-5f);
            EXPECT_GT(v.y, 0.0f);
            deviates = deviates || std::fabs(v.x) > 0.1f;
        }
        EXPECT_EQ(deviates, cone > 0.0f);
    }
}

// A quad as wide as the particle reaching forward along its flight by half its size, at
// most 1: size 4 gives 4 by 1, size 1 gives 1 by 0.5. The emitter points along world +X,
// across the camera's view along +Y.
TEST_F(eFireParticleSysGasJetStraightTest, QuadsStretchAlongTheFlight)
{
    settings.SetBirthRate(1);
    settings.SetConeAngle(0.0f);
    settings.SetColorStart(eColor(0xFF20A040u));
    settings.SetColorEnd(eColor(0xFF20A040u));
    for (const float size : {4.0f, 1.0f}) {
        SCOPED_TRACE(size);
        settings.SetSizeStart(size);
        settings.SetSizeEnd(size);
        Make();
        mOCS frame;
        frame.basis = mBasis(mVec3(0.0f, -1.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, 1.0f));
        frame.origin = mVec3(0.0f, 5.0f, 0.0f);
        system->SetLocalToWorld(frame);
        EXPECT_TRUE(Drawn().empty());
        Run(1, 1.01f);
        Run(2, 0.5f);
        ASSERT_EQ(Live(), 1);
        const auto& p = Particle(0);
        const std::vector<eVertexPCT> v = Drawn(1.0f);
        ASSERT_EQ(v.size(), 4u);
        const float half = size * 0.5f;
        const float length = std::min(half, 1.0f);
        // S = C x D = (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
        const mVec3 expected[4] = {
            mVec3(p.position.x + length, p.position.y, half), mVec3(p.position.x, p.position.y, half),
            mVec3(p.position.x + length, p.position.y, -half), mVec3(p.position.x, p.position.y, -half)};
        const float uv[4][2] = {{p.leftU, p.bottomV}, {p.rightU, p.bottomV}, {p.leftU, p.topV}, {p.rightU, p.topV}};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(v[i].position.ApproxEqual(expected[i], 1e-4f));
            EXPECT_EQ(v[i].uv.x, uv[i][0]);
            EXPECT_EQ(v[i].uv.y, uv[i][1]);
            EXPECT_EQ(v[i].colour, 0xFF20A040u);
        }
    }
}

// Velocities stay local: turning the emitter turns the flight of particles in the air.
TEST_F(eFireParticleSysGasJetStraightTest, ParticlesInFlightFollowTheEmittersTurn)
{
    settings.SetBirthRate(1);
    settings.SetConeAngle(0.0f);
    Make();
    Run(1, 1.01f);
    ASSERT_EQ(Live(), 1);
    mOCS frame;
    frame.basis = mBasis(mVec3(0.0f, 0.0f, 1.0f), mVec3(0.0f, 0.0f, -1.0f), mVec3(1.0f, 0.0f, 0.0f));
    frame.origin = mVec3(0.0f, 0.0f, 0.0f);
    system->SetLocalToWorld(frame);
    Run(1, 0.5f);
    EXPECT_TRUE(Particle(0).position.ApproxEqual(mVec3(0.0f, 0.0f, -0.5f), 1e-5f));
    EXPECT_TRUE(Particle(0).velocity.ApproxEqual(mVec3(0.0f, 1.0f, 0.0f), 1e-5f));
}

// A mid-life start carries the pre-warmed particles into the frame; the live ones are drawn.
TEST_F(eFireParticleSysGasJetStraightTest, MidLifeStartPlacesThePrewarmedParticlesAtTheFrame)
{
    const TemporaryDataFolder folder;
    ASSERT_TRUE(WriteThenReadInOuterBlock(
        folder.Path("straight.gt"), [&](cFile& file) { settings.Write(file); },
        [&](cFile& file) { return settings.Read(file, &pool); }));
    const auto* prewarmed = static_cast<const eFireParticleSysGasJetStraight*>(settings.GetInstance());
    ASSERT_NE(prewarmed, nullptr);
    Make();
    mOCS frame = mOCS::Identity();
    frame.origin = mVec3(0.0f, 0.0f, 7.0f);
    system->InitializeMidLife(frame);
    ASSERT_EQ(Live(), prewarmed->GetParticles().GetLiveCount());
    ASSERT_GT(Live(), 1);
    for (int i = 0; i < Live(); ++i) {
        EXPECT_EQ(Particle(i).position.z, prewarmed->GetParticles().GetRecord(i).position.z + 7.0f);
    }
    camera.SetCameraToWorld(mOCS(mVec3(-20.0f, 0.0f, 0.0f), mBasis(mVec3(0.0f, -1.0f, 0.0f),
        mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, 1.0f))), true);
    EXPECT_EQ(Drawn().size(), size_t(4 * Live()));
}
