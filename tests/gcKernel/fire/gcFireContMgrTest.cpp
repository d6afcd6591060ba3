// A container manager: its distance bands (placement, visits per frame, the single object
// band), the containers' updates and heat, the visual flames within the budget and the
// adaptive flame distance, the detectors of a movable kind, and the capacities it refuses.

#include "FireTestSupport.h"
#include "particle/FireParticleTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "gcKernel/fire/gcFireContMgr.h"
#include "gcKernel/fire/gcFireDetector.h"
#include "gcKernel/fire/gcFlame.h"
#include "gcKernel/fire/gcSweepAndPrune.h"

#include "eRuntime/particle/eFireParticleSysFireDynObjTemplate.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <vector>

namespace {

// A manager of the tests' kind with the bands a test gives it.
class tManager : public gcFireContMgr {
public:
    // The kind is fixed to kDynamicObject; a test chooses the capacities and the bands. A band
    // spec gives the distance the band reaches to, its period in seconds, how many members it
    // holds and how many it visits per frame at most. An empty list leaves the manager without
    // bands of that sort.
    tManager(int containers, int flames, bool movable, cDynamicMemPool* pool, gcSweepAndPrune* finder,
             std::initializer_list<sBandSpec> emitBands, std::initializer_list<sBandSpec> objBands)
        : gcFireContMgr(containers, flames, movable, pool, finder, gcFireCont::kDynamicObject)
    {
        CreateEmitLists(std::span(emitBands.begin(), emitBands.size()));
        CreateObjLists(std::span(objBands.begin(), objBands.size()));
    }
};

// A camera at position looking along +y with a wide frustum.
mOCS CameraAt(const mVec3& position)
{
    mOCS camera = mOCS::Identity();
    camera.origin = position;
    return camera;
}

class gcFireContMgrTest : public ::testing::Test {
protected:
    gcFireContMgrTest() { m_frustum.SetFOV(120.0f, 120.0f, 0.1f, 1000.0f); }
    ~gcFireContMgrTest() override
    {
        // The manager goes first because a test may end with containers still in it, then the
        // containers, and the pool they came from last, together with the other members.
        m_manager.reset();
        m_containers.clear();
        for (tFireCont* container : m_owned) {
            delete container;
        }
    }

    tManager& Manager(int containers, int flames, bool movable, std::initializer_list<gcFireContMgr::sBandSpec> emit,
                      std::initializer_list<gcFireContMgr::sBandSpec> obj)
    {
        // The new manager is built before the assignment destroys the old one. A reference
        // returned by an earlier call is dead after this, so nodes and containers that live on
        // have to be removed from the old manager beforehand.
        m_manager = std::make_unique<tManager>(containers, flames, movable, &m_pool, &m_finder, emit, obj);
        return *m_manager;
    }
    tFireCont* Container(const mBox& box)
    {
        // The container gets a box and an owner in the fixture, but is neither in the manager nor
        // in the overlap finder. A test adds it where it needs it.
        tFireCont* const container = tFireCont::New(&m_pool, nullptr);
        container->SetAABBox(box);
        m_owned.push_back(container);
        return container;
    }
    // A burning node at position of a template of heat 10 and radius 1.
    gcFireNode& Node(const mVec3& position)
    {
        // Each node sits in its own allocation, so its address stays the same while the vector
        // grows. The manager is given node addresses and would be left with dangling ones if the
        // nodes lay in the vector itself.
        m_nodes.push_back(std::make_unique<gcFireNode>());
        gcFireNode& node = *m_nodes.back();
        node.Create(100.0f);
        node.SetFlameTemplate(m_flameTemplate);
        node.m_localToWorld.origin = position;
        node.m_bBurning = true;
        return node;
    }
    void Step(float seconds, const mVec3& camera = mVec3(0.0f, 0.0f, 0.0f))
    {
        m_manager->Update(seconds, seconds, CameraAt(camera), m_frustum);
    }

    LogCapture m_log;
    // Declared before the finder and the flame template, whose initialisers use it. Members are
    // built in this order and destroyed in reverse, so the pool outlives the finder.
    cDynamicMemPool m_pool {"gcFireContMgrTest", 2 * 1024 * 1024, 0};
    gcSweepAndPrune m_finder {64, 256, &m_pool};
    mFrustum m_frustum;
    tFlameTemplate* m_flameTemplate = MakeFlameTemplate(&m_pool, 10.0f, 1.0f);
    std::unique_ptr<tManager> m_manager;
    std::vector<tFireCont*> m_owned;
    std::vector<tFireCont*> m_containers;
    std::vector<std::unique_ptr<gcFireNode>> m_nodes;
};

TEST(gcFireBandTest, AFrameVisitsOneMoreThanItsShareOfThePeriodUpToTheBandsLimit)
{
    cDynamicMemPool pool {"gcFireBandTest", 64 * 1024, 0};
    // The share is count × seconds / period: 30 × 0.1 / 1 is 3 and one more makes 4, while 100
    // members would give 11 and are held to the limit of 5. The extra visit keeps small bands
    // moving, as 1 × 0.1 would otherwise round down to none.
    struct Case {
        int count;
        float seconds;
        float period;
        int maxPerFrame;
        int visits;
    } const cases[] = {
        {0, 0.1f, 1.0f, 10, 1}, // the walk meets no member
        {1, 0.1f, 1.0f, 10, 1},
        {30, 0.1f, 1.0f, 10, 4}, // trunc(3) + 1
        {100, 0.1f, 1.0f, 5, 5},
        {30, 0.0f, 1.0f, 10, 0}, // a zero frame visits nothing
    };
    for (const Case& c : cases) {
        gcFireBand<int> band;
        ASSERT_TRUE(band.Create(10.0f, c.period, 200, c.maxPerFrame, &pool));
        // Sized once before the loop takes addresses, so no later growth can move the members the
        // band points to.
        std::vector<int> members(static_cast<size_t>(c.count));
        for (int& member : members) {
            band.Append(&member);
        }
        EXPECT_EQ(band.GetVisitsPerFrame(c.seconds), c.visits) << c.count << " " << c.seconds;
    }
}

TEST_F(gcFireContMgrTest, ASingleObjectBandTakesEveryContainerHoweverFar)
{
    // The band reaches just 1 from the camera and the boxes are 500 away. With a single object
    // band the distance plays no part, otherwise neither container would find a place.
    tManager& manager = Manager(4, 0, true, {}, {{1.0f, 1.0f, 4, 1}});
    const mBox far(mVec3(500.0f, 0.0f, 0.0f), mVec3(501.0f, 1.0f, 1.0f));
    manager.AddObject(Container(far));
    manager.AddObject(Container(far));
    EXPECT_EQ(manager.GetObjBand(0).GetCount(), 2);
    EXPECT_EQ(manager.GetContainerCount(), 2);
}

TEST_F(gcFireContMgrTest, AnObjectBandUpdatesItsDueContainersAndPlacesThemAgain)
{
    // Periods of 1 s near and 4 s far, so the next update time checked below also shows which band
    // the container was put back into.
    tManager& manager = Manager(8, 0, false, {}, {{10.0f, 1.0f, 8, 8}, {FLT_MAX, 4.0f, 8, 8}});
    tFireCont* const container = Container(mBox(mVec3(0.0f), mVec3(1.0f)));
    manager.AddObject(container);
    EXPECT_EQ(container->GetUpdateList(), 0) << "the container sits at the camera";
    Step(0.5f);
    EXPECT_EQ(container->TakeLog(), std::vector<std::string> {}) << "due after one period";
    Step(0.5f);
    // TakeLog empties the log as it returns it, so each expectation covers just what happened
    // since the one before.
    EXPECT_EQ(container->TakeLog(), std::vector<std::string> {"update 1"});
    EXPECT_EQ(container->GetNextUpdateTime(), manager.GetNow() + cTimeValue::FromSeconds(1.0f));
    Step(0.0f);
    EXPECT_EQ(container->TakeLog(), std::vector<std::string> {}) << "no visit in a zero frame";

    manager.RemoveObject(container);
    EXPECT_EQ(manager.GetObjBand(0).GetCount(), 0);
    EXPECT_EQ(manager.GetContainerCount(), 0);
}

// The owners' scripts may remove containers: steps asked for in a frame wait for its walks,
// run once, and not for a container removed meanwhile; outside a frame they run at once.
TEST_F(gcFireContMgrTest, OwnerStepsWaitForTheFramesWalksAndRunOnceForTheContainersStillThere)
{
    tManager& manager = Manager(8, 0, false, {}, {{FLT_MAX, 1.0f, 8, 8}});
    tFireCont* const first = Container(mBox(mVec3(0.0f), mVec3(1.0f)));
    tFireCont* const second = Container(mBox(mVec3(0.0f), mVec3(1.0f)));
    for (tFireCont* const container : {first, second}) {
        manager.AddObject(container);
        container->m_bAsksForOwnerSteps = true;
    }
    // When this runs, the second container has its own request waiting. Removing it has to drop
    // that request too, or the manager would call into a container it no longer holds.
    first->m_onOwnerSteps = [&] { manager.RemoveObject(second); };
    // Frame and not the fixture's Step, because the test is about the queue that is worked off
    // once the walks of a frame are over.
    manager.Frame(1.0f, 1.0f, CameraAt(mVec3(0.0f, 0.0f, 0.0f)), m_frustum);
    // Both logs show the update, so the removal came after the walk had visited both and did not
    // disturb it.
    EXPECT_EQ(first->TakeLog(), (std::vector<std::string> {"update 1", "owner steps"}));
    EXPECT_EQ(second->TakeLog(), std::vector<std::string> {"update 1"}) << "removed before its turn";
    EXPECT_EQ(manager.GetQueuedOwnerStepCount(), 0);

    // The callback would remove the second container again, so it is cleared before the direct
    // request.
    first->m_onOwnerSteps = nullptr;
    first->RequestOwnerSteps();
    EXPECT_EQ(first->TakeLog(), std::vector<std::string> {"owner steps"}) << "outside a frame, at once";
    manager.RemoveObject(first);
}

TEST_F(gcFireContMgrTest, HeatAndWaterReachTheContainersWhoseBoxMeetsTheCube)
{
    tManager& manager = Manager(4, 0, false, {}, {{FLT_MAX, 1.0f, 4, 4}});
    tFireCont* const container = Container(mBox(mVec3(0.0f), mVec3(1.0f)));
    manager.AddObject(container);
    // The cube of radius 1 about x = 2 begins at x = 1, exactly on the box's face, and touching
    // counts. With radius 0.99 it begins at 1.01 and misses, so heat 6 is absent from the log.
    manager.ApplyHeat(5.0f, mVec3(2.0f, 0.5f, 0.5f), 1.0f); // touches the face
    manager.ApplyHeat(6.0f, mVec3(2.0f, 0.5f, 0.5f), 0.99f);
    manager.ApplyWater(2.0f, mVec3(0.5f, 0.5f, -1.0f), 1.0f);
    EXPECT_EQ(container->TakeLog(), (std::vector<std::string> {"heat 5 queried", "water 2"}));
}

TEST_F(gcFireContMgrTest, ABurningNodeEmitsToItsNeighboursAndMovesToANearerBandAfterItsVisit)
{
    tManager& manager = Manager(4, 0, false, {{10.0f, 0.5f, 8, 8}, {FLT_MAX, 0.5f, 8, 8}}, {});
    tFireCont* const neighbour = Container(mBox(mVec3(14.0f, 0.0f, 0.0f), mVec3(16.0f, 1.0f, 1.0f)));
    // The neighbour is entered in the overlap finder alone and never added to the manager. The
    // heat it gets shows that emission goes by the finder's overlaps and not by the manager's own
    // containers.
    neighbour->SetSweepAndPruneIdx(m_finder.AddObject(neighbour->GetAABBox(), neighbour));
    tFireCont* const owner = Container(mBox(mVec3(14.5f, 0.0f, 0.0f), mVec3(15.5f, 1.0f, 1.0f)));
    gcFireNode& node = Node(mVec3(15.0f, 0.5f, 0.5f));
    // The node carries the index of its owner's entry, and the overlaps of that box decide who is
    // heated. The owner's box lies inside the neighbour's, x 14.5 to 15.5 within 14 to 16.
    node.m_nSweepAndPruneIdx = m_finder.AddObject(owner->GetAABBox(), owner);
    manager.AddNode(&node);
    EXPECT_EQ(node.m_nEmitBand, 1) << "15 m from the camera";
    EXPECT_EQ(manager.GetNodeCount(), 1);

    // The frame lasts one period, so the node is due: heat rate 10 × 0.5 s gives the 5 in the log.
    // The camera now stands next to the node, which moves it from the far band to the near one.
    Step(0.5f, mVec3(15.0f, 0.0f, 0.0f));
    EXPECT_EQ(neighbour->TakeLog(), std::vector<std::string> {"heat 5"}) << "heat rate × period, not queried";
    EXPECT_EQ(owner->TakeLog(), std::vector<std::string> {}) << "never its own";
    EXPECT_EQ(node.m_nEmitBand, 0) << "placed again near the camera";

    manager.RemoveNode(&node);
    EXPECT_EQ(node.m_nEmitBand, -1);
    EXPECT_EQ(manager.GetEmitBand(0).GetCount(), 0);
    EXPECT_EQ(manager.GetNodeCount(), 0);
    // The test made these entries itself and takes them out again before the fixture deletes the
    // containers they point to.
    m_finder.RemoveObject(node.m_nSweepAndPruneIdx);
    m_finder.RemoveObject(neighbour->GetSweepAndPruneIdx());
}

TEST_F(gcFireContMgrTest, AQueryAsksTheOverlappingContainersForTheirBurningNodesHeat)
{
    tManager& manager = Manager(4, 0, false, {}, {{FLT_MAX, 1.0f, 4, 4}});
    tFireCont* const asker = Container(mBox(mVec3(0.0f), mVec3(2.0f)));
    tFireCont* const burning = Container(mBox(mVec3(1.0f), mVec3(3.0f)));
    tFireCont* const apart = Container(mBox(mVec3(10.0f), mVec3(11.0f)));
    for (tFireCont* const container : {asker, burning, apart}) {
        manager.AddObject(container);
        container->SetSweepAndPruneIdx(m_finder.AddObject(container->GetAABBox(), container));
    }
    // The container keeps a copy of the node; the original stays in the fixture and is in no band.
    // The asker's box, 0 to 2, meets this one, 1 to 3, but not the one at 10.
    burning->m_nodes.push_back(Node(mVec3(2.0f)));
    apart->m_nodes.push_back(Node(mVec3(10.5f)));
    asker->QueryHeat(0.5f);
    EXPECT_EQ(asker->TakeLog(), std::vector<std::string> {"heat 5 queried"}) << "heat rate × seconds";
    for (tFireCont* const container : {asker, burning, apart}) {
        m_finder.RemoveObject(container->GetSweepAndPruneIdx());
    }
}

TEST_F(gcFireContMgrTest, ANodeThatFoundNoBandIsLeftOutAndItsRemovalLeavesTheBandsAlone)
{
    tManager& manager = Manager(4, 0, false, {{FLT_MAX, 0.5f, 1, 1}}, {});
    gcFireNode& placed = Node(mVec3(1.0f, 1.0f, 0.0f));
    gcFireNode& left = Node(mVec3(2.0f, 1.0f, 0.0f));
    manager.AddNode(&placed);
    manager.AddNode(&left);
    EXPECT_EQ(left.m_nEmitBand, -1) << "the band is full";
    // With a band index of -1 there is nothing to unlink. Taking the node out of a band regardless
    // would lower the count below or upset the node that does have the place.
    manager.RemoveNode(&left);
    EXPECT_EQ(manager.GetEmitBand(0).GetCount(), 1);
    EXPECT_EQ(placed.m_nEmitBand, 0);
    manager.RemoveNode(&placed);
}

TEST_F(gcFireContMgrTest, FlamesShowWithinTheBudgetAndTheDistanceAdaptsToIt)
{
    // The distance starts at 20 with a budget of 20. Eight near nodes leave 12 flames to spare and
    // change nothing, 15 leave 5 and cut the distance to 20 × 0.9 = 18, and none leave all 20, so
    // one second adds 2.
    struct Case {
        const char* name;
        int nearNodes;
        float flameDist; // after the second frame of a second, which adapts to the first
    } const cases[] = {
        {"12 short of the budget: unchanged", 8, 20.0f},
        {"5 short: shrinks, by at most a tenth", 15, 18.0f},
        {"15 or more short of a budget of 20: grows by 2 per second", 0, 22.0f},
    };
    for (const Case& c : cases) {
        // Destroys the nodes of the previous case while its manager still exists, which works
        // because the loop at the end of each case has removed them from it.
        m_nodes.clear();
        tManager& manager = Manager(4, 20, false, {{FLT_MAX, 100.0f, 64, 64}}, {});
        for (int i = 0; i < c.nearNodes; ++i) {
            manager.AddNode(&Node(mVec3(0.0f, 2.0f + static_cast<float>(i) * 0.1f, 0.0f)));
        }
        // At 40 it stays out of reach even after the distance has grown to 22, so it never adds to
        // the flame count and just shows that more flames are wanted.
        manager.AddNode(&Node(mVec3(0.0f, 40.0f, 0.0f))); // beyond the distance: wants a flame
        Step(1.0f);
        EXPECT_FLOAT_EQ(manager.GetFlameDist(), 20.0f) << c.name << ": no frame wanted more yet";
        Step(1.0f);
        EXPECT_EQ(manager.GetRealFlameCount(), c.nearNodes) << c.name;
        EXPECT_FLOAT_EQ(manager.GetFlameDist(), c.flameDist) << c.name;
        for (const auto& node : m_nodes) {
            manager.RemoveNode(node.get());
        }
        EXPECT_EQ(manager.GetRealFlameCount(), 0) << c.name << ": the flames go with their nodes";
    }
}

TEST_F(gcFireContMgrTest, APoolWithoutRoomForFlamesLowersTheBudgetOnceInsteadOfAskingEveryFrame)
{
    cDynamicMemPool small {"gcFireContMgrTest.small", 16 * 1024, 0};
    // A manager of its own, as it has to draw on the small pool. It is declared after the pool and
    // is therefore destroyed before it, and its band is set up before the filler takes the rest.
    tManager manager(4, 20, false, &small, &m_finder, {{FLT_MAX, 100.0f, 64, 64}}, {});
    std::vector<void*> filler;
    // Takes blocks until the allocator returns null, which ends the loop. Freeing up to four of
    // them then leaves a little room, so that flame creation runs out partway through the ten
    // nodes.
    while (void* block = small.GetAllocator()->Malloc(64, 8, __FILE__, __LINE__)) {
        filler.push_back(block);
    }
    for (int i = 0; i < 4 && !filler.empty(); ++i) { // room for a flame or two
        small.GetAllocator()->Free(filler.back());
        filler.pop_back();
    }
    for (int i = 0; i < 10; ++i) {
        manager.AddNode(&Node(mVec3(0.0f, 2.0f + static_cast<float>(i) * 0.1f, 0.0f)));
    }
    manager.Update(0.1f, 0.1f, CameraAt(mVec3(0.0f, 0.0f, 0.0f)), m_frustum);
    const int held = manager.GetRealFlameCount();
    EXPECT_LT(held, 10);
    // The new budget is the number of flames that did fit, so those stay and no further one is
    // attempted.
    EXPECT_EQ(manager.GetFlameBudget(), held);
    EXPECT_TRUE(m_log.Contains("its budget is lowered"));
    // An attempt that fails writes to the log, so an unchanged message count over the next five
    // frames shows that none was made.
    const size_t logged = m_log.Messages().size();
    for (int frame = 0; frame < 5; ++frame) {
        manager.Update(0.1f, 0.1f, CameraAt(mVec3(0.0f, 0.0f, 0.0f)), m_frustum);
    }
    EXPECT_EQ(m_log.Messages().size(), logged) << "the full pool is not asked again";
    EXPECT_EQ(manager.GetRealFlameCount(), held);

    // The lowered budget lasts until the map ends; then the 20 given at construction applies
    // again.
    manager.OnMapEnded();
    EXPECT_EQ(manager.GetFlameBudget(), 20);
    // Has to come before the filler and the manager go, since the nodes still hold flames that
    // were made from the small pool.
    for (const auto& node : m_nodes) {
        manager.RemoveNode(node.get());
    }
    for (void* block : filler) {
        small.GetAllocator()->Free(block);
    }
}

// A flame whose fire particle systems find no room for their particles is not made: its node
// burns on without one, nothing half-made stays behind, and the budget drops so that the
// next frames do not ask again.
TEST_F(gcFireContMgrTest, AFlameThePoolCannotHoldWholeIsNotMade)
{
    eFireParticleSysFireDynObjTemplate particles {nullptr};
    particles.SetGUID(cGUID(0x5C42u, 1));
    // The flame template refers to the particle template by handle, so that has to be registered
    // under its GUID before a flame can find it.
    ASSERT_TRUE(cManager::Add(&particles));
    m_flameTemplate->GetFireParticleSysTemplates().SetSize(1, cHandleT<eGeomTemplate>(&particles));
    cDynamicMemPool small {"gcFireContMgrTest.small", 16 * 1024, 0};
    tManager manager(4, 20, false, &small, &m_finder, {{FLT_MAX, 100.0f, 64, 64}}, {});
    // Measured after the manager has set up its band, so that a difference later on can come from
    // flames and particle systems alone.
    const unsigned int used = small.GetAllocator()->GetUsedSize();
    particles.SetBirthRate(1000); // records for far more than the pool holds
    for (int i = 0; i < 3; ++i) {
        manager.AddNode(&Node(mVec3(0.0f, 2.0f + static_cast<float>(i) * 0.1f, 0.0f)));
    }
    manager.Update(0.1f, 0.1f, CameraAt(mVec3(0.0f, 0.0f, 0.0f)), m_frustum);
    EXPECT_EQ(manager.GetRealFlameCount(), 0);
    // The budget falls to the number of flames held, and as the very first one failed that is 0.
    EXPECT_EQ(manager.GetFlameBudget(), 0);
    EXPECT_EQ(small.GetAllocator()->GetUsedSize(), used) << "the short flame and its systems are gone";
    for (const auto& node : m_nodes) {
        EXPECT_EQ(node->m_pFlame, nullptr);
    }
    const size_t logged = m_log.Messages().size();
    manager.Update(0.1f, 0.1f, CameraAt(mVec3(0.0f, 0.0f, 0.0f)), m_frustum);
    EXPECT_EQ(m_log.Messages().size(), logged) << "not asked again";
    for (const auto& node : m_nodes) {
        manager.RemoveNode(node.get());
    }
    // The flame template belongs to the fixture and outlives the local particle template, so its
    // handle is cleared before that is unregistered and goes out of scope.
    m_flameTemplate->GetFireParticleSysTemplates().Clear();
    cManager::Remove(&particles);
}

TEST_F(gcFireContMgrTest, AFlameOutOfViewGoesAtOnceAndComesBackWhole)
{
    tManager& manager = Manager(4, 20, false, {{FLT_MAX, 100.0f, 64, 64}}, {});
    gcFireNode& node = Node(mVec3(0.0f, 5.0f, 0.0f));
    manager.AddNode(&node);
    Step(0.1f);
    ASSERT_NE(node.m_pFlame, nullptr);
    EXPECT_TRUE(node.m_bWasVisible);

    // The camera at y = 10 looks along +y and the node is at y = 5. The flame is gone within this
    // one step instead of turning into a fading one.
    Step(0.1f, mVec3(0.0f, 10.0f, 0.0f)); // the node is behind the camera now
    EXPECT_EQ(node.m_pFlame, nullptr);
    EXPECT_FALSE(node.m_bWasVisible);
    EXPECT_EQ(manager.GetRealFlameCount(), 0);

    Step(0.1f);
    ASSERT_NE(node.m_pFlame, nullptr);
    EXPECT_EQ(node.m_pFlame->GetOpactity(), 1.0f) << "back in view: no fade in";
    manager.RemoveNode(&node);
}

TEST_F(gcFireContMgrTest, AFlameTemplateChangeFadesTheOldFlameWhileTheNewOneComes)
{
    tManager& manager = Manager(4, 20, false, {{FLT_MAX, 100.0f, 64, 64}}, {});
    gcFireNode& node = Node(mVec3(0.0f, 5.0f, 0.0f));
    manager.AddNode(&node);
    Step(0.1f);
    // Kept to compare addresses: the flame that fades must be this very object, moved to the other
    // pointer, and not a new one.
    gcFlame* const first = node.m_pFlame;
    ASSERT_NE(first, nullptr);
    tFlameTemplate* const hotter = MakeFlameTemplate(&m_pool, 20.0f, 1.0f);
    node.SetFlameTemplate(hotter);
    Step(0.1f);
    EXPECT_EQ(node.m_pFadingFlame, first);
    EXPECT_FALSE(first->GetIsActive());
    ASSERT_NE(node.m_pFlame, nullptr);
    EXPECT_EQ(node.m_pFlame->GetTemplate(), hotter);
    // The fading flame still counts until it is gone, so a change of template takes two places for
    // a while.
    EXPECT_EQ(manager.GetRealFlameCount(), 2);
    manager.RemoveNode(&node);
    EXPECT_EQ(manager.GetRealFlameCount(), 0);
    // Deleted after RemoveNode, which has taken the flame that uses this template with it.
    delete hotter;
}

// The map's end runs the fire's end, then the particle manager deletes the systems left; the
// node of an entity's container gives its flame back only when the entity goes, later.
TEST_F(gcFireContMgrTest, TheMapsEndTakesTheFlamesParticleSystemsBeforeTheParticleManagerSweeps)
{
    g_FireParticleSysMgr.Create(64 * 1024);
    tFireParticleSysTemplate particles;
    particles.SetGUID(cGUID(0x297, 1));
    ASSERT_TRUE(cManager::Add(&particles));
    m_flameTemplate->GetFireParticleSysTemplates().SetSize(1, cHandleT<eGeomTemplate>(&particles));
    for (const bool movable : {false, true}) {
        tManager& manager = Manager(4, 20, movable, {{FLT_MAX, 100.0f, 64, 64}}, {});
        gcFireNode& node = Node(mVec3(0.0f, 5.0f, 0.0f));
        manager.AddNode(&node);
        Step(0.1f);
        ASSERT_NE(node.m_pFlame, nullptr);
        ASSERT_EQ(node.m_pFlame->GetGeoms().GetSize(), 1);
        // One system in the global manager, which belongs to the node's flame. The same count has
        // to be 0 after the manager's end and before the particle manager's own sweep.
        EXPECT_EQ(g_FireParticleSysMgr.GetCount(), 1);

        manager.OnMapEnded();
        EXPECT_EQ(g_FireParticleSysMgr.GetCount(), 0) << "movable " << movable;
        ASSERT_NE(node.m_pFlame, nullptr) << "the node keeps its flame";
        EXPECT_EQ(node.m_pFlame->GetGeoms().GetSize(), 0);
        g_FireParticleSysMgr.OnMapEnded();
        manager.RemoveNode(&node); // deletes the flame, which holds nothing the sweep deleted
        EXPECT_EQ(manager.GetRealFlameCount(), 0);
    }
    m_flameTemplate->GetFireParticleSysTemplates().Clear();
    cManager::Remove(&particles);
}

TEST_F(gcFireContMgrTest, AMovableKindKeepsTheDetectorsListsOfTheContainersInside)
{
    tManager& manager = Manager(4, 0, true, {}, {{FLT_MAX, 1.0f, 4, 4}});
    gcFireDetector* const detector = gcFireDetector::New(&m_pool, nullptr);
    detector->GetShape().SetSphereRadius(2.0f);
    tFireCont* const inside = Container(mBox(mVec3(0.0f), mVec3(1.0f))); // at the origin
    // The container is there before the detector, so AddFireDetector itself has to find those
    // already inside the sphere; no Update has run when the count is checked.
    manager.AddObject(inside);
    manager.AddFireDetector(detector);
    EXPECT_EQ(detector->GetContainerCount(), 1);

    inside->AddFlame(3.0f);
    // The flame added to the container reaches the detector through this update, which counts the
    // flame and sums its heat of 3.
    manager.Update(0.1f, 0.1f, CameraAt(mVec3(0.0f)), m_frustum);
    EXPECT_EQ(detector->GetFlameCount(), 1);
    EXPECT_FLOAT_EQ(detector->GetHeatTotal(), 3.0f);

    // The map's end empties the detector's list of containers. The detector is then removed and
    // deleted by the test, and the removal must come first, as the manager holds a pointer to it.
    manager.OnMapEnded();
    EXPECT_EQ(detector->GetContainerCount(), 0);
    manager.RemoveFireDetector(detector);
    EXPECT_EQ(manager.GetDetectorCount(), 0);
    manager.RemoveObject(inside);
    delete detector;
}

TEST_F(gcFireContMgrTest, ContainersAndDetectorsBeyondTheCapacityAreRefused)
{
    // The band would take four containers, so the refusal comes from the manager's own capacity of
    // 1.
    tManager& manager = Manager(1, 0, false, {}, {{FLT_MAX, 1.0f, 4, 4}});
    manager.AddObject(Container(mBox(mVec3(0.0f), mVec3(1.0f))));
    tFireCont* const refused = Container(mBox(mVec3(0.0f), mVec3(1.0f)));
    manager.AddObject(refused);
    EXPECT_EQ(manager.GetContainerCount(), 1);
    // A refused container is not tied to the manager, so it has nothing to unregister from when
    // the fixture deletes it.
    EXPECT_EQ(refused->GetFireContMgr(), nullptr);
    EXPECT_TRUE(m_log.Contains("holds [1] containers, its most"));

    std::vector<gcFireDetector*> detectors;
    // The loop runs to kMaxDetectors inclusive and so offers 65 detectors where 64 fit; the last
    // one is refused.
    for (int i = 0; i <= gcFireContMgr::kMaxDetectors; ++i) {
        detectors.push_back(gcFireDetector::New(&m_pool, nullptr));
        manager.AddFireDetector(detectors.back());
    }
    EXPECT_EQ(manager.GetDetectorCount(), gcFireContMgr::kMaxDetectors);
    EXPECT_TRUE(m_log.Contains("watches [64] fire detectors, its most"));
    for (gcFireDetector* const detector : detectors) {
        // The list includes the refused detector, so this also asks the manager to remove one it
        // never took.
        manager.RemoveFireDetector(detector);
        delete detector;
    }
}

} // namespace
