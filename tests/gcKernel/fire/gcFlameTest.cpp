// The flame: its geometry made from the template and deleted again, its fire particle systems
// started in mid-life, its fade in and out, the steam puffs it spaces, copies that own their
// geometry.

#include "FireTestSupport.h"
#include "ScriptDataTestSupport.h"

#include "gcKernel/fire/gcFlame.h"
#include "particle/FireParticleTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "eRuntime/geom/eGeom.h"
#include "eRuntime/geom/eStaticModelTemplate.h"
#include "eRuntime/particle/eFireParticleSysFireDynObjTemplate.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/particle/eFireParticleSysSteam.h"
#include "eRuntime/particle/eFireParticleSysSteamTemplate.h"
#include "mAlgebra/mOCS.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <vector>

namespace {

// Creates a gcFlame from a template with two fire entries and one steam entry and follows it
// through update, fading, steam puffs, copying and Destroy. Create makes the geometry, Update
// moves the opacity and runs down the steam delay, and SpawnSteam hands out a puff when that
// delay, the template and the number of existing puffs allow it. The flame owns its geometry,
// while a puff belongs to the caller and is deleted by the test. The flame keeps a pointer to its
// template, so it has to be destroyed or given another one before that template is deleted.
class gcFlameTest : public ScriptDataTest {
protected:
    gcFlameTest()
    {
        m_template->GetFireParticleSysTemplates().SetSize(2, cHandleT<eGeomTemplate>(m_fire));
        m_template->SetSteamTemplate(cHandleT<eGeomTemplate>(m_steam));
    }
    ~gcFlameTest() override
    {
        // The flame goes first because it still points to the template.
        delete m_flame;
        delete m_template;
    }

    // Updates in steps of 10 ms for seconds.
    void UpdateFor(float seconds)
    {
        // Adding 0.5 rounds to the nearest whole step, so a product slightly below a whole number
        // loses none: 1.25 s gives 125 steps.
        for (int step = 0; step < int(seconds * 100.0f + 0.5f); ++step) {
            m_flame->Update(0.01f);
        }
    }

    const mOCS m_frame {mVec3(4.0f, -2.0f, 9.0f), mOCS::Identity().basis};
    eStaticModelTemplate* m_fire = MakeLive<eStaticModelTemplate>("Fire");
    eStaticModelTemplate* m_steam = MakeLive<eStaticModelTemplate>("Steam");
    tFlameTemplate* m_template = tFlameTemplate::New(&m_pool);
    gcFlame* m_flame = gcFlame::New(&m_pool, nullptr);
};

TEST_F(gcFlameTest, ANewFlameAndItsTypeRecord)
{
    EXPECT_EQ(gcFlame::Type()->GetTypeId(), 630u);
    EXPECT_STREQ(gcFlame::Type()->GetFriendlyName(), "Flame");
    EXPECT_EQ(m_flame->GetMgrIdx(), -1);
    EXPECT_TRUE(m_flame->GetIsActive());
    EXPECT_EQ(m_flame->GetOpactity(), 0.0f);
    EXPECT_EQ(m_flame->GetSteamDelay(), 0.0f);
    EXPECT_EQ(m_flame->GetTemplate(), nullptr);
    EXPECT_FLOAT_EQ(gcFlame::GetFadeRate(), 0.8f);
}

TEST_F(gcFlameTest, CreateMakesOneGeometryPerFlameEntryAndDestroyDeletesThem)
{
    for (int round = 0; round < 2; ++round) { // a second Create replaces the first geometry
        ASSERT_TRUE(m_flame->Create(m_template, m_frame, true, &m_pool));
        EXPECT_EQ(m_flame->GetTemplate(), m_template);
        ASSERT_EQ(m_flame->GetGeoms().GetSize(), 2);
        for (const eGeom* geom : {m_flame->GetGeoms()[0], m_flame->GetGeoms()[1]}) {
            // Checked before use because a slot could be null if an instance was not made.
            ASSERT_NE(geom, nullptr);
            EXPECT_EQ(geom->GetTemplate(), m_fire);
            EXPECT_EQ(geom->GetOwner(), m_flame);
            EXPECT_EQ(geom->GetLocalToWorld().origin, m_frame.origin);
        }
    }
    const mOCS moved(mVec3(1.0f, 1.0f, 1.0f), mOCS::Identity().basis);
    m_flame->SetLocalToWorld(moved);
    EXPECT_EQ(m_flame->GetGeoms()[1]->GetLocalToWorld().origin, moved.origin);

    // The flame was created before these values were set and still reports them, so it asks its
    // template each time and holds no copy.
    gcFlameTemplate::Properties()->FindProperty("Heat")->SetValue(*m_template, 30.0f);
    gcFlameTemplate::Properties()->FindProperty("Radius")->SetValue(*m_template, 2.0f);
    EXPECT_FLOAT_EQ(m_flame->GetHeat(), 30.0f);
    EXPECT_FLOAT_EQ(m_flame->GetRadius(), 2.0f);
    m_flame->Destroy();
    EXPECT_EQ(m_flame->GetTemplate(), nullptr);
    EXPECT_EQ(m_flame->GetGeoms().GetSize(), 0);
    // Without a template the heat falls back to 0.
    EXPECT_EQ(m_flame->GetHeat(), 0.0f);
}

// A pool without room for a geometry, or for a fire particle system's records, leaves the
// flame short: Create says so, and the flame's owner gives it up.
TEST_F(gcFlameTest, CreateFailsWhenThePoolHasNoRoomForTheWholeFlame)
{
    const LogCapture log; // the small pool's refusals
    // Two kilobytes hold neither the particle records nor 200 model instances. It is local to this
    // test, so what was taken from it has to be given back before the test ends.
    cDynamicMemPool small {"gcFlameTest.small", 2 * 1024, 0};
    eFireParticleSysFireDynObjTemplate* const particles = MakeLive<eFireParticleSysFireDynObjTemplate>("Flame");
    m_template->GetFireParticleSysTemplates().Clear();
    m_template->GetFireParticleSysTemplates().SetSize(1, cHandleT<eGeomTemplate>(particles));
    // The same template succeeds in the large pool, so the failure on the next line comes from the
    // room alone.
    EXPECT_TRUE(m_flame->Create(m_template, m_frame, true, &m_pool));
    EXPECT_FALSE(m_flame->Create(m_template, m_frame, true, &small)) << "no room for the particles";
    m_flame->Destroy();

    m_template->GetFireParticleSysTemplates().SetSize(200, cHandleT<eGeomTemplate>(m_fire));
    EXPECT_FALSE(m_flame->Create(m_template, m_frame, false, &small)) << "no room for the geometry";
    // Deletes the geometry that was made before the room ran out. The fixture deletes the flame
    // only after the small pool is gone, which would be too late.
    m_flame->Destroy();
}

TEST_F(gcFlameTest, FadesInAndOutAtTheFadeRate)
{
    // At 0.8 per second, 0.5 s changes the opacity by 0.4 and 1.25 s by the full 1. The longer
    // cases run past the end, as 0.3 reaches 0 after 0.375 s of its 2 s.
    const struct {
        bool active;
        float from;
        float seconds;
        float to;
    } cases[] = {
        {true, 0.0f, 0.5f, 0.4f},
        {true, 0.0f, 1.25f, 1.0f},
        {true, 0.0f, 3.0f, 1.0f}, // held at 1
        {false, 1.0f, 0.5f, 0.6f},
        {false, 1.0f, 1.25f, 0.0f},
        {false, 0.3f, 2.0f, 0.0f}, // held at 0
    };
    ASSERT_TRUE(m_flame->Create(m_template, m_frame, true, &m_pool));
    for (const auto& c : cases) {
        m_flame->SetIsActive(c.active);
        m_flame->SetOpactity(c.from);
        UpdateFor(c.seconds);
        // The opacity is the sum of many small float steps, so it is compared within a tolerance.
        EXPECT_NEAR(m_flame->GetOpactity(), c.to, 1e-4f) << c.active << " " << c.seconds;
    }
    // A flame without geometry still fades.
    tFlameTemplate* const bare = tFlameTemplate::New(&m_pool);
    // The bare template has no flame entries, so the fade cannot depend on a geometry being there.
    ASSERT_TRUE(m_flame->Create(bare, m_frame, true, &m_pool));
    m_flame->SetIsActive(true);
    m_flame->SetOpactity(0.0f);
    UpdateFor(1.25f);
    EXPECT_NEAR(m_flame->GetOpactity(), 1.0f, 1e-4f);
    // The flame has to let go of the bare template before it is deleted below.
    m_flame->Destroy();
    delete bare;
}

TEST_F(gcFlameTest, WaterHitsWithinATenthOfASecondRaiseOnePuff)
{
    ASSERT_TRUE(m_flame->Create(m_template, m_frame, true, &m_pool));
    eGeom* const first = m_flame->SpawnSteam();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTemplate(), m_steam);
    EXPECT_EQ(first->GetLocalToWorld().origin, m_frame.origin);
    EXPECT_FLOAT_EQ(m_flame->GetSteamDelay(), 0.1f);
    // Half of the 0.1 s delay is used up, so the next hit gives nothing. The second 0.05 s brings
    // the delay to zero, and a puff is allowed again.
    m_flame->Update(0.05f);
    EXPECT_EQ(m_flame->SpawnSteam(), nullptr);
    m_flame->Update(0.05f);
    eGeom* const second = m_flame->SpawnSteam();
    EXPECT_NE(second, nullptr);
    // The flame does not keep the puffs it returns, so they are deleted here.
    delete first;
    delete second;

    // No steam template, or no geometry to place it at: no puff and no delay.
    m_template->SetSteamTemplate(cHandleT<eGeomTemplate>());
    // Runs the delay out, so that the missing template is the only reason left for getting no
    // puff.
    UpdateFor(0.2f);
    EXPECT_EQ(m_flame->SpawnSteam(), nullptr);
    m_template->SetSteamTemplate(cHandleT<eGeomTemplate>(m_steam));
    m_template->GetFireParticleSysTemplates().Clear();
    // Created again because the list is read only when the flame is created; with no entries the
    // flame has no geometry to take a position from.
    ASSERT_TRUE(m_flame->Create(m_template, m_frame, true, &m_pool));
    EXPECT_EQ(m_flame->SpawnSteam(), nullptr);
    EXPECT_LE(m_flame->GetSteamDelay(), 0.0f);
}

// While 64 puffs exist (a template's pre-warmed ones among them) water raises none; once
// one is deleted, the next hit raises one.
TEST_F(gcFlameTest, NoPuffWhileSixtyFourExist)
{
    m_template->SetSteamTemplate(cHandleT<eGeomTemplate>(MakeLive<eFireParticleSysSteamTemplate>("Puff")));
    // Created before the loop below fills the count, so that only SpawnSteam meets the limit.
    ASSERT_TRUE(m_flame->Create(m_template, m_frame, true, &m_pool));
    std::vector<eFireParticleSysSteam*> others;
    // Fills up whatever is left of the limit, however many puffs existed before, so the loop does
    // not rely on a fixed number.
    while (eFireParticleSysSteam::CanCreateInstance()) {
        others.push_back(eFireParticleSysSteam::New(&m_pool, nullptr));
    }
    EXPECT_EQ(m_flame->SpawnSteam(), nullptr);
    EXPECT_LE(m_flame->GetSteamDelay(), 0.0f) << "a refused puff keeps the delay run out";
    // Makes room for exactly one. The next hit succeeds without an Update in between, since the
    // refused one started no delay.
    delete others.back();
    others.pop_back();
    eGeom* const puff = m_flame->SpawnSteam();
    ASSERT_NE(puff, nullptr);
    EXPECT_TRUE(puff->IsA(eFireParticleSysSteam::Type()));
    delete puff;
    for (eFireParticleSysSteam* other : others) {
        delete other;
    }
}

TEST_F(gcFlameTest, ACopyOwnsGeometryOfItsOwn)
{
    ASSERT_TRUE(m_flame->Create(m_template, m_frame, true, &m_pool));
    // Manager index, opacity and activity are given values a new flame does not have, so that each
    // has to be copied to be found.
    m_flame->SetMgrIdx(7);
    m_flame->SetOpactity(0.5f);
    m_flame->SetIsActive(false);
    cBase* const copyBase = m_flame->Copy(&m_pool, nullptr);
    ASSERT_NE(copyBase, nullptr);
    gcFlame* const copy = static_cast<gcFlame*>(copyBase);
    EXPECT_EQ(copy->GetTemplate(), m_template);
    EXPECT_EQ(copy->GetMgrIdx(), 7);
    EXPECT_FALSE(copy->GetIsActive());
    EXPECT_FLOAT_EQ(copy->GetOpactity(), 0.5f);
    ASSERT_EQ(copy->GetGeoms().GetSize(), 2);
    EXPECT_NE(copy->GetGeoms()[0], m_flame->GetGeoms()[0]);
    // The copied geometry names the copy as its owner, not the flame it came from.
    EXPECT_EQ(copy->GetGeoms()[0]->GetOwner(), copy);
    EXPECT_EQ(copy->GetGeoms()[0]->GetLocalToWorld().origin, m_frame.origin);
    delete copy; // the original's geometry stays whole
    // Moving the original reaches into its geometry, which would fail if the copy had deleted it.
    m_flame->SetLocalToWorld(m_frame);
}

// Asked for mid-life, a flame's fire particle system takes the state of its template's
// pre-warmed instance (a full cloud at once); otherwise it starts empty. Either way it is
// drawn at the flame's opacity as the flame fades.
TEST_F(gcFlameTest, ItsFireParticleSystemsStartInMidLifeAndFadeWithIt)
{
    // The particle manager has to be created before the template is read, as the read builds the
    // pre-warmed instance.
    g_FireParticleSysMgr.Create(64 * 1024);
    TemporaryDataFolder folder;
    const auto particlesHeld = NewInPool<tFireParticleSysTemplate>(m_pool);
    tFireParticleSysTemplate& particles = *particlesHeld; // read back, so that it pre-warms
    // With four particles at most, a full cloud is a live count of 4.
    particles.maxParticles = 4;
    ASSERT_TRUE(WriteThenReadInOuterBlock(
        folder.Path("fire.gt"), [&](cFile& file) { particles.Write(file); },
        [&](cFile& file) { return particles.Read(file, &m_pool); }));
    ASSERT_NE(particles.GetInstance(), nullptr);
    // The template is given an id and registered before the flame template refers to it.
    particles.SetGUID(cGUID(0x297, 2));
    ASSERT_TRUE(cManager::Add(&particles));
    m_template->GetFireParticleSysTemplates().Clear();
    m_template->GetFireParticleSysTemplates().SetSize(1, cHandleT<eGeomTemplate>(&particles));
    for (const bool midLife : {true, false}) {
        ASSERT_TRUE(m_flame->Create(m_template, m_frame, midLife, &m_pool));
        ASSERT_EQ(m_flame->GetGeoms().GetSize(), 1);
        // Fetched in each pass, because Create replaces the geometry and the pointer from the pass
        // before is no longer valid.
        const auto* const system = static_cast<const tFireParticleSys*>(m_flame->GetGeoms()[0]);
        EXPECT_EQ(system->liveCount, midLife ? 4 : 0) << "mid-life " << midLife;
        EXPECT_EQ(system->GetLocalToWorld().origin, m_frame.origin);
        // Compared with the flame's own opacity and not with 0, since the second pass follows one
        // that faded.
        EXPECT_EQ(system->GetOpacity(), m_flame->GetOpactity());
        m_flame->SetOpactity(1.0f);
        m_flame->SetIsActive(false);
        // Half a second at 0.8 per second takes the flame from 1 to about 0.6, and the system has
        // to follow.
        UpdateFor(0.5f);
        EXPECT_FLOAT_EQ(system->GetOpacity(), m_flame->GetOpactity());
        EXPECT_LT(system->GetOpacity(), 1.0f);
    }
    // The flame gives up its particle system first, while the particle manager still has its
    // memory.
    m_flame->Destroy();
    g_FireParticleSysMgr.OnMapEnded();
    // The template dies with this test, so it is taken out of the global registry, which would
    // otherwise keep a pointer to it.
    cManager::Remove(&particles);
}

} // namespace
