#include "eRuntime/particle/eFireParticleSysFireDynObj.h"

#include "FireParticleTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/particle/eFireParticleSysFireDynObjTemplate.h"
#include "eRuntime/particle/eFireParticleSysFireGround.h"
#include "eRuntime/particle/eFireParticleSysFireGroundTemplate.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The shared particle update on a record of the test's own making.
class tFlameProbe : public eFireParticleSysFireDynObj {
public:
    tFlameProbe() : eFireParticleSysFireDynObj(nullptr) {}
    using eFlameParticleSys::UpdateParticle;
    using eFireParticleSysFireDynObj::AssignCopy;
};

// A burning-object fire made from a template (registered, so that handles name it) with a
// live material, standing at the world position (10, 20, 30).
class eFireParticleSysFireDynObjTest : public testing::Test {
protected:
    template <class Template>
    auto* Make(Template* from)
    {
        eGeom* geom = nullptr;
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, from, &geom);
        using Instance = std::conditional_t<std::is_same_v<Template, eFireParticleSysFireDynObjTemplate>,
            eFireParticleSysFireDynObj, eFireParticleSysFireGround>;
        return static_cast<Instance*>(geom);
    }
    void SetUp() override
    {
        ASSERT_TRUE(cManager::Add(&material));
        fireTemplate.SetMaterial(cHandleT<eParticleSystemMtl>(&material));
        fireTemplate.SetGUID(cGUID(0x677, 1));
        ASSERT_TRUE(cManager::Add(&fireTemplate));
        system = Make(&fireTemplate);
        ASSERT_NE(system, nullptr);
        system->SetLocalToWorld(mOCS(kCentre, mBasis::Identity()));
    }
    void TearDown() override
    {
        delete system;
        cManager::Remove(&fireTemplate);
        cManager::Remove(&material);
    }

    void UpdateTimes(int count, float seconds)
    {
        for (int i = 0; i < count; ++i) {
            system->Update(seconds);
        }
    }
    // A record as a fresh spawn leaves it with the defaults' sheet (4 × 1 at 15 a second).
    SParticleFireDynObj Born(int column, float lifetime) const
    {
        SParticleFireDynObj record {};
        record.lifetime = lifetime;
        record.rollFactor = 1.0f;
        record.frameColumn = column;
        record.frameTimer = fireTemplate.GetFrameTime();
        record.leftU = float(column) * fireTemplate.GetTexFrameWidth();
        record.rightU = record.leftU + fireTemplate.GetTexFrameWidth();
        record.bottomV = 1.0f;
        return record;
    }

    static inline const mVec3 kCentre {10.0f, 20.0f, 30.0f};
    cDynamicMemPool pool {"eFireParticleSysFireDynObjTest", 4 * 1024 * 1024, 0};
    tParticleMtl material;
    eFireParticleSysFireDynObjTemplate fireTemplate {nullptr};
    eFireParticleSysFireDynObj* system = nullptr;
};

} // namespace

// The array holds GetNeededParticles records from each reset; an update grows it when the
// template asks for more and never shrinks it; the fire never finishes on its own.
TEST_F(eFireParticleSysFireDynObjTest, ArrayIsSizedAtResetAndOnlyGrows)
{
    EXPECT_EQ(system->GetCapacity(), 60);
    EXPECT_EQ(system->GetLiveCount(), 0);
    fireTemplate.SetBirthRate(1);
    fireTemplate.SetParticleLifetime(0.5f);
    eFireParticleSysFireDynObj* const small = Make(&fireTemplate);
    EXPECT_EQ(small->GetCapacity(), 1);
    fireTemplate.SetBirthRate(10);
    EXPECT_TRUE(small->Update(0.1f));
    EXPECT_EQ(small->GetCapacity(), 5);
    fireTemplate.SetBirthRate(1);
    EXPECT_TRUE(small->Update(0.1f));
    EXPECT_EQ(small->GetCapacity(), 5);
    delete small;
}

// At 30 updates a second and 60 births a second, one particle is born per update.
TEST_F(eFireParticleSysFireDynObjTest, AtMostOneBirthPerUpdate)
{
    fireTemplate.SetBirthRate(60);
    fireTemplate.SetParticleLifetime(5.0f);
    system->Reset(&pool, true);
    UpdateTimes(30, 1.0f / 30.0f);
    EXPECT_EQ(system->GetLiveCount(), 30);

    // Emitting off: the live particles run out and the system stays.
    system->SetEmitEnabled(false);
    UpdateTimes(200, 1.0f / 30.0f);
    EXPECT_EQ(system->GetLiveCount(), 0);
    EXPECT_TRUE(system->Update(1.0f / 30.0f));
}

// A birth waits for more than one birth period, and a record freed in an update takes
// that update's birth.
TEST_F(eFireParticleSysFireDynObjTest, BirthsWaitForThePeriodAndForARecord)
{
    fireTemplate.SetBirthRate(2);
    fireTemplate.SetParticleLifetime(1.0f); // two records
    system->Reset(&pool, true);
    system->Update(0.5f);
    EXPECT_EQ(system->GetLiveCount(), 0) << "0.5 s is not beyond the 0.5 s period";
    system->Update(0.01f);
    EXPECT_EQ(system->GetLiveCount(), 1);
    system->Update(0.3f);
    EXPECT_EQ(system->GetLiveCount(), 1);
    system->Update(0.3f);
    EXPECT_EQ(system->GetLiveCount(), 2);
    system->Update(0.51f);
    EXPECT_EQ(system->GetLiveCount(), 2) << "the first died and its record took the birth";
    EXPECT_EQ(system->GetParticle(0).age + system->GetParticle(1).age, 0.51f);
}

TEST_F(eFireParticleSysFireDynObjTest, ZeroLifetimeParticlesDieAtTheirFirstUpdateUnseen)
{
    fireTemplate.SetParticleLifetime(0.0f);
    fireTemplate.SetBirthRate(100);
    system->Reset(&pool, true);
    for (int i = 0; i < 20; ++i) {
        system->Update(0.02f);
        ASSERT_LE(system->GetLiveCount(), 1);
        if (system->GetLiveCount() == 1) {
            EXPECT_EQ(system->GetParticle(0).age, 0.0f) << "only the newborn lives";
            EXPECT_EQ(system->GetParticle(0).colour.GetAlpha(), 0);
        }
    }
}

// Alpha Start 1, Alpha End 0, fades of 0.2 s and 1 s over a 2 s lifetime.
TEST_F(eFireParticleSysFireDynObjTest, AlphaFollowsTheRampAndTheFades)
{
    fireTemplate.SetAlphaStart(1.0f);
    fireTemplate.SetAlphaEnd(0.0f);
    tFlameProbe probe;
    probe.SetTemplate(cHandleT<eGeomTemplate>(&fireTemplate), false);
    probe.Reset(&pool, true);
    struct Case {
        float age;
        int alpha;
    };
    for (const Case c : {Case {0.0f, 0}, {0.2f, 229}, {1.0f, 127}, {1.5f, 31}}) {
        SParticleFireDynObj record = Born(0, 2.0f);
        record.age = c.age;
        probe.UpdateParticle(fireTemplate, &record, 0.01f);
        EXPECT_EQ(record.colour.GetAlpha(), c.alpha) << "at " << c.age;
    }
    // Values a file may give that fall outside 0 to 1 saturate instead of wrapping.
    fireTemplate.SetAlphaStart(3.0f);
    fireTemplate.SetAlphaEnd(3.0f);
    SParticleFireDynObj record = Born(0, 2.0f);
    record.age = 0.5f;
    probe.UpdateParticle(fireTemplate, &record, 0.01f);
    EXPECT_EQ(record.colour.GetAlpha(), 255);
}

// Born on column 2 of a 4 × 1 sheet at 15 frames a second: column 2 for two frame
// periods, then 3, 0, 1, 2.
TEST_F(eFireParticleSysFireDynObjTest, SpriteFramesTrailTheStoredColumnByOne)
{
    tFlameProbe probe;
    probe.SetTemplate(cHandleT<eGeomTemplate>(&fireTemplate), false);
    probe.Reset(&pool, true);
    SParticleFireDynObj record = Born(2, 100.0f);
    std::vector<float> shown {record.leftU};
    for (int i = 0; i < 5; ++i) {
        probe.UpdateParticle(fireTemplate, &record, fireTemplate.GetFrameTime());
        shown.push_back(record.leftU);
        EXPECT_EQ(record.rightU, record.leftU + 0.25f);
    }
    EXPECT_EQ(shown, (std::vector<float> {0.5f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f}));

    // Rows advance when the columns wrap; the wrap back to row 0 too.
    fireTemplate.SetFrameXCount(1);
    fireTemplate.SetFrameYCount(2);
    record = Born(0, 100.0f);
    record.leftU = 0.0f;
    probe.UpdateParticle(fireTemplate, &record, fireTemplate.GetFrameTime());
    EXPECT_EQ(record.frameRow, 1);
    EXPECT_EQ(record.topV, 0.5f);
    EXPECT_EQ(record.bottomV, 1.0f);
    probe.UpdateParticle(fireTemplate, &record, fireTemplate.GetFrameTime());
    EXPECT_EQ(record.frameRow, 0);
    EXPECT_EQ(record.topV, 0.0f);
}

// Speed, converge speed, roll and size move with t = age / lifetime before the age advances.
TEST_F(eFireParticleSysFireDynObjTest, ParticleUpdateMovesRollsAndGrows)
{
    fireTemplate.SetSpeedStart(1.0f);
    fireTemplate.SetSpeedEnd(3.0f);
    fireTemplate.SetConvergeSpeedStart(2.0f);
    fireTemplate.SetConvergeSpeedEnd(4.0f);
    fireTemplate.SetRollRateStart(100.0f);
    fireTemplate.SetRollRateEnd(300.0f);
    fireTemplate.SetSizeStart(1.0f);
    fireTemplate.SetSizeEnd(5.0f);
    tFlameProbe probe;
    probe.SetTemplate(cHandleT<eGeomTemplate>(&fireTemplate), false);
    probe.Reset(&pool, true);
    SParticleFireDynObj record = Born(0, 2.0f);
    record.age = 1.0f; // t = 0.5
    record.velocity = mVec3(0.0f, 0.0f, 1.0f);
    record.convergeDirection = mVec3(1.0f, 0.0f, 0.0f);
    record.size = 2.0f;
    record.roll = 350.0f;
    record.rollFactor = -1.0f;
    probe.UpdateParticle(fireTemplate, &record, 0.5f);
    EXPECT_FLOAT_EQ(record.velocity.x, 3.0f);
    EXPECT_FLOAT_EQ(record.velocity.z, 1.5f);
    EXPECT_FLOAT_EQ(record.position.x, 1.5f);
    EXPECT_FLOAT_EQ(record.position.z, 0.75f);
    EXPECT_FLOAT_EQ(record.roll, 250.0f);
    EXPECT_FLOAT_EQ(record.size, 3.0f);
    EXPECT_FLOAT_EQ(record.age, 1.5f);

    record.rollFactor = 1.0f;
    probe.UpdateParticle(fireTemplate, &record, 0.5f); // t = 0.75: 250 + 125 wraps once
    EXPECT_NEAR(record.roll, 15.0f, 1e-3f);

    // A roll rate no loop of whole turns could bring back still ends in range.
    fireTemplate.SetRollRateStart(1e30f);
    fireTemplate.SetRollRateEnd(1e30f);
    record = Born(0, 2.0f);
    probe.UpdateParticle(fireTemplate, &record, 0.5f);
    EXPECT_GE(record.roll, 0.0f);
    EXPECT_LT(record.roll, 360.0f);
}

// Births lie in the emitter box around the system, start transparent, rise straight up and
// converge towards the system's vertical axis; Roll Rate Tol % 0.25 is a fraction.
TEST_F(eFireParticleSysFireDynObjTest, SpawnsFillTheBoxAroundTheSystem)
{
    fireTemplate.SetEmitterSize(mVec3(2.0f, 4.0f, 6.0f));
    fireTemplate.SetRollRateTol(0.25f);
    fireTemplate.SetSpeedStart(2.0f);
    fireTemplate.SetSpeedEnd(2.0f);
    fireTemplate.SetBirthRate(1000);
    fireTemplate.SetParticleLifetime(10.0f);
    system->Reset(&pool, true);
    UpdateTimes(400, 0.002f);
    ASSERT_EQ(system->GetLiveCount(), 400);
    int positive = 0;
    int negative = 0;
    int newborn = 0;
    for (int i = 0; i < system->GetLiveCount(); ++i) {
        const SParticleFireDynObj& p = system->GetParticle(i);
        EXPECT_LE(std::abs(p.position.x - kCentre.x), 1.0f);
        EXPECT_LE(std::abs(p.position.y - kCentre.y), 2.0f);
        EXPECT_GE(p.position.z, kCentre.z - 3.0f);
        EXPECT_LE(p.position.z, kCentre.z + 3.0f + 2.0f * p.age + 1e-4f);
        EXPECT_EQ(p.velocity, mVec3(0.0f, 0.0f, 2.0f));
        EXPECT_NEAR(p.convergeDirection.Length(), 1.0f, 1e-5f);
        EXPECT_EQ(p.convergeDirection.z, 0.0f);
        EXPECT_LT(p.convergeDirection.x * (p.position.x - kCentre.x), 0.0f);
        EXPECT_GE(p.roll, 0.0f);
        EXPECT_LT(p.roll, 360.0f);
        const float strength = std::abs(p.rollFactor);
        EXPECT_GE(strength, 0.75f);
        EXPECT_LE(strength, 1.25f);
        (p.rollFactor > 0.0f ? positive : negative) += 1;
        EXPECT_GE(p.frameColumn, 0);
        EXPECT_LT(p.frameColumn, 4);
        if (p.age == 0.0f) {
            ++newborn;
            EXPECT_EQ(p.colour, eColor(0x00FFFFFFu)) << "white, transparent";
        }
    }
    EXPECT_EQ(newborn, 1);
    EXPECT_GT(positive, 150);
    EXPECT_GT(negative, 150);
}

// Born on the axis: no converge direction, so the particle rises straight up.
TEST_F(eFireParticleSysFireDynObjTest, AParticleBornOnTheAxisRisesStraightUp)
{
    fireTemplate.SetConvergeSpeedStart(5.0f);
    fireTemplate.SetConvergeSpeedEnd(9.0f);
    system->Reset(&pool, true);
    system->Update(0.05f);
    ASSERT_EQ(system->GetLiveCount(), 1);
    system->SetEmitEnabled(false);
    UpdateTimes(10, 0.05f);
    const SParticleFireDynObj& p = system->GetParticle(0);
    EXPECT_EQ(p.convergeDirection, mVec3::Zero());
    EXPECT_EQ(p.position.x, kCentre.x);
    EXPECT_EQ(p.position.y, kCentre.y);
    EXPECT_GT(p.position.z, kCentre.z);
}

TEST_F(eFireParticleSysFireDynObjTest, LiveParticlesStayBackToFront)
{
    fireTemplate.SetEmitterSize(mVec3(8.0f, 8.0f, 8.0f));
    fireTemplate.SetBirthRate(1000);
    system->Reset(&pool, true);
    eFireParticleSys::s_vCamPos = mVec3(0.0f, 0.0f, 0.0f);
    UpdateTimes(50, 0.01f);
    ASSERT_EQ(system->GetLiveCount(), 50);
    for (int i = 1; i < system->GetLiveCount(); ++i) {
        EXPECT_GE(system->GetParticle(i - 1).position.DistanceSquared(eFireParticleSys::s_vCamPos),
            system->GetParticle(i).position.DistanceSquared(eFireParticleSys::s_vCamPos));
    }
}

// A mid-life start at P: every particle lies in the emitter box around P, shifted by how
// far it rose while pre-warming at the origin.
TEST_F(eFireParticleSysFireDynObjTest, MidLifeStartPlacesThePrewarmedCloudAtTheFrame)
{
    TemporaryDataFolder folder;
    eFireParticleSysFireDynObjTemplate source(nullptr);
    source.SetEmitterSize(mVec3(1.0f, 2.0f, 0.5f));
    source.SetSpeedStart(1.0f);
    const auto readHeld = NewInPool<eFireParticleSysFireDynObjTemplate>(pool);
    eFireParticleSysFireDynObjTemplate& read = *readHeld;
    read.SetGUID(cGUID(0x677, 2));
    ASSERT_TRUE(WriteThenReadInOuterBlock(
        folder.Path("flame.gt"), [&](cFile& file) { source.Write(file); },
        [&](cFile& file) { return read.Read(file, &pool); }));
    const auto* const prewarmed = static_cast<const eFireParticleSysFireDynObj*>(read.GetInstance());
    ASSERT_NE(prewarmed, nullptr);
    ASSERT_GT(prewarmed->GetLiveCount(), 20);

    eFireParticleSysFireDynObj* const started = Make(&read);
    const mVec3 p(-4.0f, 7.0f, 2.0f);
    started->InitializeMidLife(mOCS(p, mBasis::Identity()));
    ASSERT_EQ(started->GetLiveCount(), prewarmed->GetLiveCount());
    EXPECT_EQ(started->GetCapacity(), prewarmed->GetCapacity());
    for (int i = 0; i < started->GetLiveCount(); ++i) {
        const SParticleFireDynObj& q = started->GetParticle(i);
        EXPECT_LE(std::abs(q.position.x - p.x), 0.5f);
        EXPECT_LE(std::abs(q.position.y - p.y), 1.0f);
        EXPECT_GE(q.position.z, p.z - 0.25f);
        EXPECT_LE(q.position.z, p.z + 0.25f + q.age * 1.0f + 1e-4f);
        EXPECT_EQ(q.age, prewarmed->GetParticle(i).age);
    }
    delete started;
}

// Made in a pool without room for its records, a system says so, and a mid-life start there
// keeps no particle instead of counting the pre-warmed cloud's records it has not got; its
// updates then show nothing.
TEST_F(eFireParticleSysFireDynObjTest, WithoutRoomForItsRecordsAMidLifeStartKeepsNoParticle)
{
    TemporaryDataFolder folder;
    const auto readHeld = NewInPool<eFireParticleSysFireDynObjTemplate>(pool);
    eFireParticleSysFireDynObjTemplate& read = *readHeld;
    read.SetGUID(cGUID(0x677, 3));
    ASSERT_TRUE(WriteThenReadInOuterBlock(
        folder.Path("flame.gt"), [&](cFile& file) { eFireParticleSysFireDynObjTemplate(nullptr).Write(file); },
        [&](cFile& file) { return read.Read(file, &pool); }));
    ASSERT_NE(read.GetInstance(), nullptr);
    ASSERT_GT(static_cast<const eFireParticleSysFireDynObj*>(read.GetInstance())->GetLiveCount(), 20);
    EXPECT_TRUE(system->HasParticleRoom());

    const LogCapture log; // the small pool's refusals
    cDynamicMemPool small {"eFireParticleSysFireDynObjTest.small", 2 * 1024, 0};
    eGeom* geom = nullptr;
    eGeomTemplate::CreateAndResetInstance(&small, nullptr, &read, &geom);
    ASSERT_NE(geom, nullptr) << "the system itself fits";
    auto* const started = static_cast<eFireParticleSysFireDynObj*>(geom);
    EXPECT_FALSE(started->HasParticleRoom());
    started->InitializeMidLife(mOCS(kCentre, mBasis::Identity()));
    EXPECT_EQ(started->GetLiveCount(), 0);
    EXPECT_TRUE(started->Update(0.1f));
    EXPECT_EQ(started->GetLiveCount(), 0);
    delete started;
}

// The copy takes the particles and state from its own kind only, and keeps its manager slot.
TEST_F(eFireParticleSysFireDynObjTest, CopiesComeOnlyFromTheSameKind)
{
    UpdateTimes(5, 0.1f);
    system->SetOpacity(0.25f);
    ASSERT_EQ(system->GetLiveCount(), 5);
    tFlameProbe copy;
    const int slot = copy.GetMgrIdx();
    ASSERT_GE(slot, 0);
    ASSERT_NE(slot, system->GetMgrIdx());
    copy.AssignCopy(system);
    EXPECT_EQ(copy.GetMgrIdx(), slot);
    EXPECT_EQ(g_FireParticleSysMgr.GetSystem(slot), &copy);
    EXPECT_EQ(copy.GetLiveCount(), 5);
    EXPECT_EQ(copy.GetCapacity(), 60);
    EXPECT_EQ(copy.GetOpacity(), 0.25f);
    EXPECT_EQ(copy.GetTemplate(), &fireTemplate);
    EXPECT_EQ(copy.GetParticle(4).position, system->GetParticle(4).position);

    eFireParticleSysFireGroundTemplate groundTemplate(nullptr);
    eFireParticleSysFireGround* const ground = Make(&groundTemplate);
    ground->Update(0.1f);
    ground->SetOpacity(0.75f);
    tFlameProbe untouched;
    untouched.AssignCopy(ground);
    EXPECT_EQ(untouched.GetLiveCount(), 0);
    EXPECT_EQ(untouched.GetOpacity(), 1.0f);
    EXPECT_EQ(untouched.GetTemplate(), nullptr);
    delete ground;
}
