#include "eRuntime/particle/eFireParticleSysGasJet.h"

#include "GasJetTestSupport.h"

#include "eRuntime/particle/eFireParticleSysGasJetTemplate.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "support/DataFileTestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using eFireParticleSysGasJetTest = GasJetTest<eFireParticleSysGasJet, eFireParticleSysGasJetTemplate>;

} // namespace

// Capacity max(1, trunc(Birth Rate x Lifetime)); a reset empties and zeroes it, an update
// grows it when the template asks for more.
TEST_F(eFireParticleSysGasJetTest, ResetSizesTheRecordsFromTheTemplate)
{
    struct Case {
        int birthRate;
        float lifetime;
        int capacity;
    };
    for (const Case c : {Case {30, 2.0f, 60}, Case {3, 0.25f, 1}, Case {10, 0.0f, 1}, Case {7, 1.5f, 10}}) {
        settings.SetBirthRate(c.birthRate);
        settings.SetParticleLifetime(c.lifetime);
        EXPECT_EQ(settings.GetNeededParticles(), c.capacity);
        Make();
        EXPECT_EQ(system->GetParticles().GetCapacity(), c.capacity);
        EXPECT_EQ(Live(), 0);
    }
    Run(5, 1.0f);
    system->Reset(&pool, true);
    EXPECT_EQ(Live(), 0);
    EXPECT_EQ(Particle(0).age, 0.0f);
    settings.SetBirthRate(20);
    Run(1, 0.01f);
    EXPECT_EQ(system->GetParticles().GetCapacity(), 30);
}

// One birth per update at most, and the timer starts again at each birth: a birth rate
// beyond the update rate never catches up. A cleared emit switch stops births; the live
// particles age out and the system stays alive.
TEST_F(eFireParticleSysGasJetTest, BirthsAreOnePerUpdateWithoutCatchingUp)
{
    settings.SetBirthRate(100);
    settings.SetParticleLifetime(10.0f);
    Make();
    Run(1, 0.5f);
    EXPECT_EQ(Live(), 1);
    EXPECT_EQ(Particle(0).age, 0.0f) << "not updated in the update it was born in";
    Run(9, 0.5f);
    EXPECT_EQ(Live(), 10);

    settings.SetBirthRate(2); // 1 / rate = 0.5 s: the timer must pass it
    Make();
    Run(1, 0.5f);
    EXPECT_EQ(Live(), 0);
    Run(1, 0.01f);
    EXPECT_EQ(Live(), 1);

    system->SetEmitEnabled(false);
    Run(100, 0.5f);
    EXPECT_EQ(Live(), 0);
    EXPECT_TRUE(Drawn().empty());
}

// A dead particle takes the last live one, which is updated in the same pass; one whose
// lifetime is 0 dies in its first update.
TEST_F(eFireParticleSysGasJetTest, DeadParticlesTakeTheLastOneUpdatedInTheSamePass)
{
    settings.SetBirthRate(1000);
    settings.SetParticleLifetime(1.0f);
    settings.SetSpeedStart(0.0f);
    settings.SetSpeedEnd(0.0f);
    Make();
    Run(3, 0.4f); // ages 0.8, 0.4, and one just born
    ASSERT_EQ(Live(), 3);
    Run(1, 0.4f); // the first reaches 1.2: its slot gets the newest, aged in the same pass
    ASSERT_EQ(Live(), 3);
    std::vector<float> ages;
    for (int i = 0; i < Live(); ++i) {
        ages.push_back(std::round(Particle(i).age * 10.0f) / 10.0f);
    }
    std::sort(ages.begin(), ages.end());
    EXPECT_EQ(ages, (std::vector<float> {0.0f, 0.4f, 0.8f}));

    settings.SetParticleLifetime(0.0f);
    Make();
    Run(1, 0.1f);
    ASSERT_EQ(Live(), 1);
    EXPECT_EQ(Particle(0).lifetime, 0.0f);
    Run(1, 0.1f);
    EXPECT_EQ(Live(), 1) << "the first died, one more was born";
    EXPECT_EQ(Particle(0).age, 0.0f);
}

// Lifetime Tol % 100: lifetimes between 0 and twice Lifetime (a very short one may die at
// once, so the count is not fixed).
TEST_F(eFireParticleSysGasJetTest, LifetimeToleranceStaysWithinTwiceTheLifetime)
{
    settings.SetBirthRate(1000);
    settings.SetParticleLifetimeTol(100.0f);
    Make();
    Run(50, 0.002f);
    ASSERT_GT(Live(), 40);
    for (int i = 0; i < Live(); ++i) {
        EXPECT_GE(Particle(i).lifetime, 0.0f);
        EXPECT_LE(Particle(i).lifetime, 4.0f);
    }
}

// Four columns of one row: the first frame shows for two frame times, each later one for
// one, the columns cycle 0 to 3 and the row stays 0.
TEST_F(eFireParticleSysGasJetTest, FramesCycleTheColumnsOfTheRow)
{
    settings.SetBirthRate(1);
    settings.SetFrameRate(10);
    Make();
    Run(1, 1.01f);
    ASSERT_EQ(Live(), 1);
    const int start = Particle(0).frameColumn;
    EXPECT_EQ(Particle(0).leftU, 0.25f * float(start));
    EXPECT_EQ(Particle(0).topV, 0.0f);
    EXPECT_EQ(Particle(0).bottomV, 1.0f);
    std::vector<int> shown {start};
    for (int i = 0; i < 7; ++i) {
        Run(1, 0.1f);
        shown.push_back(int(std::lround(Particle(0).leftU * 4.0f)));
        EXPECT_EQ(Particle(0).frameRow, 0);
        EXPECT_EQ(Particle(0).rightU - Particle(0).leftU, 0.25f);
    }
    const std::vector<int> expected {start, start, (start + 1) % 4, (start + 2) % 4, (start + 3) % 4, start,
        (start + 1) % 4, (start + 2) % 4};
    EXPECT_EQ(shown, expected);
}

// Colour from Color Start to Color End with the fade in its alpha, the flight along the
// emitter's current forward axis with the speed changing, the size growing, and the spin
// kept in [0, 360).
TEST_F(eFireParticleSysGasJetTest, ParticlesFlyFadeGrowAndSpin)
{
    settings.SetBirthRate(1);
    settings.SetParticleLifetime(4.0f);
    settings.SetColorStart(eColor(0xFF000000u));
    settings.SetColorEnd(eColor(0xFFFF0000u));
    settings.SetFadeInTime(1.0f);
    settings.SetFadeOutTime(1.0f);
    settings.SetSpeedStart(1.0f);
    settings.SetSpeedEnd(5.0f);
    settings.SetSizeEnd(5.0f);
    settings.SetRollRateStart(350.0f);
    settings.SetRollRateEnd(350.0f);
    Make();
    mOCS frame = mOCS::Identity();
    frame.origin = mVec3(1.0f, 2.0f, 3.0f);
    system->SetLocalToWorld(frame);
    Run(1, 1.01f);
    ASSERT_EQ(Live(), 1);
    EXPECT_EQ(Particle(0).position, frame.origin);
    EXPECT_EQ(Particle(0).colour.GetAlpha(), 0);
    Run(1, 0.5f); // f 0: the start colour, alpha 0 at age 0
    EXPECT_EQ(Particle(0).colour, eColor(0x00000000u));
    EXPECT_NEAR(Particle(0).position.y, 2.75f, 1e-5f) << "at the speed after this step's change";
    Run(1, 0.5f); // f 1/8, age 0.5: half faded in
    EXPECT_EQ(Particle(0).colour, eColor(0x7F1F0000u));
    EXPECT_NEAR(Particle(0).velocity.y, 2.0f, 1e-5f);
    EXPECT_NEAR(Particle(0).size, 2.0f, 1e-5f);
    EXPECT_GE(Particle(0).roll, 0.0f);
    EXPECT_LT(Particle(0).roll, 360.0f);

    frame.basis = mBasis(mVec3(0.0f, 1.0f, 0.0f), mVec3(-1.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, 1.0f));
    system->SetLocalToWorld(frame);
    const mVec3 before = Particle(0).position;
    Run(1, 0.5f);
    EXPECT_NEAR(Particle(0).position.x, before.x - 0.5f * Particle(0).velocity.y, 1e-4f) << "follows the turn";
    EXPECT_NEAR(Particle(0).position.y, before.y, 1e-5f);
    Run(4, 0.5f); // to age 3.5
    EXPECT_EQ(Particle(0).colour.GetAlpha(), 255);
    Run(1, 0.25f); // from 3.5: half-way through the fade-out second
    EXPECT_EQ(Particle(0).colour.GetAlpha(), 127);
}

// The roll factor is ±1 plus the tolerance as stored: a tolerance of 10 gives -11 to 11.
TEST_F(eFireParticleSysGasJetTest, RollFactorsTakeTheToleranceAsStored)
{
    settings.SetBirthRate(1000);
    settings.SetRollRateTol(10.0f);
    Make();
    bool beyondOne = false;
    Run(40, 0.002f);
    ASSERT_EQ(Live(), 40);
    for (int i = 0; i < Live(); ++i) {
        const float factor = Particle(i).rollFactor;
        EXPECT_LE(std::fabs(factor), 11.0f);
        beyondOne = beyondOne || std::fabs(factor) > 2.0f;
    }
    EXPECT_TRUE(beyondOne);
}

// A mid-life start carries the pre-warmed instance's particles into the frame.
TEST_F(eFireParticleSysGasJetTest, MidLifeStartPlacesThePrewarmedParticlesAtTheFrame)
{
    settings.SetSpeedStart(2.0f);
    settings.SetSpeedEnd(2.0f);
    const TemporaryDataFolder folder;
    ASSERT_TRUE(WriteThenReadInOuterBlock(
        folder.Path("jet.gt"), [&](cFile& file) { settings.Write(file); },
        [&](cFile& file) { return settings.Read(file, &pool); }));
    const auto* prewarmed = static_cast<const eFireParticleSysGasJet*>(settings.GetInstance());
    ASSERT_NE(prewarmed, nullptr);
    ASSERT_GT(prewarmed->GetParticles().GetLiveCount(), 1);
    Make();
    mOCS frame;
    frame.basis = mBasis(mVec3(0.0f, 0.0f, 1.0f), mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f));
    frame.origin = mVec3(10.0f, 0.0f, 0.0f);
    system->InitializeMidLife(frame);
    ASSERT_EQ(Live(), prewarmed->GetParticles().GetLiveCount());
    EXPECT_EQ(system->GetParticles().GetSpawnTimer(), prewarmed->GetParticles().GetSpawnTimer());
    for (int i = 0; i < Live(); ++i) {
        const auto& source = prewarmed->GetParticles().GetRecord(i);
        EXPECT_NEAR(Particle(i).position.x, 10.0f + source.position.y, 1e-4f) << i;
        EXPECT_EQ(Particle(i).velocity, source.velocity);
    }
}

// A copy takes the particles but has its own manager slot.
TEST_F(eFireParticleSysGasJetTest, CopiesKeepTheirOwnManagerSlot)
{
    settings.SetBirthRate(1000);
    Make();
    Run(3, 0.01f);
    auto* copy = static_cast<eFireParticleSysGasJet*>(system->Copy(&pool, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetMgrIdx(), -1);
    EXPECT_NE(copy->GetMgrIdx(), system->GetMgrIdx());
    EXPECT_EQ(g_FireParticleSysMgr.GetSystem(copy->GetMgrIdx()), copy);
    EXPECT_EQ(copy->GetParticles().GetLiveCount(), 3);
    EXPECT_EQ(copy->GetParticles().GetRecord(2).lifetime, Particle(2).lifetime);
    delete copy;
}

// Camera-facing squares of the particle's size turned by its angle, with its texture
// rectangle and its colour faded by the draw's opacity.
TEST_F(eFireParticleSysGasJetTest, DrawsCameraFacingSquaresTurnedByTheSpin)
{
    settings.SetBirthRate(1);
    settings.SetSizeStart(2.0f);
    settings.SetSizeEnd(2.0f);
    settings.SetSpeedStart(0.0f);
    settings.SetSpeedEnd(0.0f);
    settings.SetColorStart(eColor(0xFFFF8000u));
    settings.SetColorEnd(eColor(0xFFFF8000u));
    Make();
    EXPECT_TRUE(Drawn().empty());
    Run(1, 1.01f);
    Run(2, 0.5f); // past its fade-in
    ASSERT_EQ(Live(), 1);
    const auto& p = Particle(0);
    const std::vector<eVertexPCT> v = Drawn(0.5f);
    ASSERT_EQ(v.size(), 4u);
    const float c = std::cos(p.roll * 0.017453292f);
    const float s = std::sin(p.roll * 0.017453292f);
    const float signs[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    const float uv[4][2] = {{p.leftU, p.bottomV}, {p.rightU, p.bottomV}, {p.leftU, p.topV}, {p.rightU, p.topV}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(v[i].position.x, signs[i][0] * c - signs[i][1] * s, 1e-4f);
        EXPECT_NEAR(v[i].position.y, 0.0f, 1e-5f);
        EXPECT_NEAR(v[i].position.z, signs[i][0] * s + signs[i][1] * c, 1e-4f);
        EXPECT_EQ(v[i].uv.x, uv[i][0]);
        EXPECT_EQ(v[i].uv.y, uv[i][1]);
        EXPECT_EQ(v[i].colour, 0x7FFF8000u);
    }
}
