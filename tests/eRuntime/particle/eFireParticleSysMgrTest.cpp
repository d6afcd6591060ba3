/*
 * Exercises the table in which g_FireParticleSysMgr keeps the live particle systems: taking and
 * freeing slots, culling, updating with deletion, a full table, unlisted systems and the memory
 * pool. tFireSys objects are built directly and owned by the test, while the fixture's Make() goes
 * through a template and a pool as normal creation does. The manager is global, so its state
 * carries over from test to test. The first test therefore counts from what it finds, and the
 * fixture insists on an empty table before each test and empties it afterwards.
 */
#include "eRuntime/particle/eFireParticleSysMgr.h"

#include "eRuntime/particle/eFireParticleSys.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/view/eCamera.h"
#include "mAlgebra/mFrustum.h"

#include "FireParticleTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The smallest concrete system: culling it appends its address to the caller's list, which shows
// both who was culled and in what order.
class tFireSys : public eFireParticleSys {
public:
    // A test that culls must pass a list, because Cull writes through the pointer; the others can
    // leave it null.
    explicit tFireSys(std::vector<const tFireSys*>* culls = nullptr) : eFireParticleSys(nullptr), m_pCulls(culls) {}

    void Cull(const eCamera&, const mFrustum&, eCameraBins*) const override { m_pCulls->push_back(this); }
    using eFireParticleSys::Cull;
    void Draw(const eDrawInfo&) const override {}
    bool Update(float) override { return true; }

private:
    std::vector<const tFireSys*>* m_pCulls;
};

} // namespace

TEST(eFireParticleSysMgrTest, SystemsRegisterInOrderAndTheLastFillsALeavingOnesSlot)
{
    // Indices are checked relative to this count. Starting from 0, the three take slots 0, 1 and
    // 2; once the middle one goes, the last moves from 2 to 1 and slot 2 reads as null.
    const int before = g_FireParticleSysMgr.GetCount();
    tFireSys first;
    // An optional lets the middle system be destroyed while its neighbours live on.
    std::optional<tFireSys> middle;
    middle.emplace();
    tFireSys last;
    EXPECT_EQ(first.GetMgrIdx(), before);
    EXPECT_EQ(middle->GetMgrIdx(), before + 1);
    EXPECT_EQ(last.GetMgrIdx(), before + 2);
    middle.reset();
    EXPECT_EQ(g_FireParticleSysMgr.GetCount(), before + 2);
    EXPECT_EQ(last.GetMgrIdx(), before + 1) << "the last moved into the freed slot";
    EXPECT_EQ(g_FireParticleSysMgr.GetSystem(before + 1), &last);
    EXPECT_EQ(g_FireParticleSysMgr.GetSystem(before + 2), nullptr);
}

// The world's form of a system's cull reaches its own; the manager's gates hold for all.
TEST(eFireParticleSysMgrTest, TheCullSkipsLightPassesAndTheHiddenKind)
{
    std::vector<const tFireSys*> culls;
    const tFireSys first(&culls), second(&culls);
    const eCamera camera;
    mFrustum frustum;
    frustum.SetFOV(90.0f, 90.0f, 0.1f, 100.0f);
    struct Case {
        unsigned short cullFlags;
        bool particlesShown;
        size_t culled;
    };
    // The second case differs from the first only in the cull flags and the third only in the
    // render flag, so each gate is seen to stop the cull by itself.
    for (const Case c : {Case {0x81, true, 2}, Case {0x11, true, 0}, Case {0x81, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.cullFlags << " " << c.particlesShown);
        eCamera::SetRenderFlagsOnOff(c.particlesShown ? uint32_t(eCamera::kRender_ParticleSystem) : 0u,
                                     c.particlesShown ? 0u : uint32_t(eCamera::kRender_ParticleSystem));
        auto bins = std::make_unique<eCameraBins>(c.cullFlags, nullptr);
        culls.clear();
        g_FireParticleSysMgr.Cull(1, camera, frustum, bins.get());
        EXPECT_EQ(culls.size(), c.culled);
        if (c.culled == 2) {
            EXPECT_EQ(culls, (std::vector<const tFireSys*> {&first, &second}));
        }
    }
    // The render flags are static and the last case left this one cleared, so it is set again for
    // the direct cull below and for later tests.
    eCamera::SetRenderFlagsOnOff(eCamera::kRender_ParticleSystem, 0);

    culls.clear();
    auto bins = std::make_unique<eCameraBins>(0x81, nullptr);
    // Called on one system without going through the manager, so only that system may appear in
    // the list.
    first.Cull(7, camera, frustum, bins.get(), 0x7F, 0, nullptr, 1.0f);
    EXPECT_EQ(culls, (std::vector<const tFireSys*> {&first}));
}

namespace {

// Systems made from one test template in a pool of their own; the manager must start and
// end each test empty, so the tests see its table alone.
class eFireParticleSysMgrUpdateTest : public testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so no test runs on a table
    // with leftovers.
    void SetUp() override { ASSERT_EQ(g_FireParticleSysMgr.GetCount(), 0); }
    void TearDown() override { g_FireParticleSysMgr.OnMapEnded(); }

    // When creation is refused, geom stays null and so does the result, which the full-table test
    // relies on.
    tFireParticleSys* Make()
    {
        eGeom* geom = nullptr;
        eGeomTemplate::CreateAndResetInstance(&pool, nullptr, &fireTemplate, &geom);
        return static_cast<tFireParticleSys*>(geom);
    }

    // TearDown runs before these members are destroyed, so the systems are deleted while their
    // pool and template still exist.
    cDynamicMemPool pool {"eFireParticleSysMgrTest", 1024 * 1024, 0};
    tFireParticleSysTemplate fireTemplate;
};

} // namespace

// Systems that finish in the same pass are deleted in it, and the ones moved into their
// slots are still updated once: every system exactly once.
TEST_F(eFireParticleSysMgrUpdateTest, FinishedSystemsAreDeletedAndEveryOtherIsUpdatedOnce)
{
    // Deleting slot 1 brings in system 5, which finishes too, and then system 4. The pass has to
    // look at slot 1 again each time; the table ends as 0, 4, 2, 3.
    std::vector<tFireParticleSys*> systems;
    for (int i = 0; i < 6; ++i) {
        systems.push_back(Make());
        ASSERT_NE(systems.back(), nullptr);
    }
    systems[1]->finish = true;
    systems[5]->finish = true; // moved into slot 1 when that one goes, then deleted there too
    g_FireParticleSysMgr.Update(0.1f);
    ASSERT_EQ(g_FireParticleSysMgr.GetCount(), 4);
    // Read back through the table, since systems[1] and systems[5] now point to deleted objects.
    for (int i = 0; i < 4; ++i) {
        const auto* system = static_cast<const tFireParticleSys*>(g_FireParticleSysMgr.GetSystem(i));
        EXPECT_EQ(system->updates, 1) << i;
        EXPECT_EQ(system->GetMgrIdx(), i);
    }
    g_FireParticleSysMgr.Update(0.1f);
    EXPECT_EQ(static_cast<const tFireParticleSys*>(g_FireParticleSysMgr.GetSystem(0))->updates, 2);
}

TEST_F(eFireParticleSysMgrUpdateTest, MapEndDeletesEverySystem)
{
    // Ending a map with an empty table must be harmless.
    g_FireParticleSysMgr.OnMapEnded();
    EXPECT_EQ(g_FireParticleSysMgr.GetCount(), 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Make(), nullptr);
    }
    g_FireParticleSysMgr.OnMapEnded();
    EXPECT_EQ(g_FireParticleSysMgr.GetCount(), 0);
    EXPECT_EQ(g_FireParticleSysMgr.GetSystem(0), nullptr);
}

// A full table refuses the next system: creation gives null, and one constructed anyway
// stays off the table; a freed slot takes a new one again.
TEST_F(eFireParticleSysMgrUpdateTest, AFullTableRefusesTheNextSystem)
{
    // A deque does not move its elements when it grows at the end. The table holds the addresses
    // of these systems, so they must stay put.
    std::deque<tFireSys> filling;
    for (int i = 0; i < eFireParticleSysMgr::kMaxSystems; ++i) {
        filling.emplace_back();
    }
    ASSERT_EQ(g_FireParticleSysMgr.GetCount(), eFireParticleSysMgr::kMaxSystems);
    LogCapture log;
    EXPECT_FALSE(g_FireParticleSysMgr.HasRoom());
    EXPECT_EQ(Make(), nullptr);
    const tFireSys beyond;
    EXPECT_EQ(beyond.GetMgrIdx(), -1);
    EXPECT_EQ(g_FireParticleSysMgr.GetCount(), eFireParticleSysMgr::kMaxSystems);
    EXPECT_TRUE(log.Contains("all 1500 slots are taken"));

    // The last system owns the last slot, so nothing has to move and the next one made gets that
    // same index.
    filling.pop_back();
    tFireParticleSys* const made = Make();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetMgrIdx(), eFireParticleSysMgr::kMaxSystems - 1);
    delete made;
    // The deque owns these systems, so they must leave the table before TearDown has the manager
    // delete whatever is listed.
    filling.clear();
}

TEST_F(eFireParticleSysMgrUpdateTest, SystemsBuiltInsideAnUnlistedScopeStayOffTheTable)
{
    tFireParticleSys* unlisted = nullptr;
    {
        // The scope object acts for as long as it lives; the inner braces end it before the listed
        // system is made.
        const eFireParticleSysMgr::UnlistedScope scope;
        unlisted = Make();
    }
    ASSERT_NE(unlisted, nullptr);
    EXPECT_EQ(unlisted->GetMgrIdx(), -1);
    EXPECT_EQ(g_FireParticleSysMgr.GetCount(), 0);
    tFireParticleSys* const listed = Make();
    EXPECT_EQ(listed->GetMgrIdx(), 0);
    delete unlisted;
    EXPECT_EQ(g_FireParticleSysMgr.GetCount(), 1) << "leaving unlisted takes no one else's slot";
}

TEST(eFireParticleSysMgrPoolTest, CreateGivesTheParticlesPoolItsMemoryAfresh)
{
    cDynamicMemPool* const pool = g_FireParticleSysMgr.GetMemPool();
    EXPECT_STREQ(pool->GetName(), "Particles");
    g_FireParticleSysMgr.Create(64 * 1024);
    // Not freed by hand: the second Create has to reclaim it, which the used size of 0 confirms.
    void* first = pool->GetAllocator()->Malloc(1024, 16, __FILE__, __LINE__);
    EXPECT_NE(first, nullptr);
    g_FireParticleSysMgr.Create(64 * 1024); // frees everything handed out before
    EXPECT_EQ(pool->GetAllocator()->GetUsedSize(), 0u);
    const LogCapture log;
    // One mebibyte is asked of a pool given 64 KiB, so the request must return null.
    EXPECT_EQ(pool->GetAllocator()->Malloc(1024 * 1024, 16, __FILE__, __LINE__), nullptr) << "beyond the size";
    g_FireParticleSysMgr.Create(0);
}
