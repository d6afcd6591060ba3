// The surface manager: its bands, the template lookup, the patches it splits a triangle
// group into, the node bands that update the surface nodes, the volume requests and the
// deletion of every surface at map end.

#include "SurfaceTestSupport.h"

#include "gcKernel/fire/gcFireContSurfaceMgr.h"

#include "gcKernel/entity/controller/gcSurface.h"
#include "geom/FlatStaticModel.h"

#include "eRuntime/world/eWorld.h"
#include "mAlgebra/mFrustum.h"

#include <cmath>

namespace {

// Exercises the surface manager held by the global fire manager, from band setup through patch
// building to node updates and volume requests. The fixture ties one template to one surface type.
// Patches come either straight from triangles through Build or from a world's static models at map
// start, and they have to exist before nodes can be spawned or a volume can light anything. Tests
// then advance time with Step and read back container, node and band counts. Because the manager
// is shared, surfaces stay in it until the map is ended.
class gcFireContSurfaceMgrTest : public SurfaceFireTest {
protected:
    gcFireContSurfaceMgrTest()
    {
        // Member initialisers run before this body, so m_planks already exists here. Template
        // lookups by m_planks rely on this link.
        m_template->SetSurfaceType(cHandleT<eSurface>(m_planks));
        m_frustum.SetFOV(120.0f, 120.0f, 0.1f, 1000.0f);
    }
    // The manager outlives the fixture, so without this the surfaces of one test would still be
    // there for the next, where GetContainer(0) is taken to be the patch just built.
    ~gcFireContSurfaceMgrTest() override { m_manager.OnMapEnded(); }

    // The patches' triangle counts, in the order they were made.
    std::vector<int> Build(const std::vector<mTriangle>& triangles)
    {
        // Containers pile up across calls. Remembering the old count lets the loop report just the
        // patches this call added, so several groups can be built without ending the map between
        // them.
        const int before = m_manager.GetContainerCount();
        m_manager.CreateFireCont(triangles.data(), int(triangles.size()), m_template, nullptr);
        std::vector<int> counts;
        for (int i = before; i < m_manager.GetContainerCount(); ++i) {
            counts.push_back(static_cast<gcFireContSurface*>(m_manager.GetContainer(i))->GetTriangleCount());
        }
        return counts;
    }

    void Step(float seconds) { m_manager.Update(seconds, seconds, mOCS::Identity(), m_frustum); }

    gcSurface* m_planks = MakeLive<gcSurface>("Planks");
    gcFireContSurfaceMgr& m_manager = *g_FireMgr.GetSurfaceMgr();
    mFrustum m_frustum;
};

TEST_F(gcFireContSurfaceMgrTest, BandsAndTheirStatistics)
{
    EXPECT_EQ(m_manager.GetContainerCapacity(), 1300);
    EXPECT_EQ(m_manager.GetFlameCapacity(), 1000);
    EXPECT_FALSE(m_manager.IsMovable());
    EXPECT_EQ(m_manager.GetObjBandCount(), 0);
    ASSERT_EQ(m_manager.GetEmitBandCount(), 4);
    ASSERT_EQ(m_manager.GetNodeBandCount(), 3);
    // The last distance is infinite, which leaves no node too far away for a band. Nearer bands
    // have shorter periods and smaller capacities.
    const struct {
        float distance;
        float period;
        int capacity;
    } nodeBands[] = {{10.0f, 1.0f, 1200}, {20.0f, 2.0f, 2000}, {INFINITY, 5.0f, 8000}};
    for (int i = 0; i < 3; ++i) {
        const auto& band = m_manager.GetNodeBand(i);
        // Exact comparison works for INFINITY too, and 10 and 20 have exact float values.
        EXPECT_EQ(band.GetDistance(), nodeBands[i].distance) << i;
        EXPECT_FLOAT_EQ(band.GetPeriod().GetSeconds(), nodeBands[i].period) << i;
        EXPECT_EQ(band.GetCapacity(), nodeBands[i].capacity) << i;
    }
    const LogCapture log;
    m_manager.LogStats();
    EXPECT_TRUE(log.Contains("Node update dist: inf, Count: 0/8000"));
}

TEST_F(gcFireContSurfaceMgrTest, TemplatesAreFoundByTheirSurfaceAndRegisteredAtMost32)
{
    // The template already carries this surface, but it is not found until it has been registered.
    EXPECT_EQ(m_manager.GetTemplate(cHandleT<eSurface>(m_planks)), nullptr);
    cArray<cHandleT<gcFireContSurfaceTemplate>> templates;
    // Forty entries are 8 more than the manager takes. Entry 0 stays empty, entries 1 and 2 share
    // the same surface, and the rest are empty too. The expected count of 32 therefore shows that
    // empty entries use up places.
    templates.SetSize(40, cHandleT<gcFireContSurfaceTemplate>());
    templates[1] = cHandleT<gcFireContSurfaceTemplate>(m_template);
    gcFireContSurfaceTemplate* const second = MakeLive<gcFireContSurfaceTemplate>("Second");
    second->SetSurfaceType(cHandleT<eSurface>(m_planks));
    templates[2] = cHandleT<gcFireContSurfaceTemplate>(second);
    const LogCapture log;
    g_FireMgr.RegisterSurfaces(templates);
    EXPECT_EQ(m_manager.GetSurfaceTemplateCount(), 32);
    EXPECT_TRUE(log.Contains("refused"));
    EXPECT_EQ(m_manager.GetTemplate(cHandleT<eSurface>(m_planks)), m_template) << "the first, the empty one skipped";
    // An empty surface must not match one of the empty entries registered above.
    EXPECT_EQ(m_manager.GetTemplate(cHandleT<eSurface>()), nullptr);
}

TEST_F(gcFireContSurfaceMgrTest, AGroupSplitsIntoFlatConnectedPatches)
{
    const mTriangle a = Triangle(mVec3(0.0f, 0.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f));
    const mTriangle touchingA = Triangle(mVec3(1.0f, 0.0f, 0.0f), mVec3(2.0f, 0.0f, 0.0f), mVec3(2.0f, 1.0f, 0.0f));
    const mTriangle apart = Triangle(mVec3(5.0f, 0.0f, 0.0f), mVec3(6.0f, 0.0f, 0.0f), mVec3(6.0f, 1.0f, 0.0f));
    // Shares the corner (2, 1, 0) with touchingA and (5, 0, 0) with apart. With apart listed
    // before it, the single pass has already gone by apart when bridge joins, so the result is {2,
    // 1} and not {3}.
    const mTriangle bridge = Triangle(mVec3(2.0f, 1.0f, 0.0f), mVec3(5.0f, 0.0f, 0.0f), mVec3(4.0f, 1.0f, 0.0f));
    // The same triangle as a, lifted by 1. Placed between a and touchingA, it must not stop those
    // two from joining, and it becomes a patch of its own.
    const mTriangle raised = Triangle(mVec3(0.0f, 0.0f, 1.0f), mVec3(1.0f, 0.0f, 1.0f), mVec3(0.0f, 1.0f, 1.0f));
    // Counts as degenerate although its area, 0.1, is larger than the 0.08 of small and the
    // 0.00025 of alongAxis, which are both kept. Area alone is thus not the test. Its shortest
    // side is 0.2, while theirs are 0.4 and about 0.5.
    const mTriangle sliver = Triangle(mVec3(0.0f, 0.0f, 0.0f), mVec3(0.2f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f));
    // A small seed and a neighbour 0.002 off its plane: a tolerance on the unnormalised
    // normal (length 0.16) would take it into the plane.
    const mTriangle small = Triangle(mVec3(0.0f, 0.0f, 0.0f), mVec3(0.4f, 0.0f, 0.0f), mVec3(0.0f, 0.4f, 0.0f));
    // Scaled by the normal's length of 0.16, the gap of 0.002 would shrink to 0.00032 and pass a
    // tolerance of 0.001. Measured with a unit normal it stays 0.002, so two patches result.
    const mTriangle offPlane = Triangle(mVec3(0.4f, 0.0f, 0.002f), mVec3(1.4f, 0.0f, 0.002f),
                                        mVec3(1.4f, 1.0f, 0.002f));
    // Along the x axis, within 0.001 of both the floor and a slope through that axis.
    const mTriangle slope = Triangle(mVec3(0.0f, 0.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 1.0f));
    // The third corner lies in the floor and about 0.00035 from the slope, so both planes would
    // accept it. The floor comes first and claims it, giving {2, 1}; counting it twice would give
    // {2, 2}.
    const mTriangle alongAxis = Triangle(mVec3(0.0f, 0.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f),
                                         mVec3(0.5f, 0.0005f, 0.0f));
    const struct {
        const char* what;
        std::vector<mTriangle> group;
        std::vector<int> patches;
    } cases[] = {
        {"sharing a corner", {a, touchingA}, {2}},
        {"apart", {a, apart}, {1, 1}},
        {"only the third touches both: one forward pass", {touchingA, apart, bridge}, {2, 1}},
        {"two parallel planes", {a, raised, touchingA}, {2, 1}},
        {"only degenerate triangles", {sliver, sliver}, {}},
        {"a degenerate triangle is left out", {a, sliver, touchingA}, {2}},
        {"planes by the unit normal", {small, offPlane}, {1, 1}},
        {"a triangle in one plane joins no later one", {a, slope, alongAxis}, {2, 1}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Build(c.group), c.patches) << c.what;
    }
}

TEST_F(gcFireContSurfaceMgrTest, TheWorldsCollidableStaticModelsBurnWhereTheirWholeFrameIs)
{
    cArray<cHandleT<gcFireContSurfaceTemplate>> templates;
    templates.SetSize(1, cHandleT<gcFireContSurfaceTemplate>(m_template));
    // Registration has to come before the map starts, since the start makes surfaces just for
    // models whose surface has a registered template.
    g_FireMgr.RegisterSurfaces(templates);
    eWorld world;
    FlatStaticModel floor(0x5EED0000u, 2, m_planks);
    floor.Place(&world, mVec3(0.0f, 0.0f, 0.0f));
    // Turned a quarter about x and moved: the floor becomes a wall in the plane y = 5.
    floor.Model()->SetLocalToWorld(mOCS(mVec3(10.0f, 5.0f, 1.0f),
                                        mBasis(mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, 1.0f), mVec3(0.0f, -1.0f, 0.0f))));

    g_FireMgr.OnMapStarted(&world);
    ASSERT_GT(m_manager.GetContainerCount(), 0);
    for (int i = 0; i < m_manager.GetContainerCount(); ++i) {
        const gcFireContSurface& surface = *static_cast<gcFireContSurface*>(m_manager.GetContainer(i));
        // The absolute value accepts either facing of the wall. An ignored rotation would leave
        // the normal along z, and an ignored translation would fail the y and x checks below.
        EXPECT_NEAR(std::fabs(surface.GetNormal().y), 1.0f, 1e-5f) << i;
        for (int t = 0; t < surface.GetTriangleCount(); ++t) {
            EXPECT_NEAR(surface.GetTriangle(t).corner0.y, 5.0f, 1e-5f);
            EXPECT_NEAR(surface.GetTriangle(t).corner2.x, 10.0f, 1.0f + 1e-5f);
        }
    }
    // Clears the first run's surfaces, so the counts of 0 below speak for the later starts alone.
    m_manager.OnMapEnded();

    // Without the collidable bit, or without a registered template, no surfaces.
    floor.Model()->SetGeomFlagsOnOff(0, eGeom::kGeomCollidable);
    g_FireMgr.OnMapStarted(&world);
    EXPECT_EQ(m_manager.GetContainerCount(), 0);
    // The bit is put back so that the empty registration is the one remaining reason for finding
    // no surfaces.
    floor.Model()->SetGeomFlagsOnOff(eGeom::kGeomCollidable, 0);
    g_FireMgr.RegisterSurfaces({});
    g_FireMgr.OnMapStarted(&world);
    EXPECT_EQ(m_manager.GetContainerCount(), 0);
    floor.Model()->RemoveFromWorld();
}

TEST_F(gcFireContSurfaceMgrTest, NodeBandsUpdateDueNodesAndReinsertThem)
{
    ASSERT_EQ(Build(Square(0.0f, 0.0f, 10.0f)), std::vector<int> {2});
    gcFireContSurface& surface = *static_cast<gcFireContSurface*>(m_manager.GetContainer(0));
    // The position is about 7.07 from the origin, inside the first band's distance of 10.
    SurfaceNode* const node = surface.SpawnNode(mVec3(5.0f, 5.0f, 0.0f), nullptr, false, 0);
    node->m_fTemp = 3.0f;
    EXPECT_EQ(node->m_nNodeBand, 0);
    EXPECT_EQ(m_manager.GetNodeBand(0).GetCount(), 1);
    EXPECT_EQ(m_manager.GetNodeCount(), 1);

    Step(0.5f);
    EXPECT_FLOAT_EQ(node->m_fTemp, 3.0f) << "not due yet";
    // The two half steps add up to the first band's period of one second, so the node is now due.
    // An update cools by 5 here, which takes 3 below zero. The node pointer must not be used after
    // this.
    Step(0.5f);
    EXPECT_EQ(surface.GetNodeCount(), 0) << "cooled to nothing and freed";
    EXPECT_EQ(m_manager.GetNodeBand(0).GetCount(), 0);
    EXPECT_EQ(m_manager.GetNodeCount(), 0);

    SurfaceNode* const warm = surface.SpawnNode(mVec3(5.0f, 5.0f, 0.0f), nullptr, false, 0);
    warm->m_fTemp = 8.0f;
    // One full period cools the node from 8 to 3. Being still warm, it goes back to its band to
    // wait for the next period.
    Step(1.0f);
    EXPECT_FLOAT_EQ(warm->m_fTemp, 3.0f);
    EXPECT_EQ(m_manager.GetNodeBand(0).GetCount(), 1) << "back in its band";
    Step(0.0f);
    EXPECT_FLOAT_EQ(warm->m_fTemp, 3.0f) << "a zero frame updates nothing";
}

TEST_F(gcFireContSurfaceMgrTest, VolumesLightUpToMaxLevelMinusOnePutOutAndDisable)
{
    ASSERT_EQ(Build(Square(0.0f, 0.0f, 10.0f)), std::vector<int> {2});
    ASSERT_EQ(Build(Square(50.0f, 0.0f, 10.0f)), std::vector<int> {2});
    gcFireContSurface& near = *static_cast<gcFireContSurface*>(m_manager.GetContainer(0));
    gcFireContSurface& far = *static_cast<gcFireContSurface*>(m_manager.GetContainer(1));
    PlaceVolume(mVec3(5.0f, 5.0f, 0.0f), 3.0f);

    g_FireMgr.Ignite(gcFireCont::kSurface, m_volume, 0, 0, 0, 0);
    EXPECT_EQ(near.GetNodeCount(), 0) << "a max level of 0 lights nothing";
    // The limit is exclusive: a max level of 2 lights nodes at level 1. The second square starts
    // at x = 50, out of the volume's reach.
    g_FireMgr.Ignite(gcFireCont::kSurface, m_volume, 2, 0, 0, 0);
    ASSERT_GT(near.GetNodeCount(), 1);
    EXPECT_EQ(far.GetNodeCount(), 0);
    for (const SurfaceNode* node : NodesOf(near)) {
        EXPECT_EQ(node->m_nLevel, 1);
        EXPECT_TRUE(m_volume->IsPosInside(node->GetPos()));
    }

    g_FireMgr.Extinguish(gcFireCont::kSurface, m_volume);
    EXPECT_EQ(near.GetNodeCount(), 0);

    PlaceVolume(mVec3(5.0f, 5.0f, 0.0f), 8.0f);
    g_FireMgr.DisableSurfaces(m_volume, false);
    EXPECT_FALSE(near.IsEnabled());
    EXPECT_TRUE(far.IsEnabled());
    // The volume still lies over the near surface, so the missing nodes are due to the surface
    // being disabled.
    g_FireMgr.Ignite(gcFireCont::kSurface, m_volume, 3, 0, 0, 0);
    EXPECT_EQ(near.GetNodeCount(), 0);
    g_FireMgr.DisableSurfaces(m_volume, true);
    EXPECT_TRUE(near.IsEnabled());

    m_manager.OnMapEnded();
    EXPECT_EQ(m_manager.GetContainerCount(), 0);
    // The node pool is shared by the surfaces, so a full free count shows that no deleted surface
    // kept a node.
    EXPECT_EQ(gcFireContSurface::GetFreeNodeCount(), gcFireContSurface::kNodePoolSize);
}

} // namespace
