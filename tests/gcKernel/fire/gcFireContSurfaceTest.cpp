// The surface fire container: the patch it builds from its triangles, its nodes from the
// shared pool, heat that makes, heats and ignites them, growth through the flame levels and
// the spread across the patch (rows, depth first inside a volume), water, the node update,
// the pair test and its blockers, and the copy.

#include "SurfaceTestSupport.h"

#include "gcKernel/fire/gcFireContSurface.h"
#include "gcKernel/fire/gcFireContSurfaceMgr.h"
#include "gcKernel/fire/gcFireContSurfaceTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFireVolume.h"
#include "gcKernel/fire/gcFlameSurfaceTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"
#include "gcKernel/fire/gcSweepAndPrune.h"

#include "cFoundation/object/cPropertyGroup.h"
#include "mAlgebra/mTriangle.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Drives fire patches through heat, growth, spreading, water and node updates, and reads the
// outcome back from their nodes and counters. Patch builds a surface from triangles and lists it
// in m_surfaces; a test then acts on the surface as a whole, or on one node that SpawnNode put at
// a known spot. Levels 0, 1 and 2 have spread radii of 1, 1.5 and 2, and the distances between
// nodes below are chosen around those numbers. The nodes come from one pool that the patches
// share, so the loops that heat or wet a patch free its nodes before the next case, and a pointer
// to a freed node must not be read again.
class gcFireContSurfaceTest : public SurfaceFireTest {};

TEST_F(gcFireContSurfaceTest, APatchTakesItsFrameBoxAndPlaneFromItsTrianglesAndRegisters)
{
    // Nodes that an earlier test left behind would show here, because the pool outlives the
    // patches; the tests that count free nodes rely on a full pool at the start.
    ASSERT_EQ(gcFireContSurface::GetFreeNodeCount(), gcFireContSurface::kNodePoolSize);
    const gcFireContMgr& manager = *g_FireMgr.GetManager(gcFireCont::kSurface);
    const int before = manager.GetContainerCount();
    gcFireContSurface* const surface = Patch(Square(0.0f, 0.0f, 4.0f, 2.0f));
    EXPECT_EQ(surface->GetTypeEnum(), gcFireCont::kSurface);
    EXPECT_TRUE(surface->IsSurface());
    EXPECT_EQ(manager.GetContainerCount(), before + 1);
    EXPECT_GE(surface->GetSweepAndPruneIdx(), 0);
    ASSERT_EQ(surface->GetTriangleCount(), 2);
    // The first triangle has corners at x = 0, 4 and 4, which gives a centroid of 8 / 3.
    EXPECT_NEAR(surface->GetTriangle(0).centroid.x, 8.0f / 3.0f, 1e-5f);

    const mOCS& frame = surface->GetLocalToWorld();
    EXPECT_NEAR(frame.basis[2].z, 1.0f, 1e-6f);
    EXPECT_NEAR(frame.basis[1].x, -1.0f, 1e-6f) << "corner 0 minus corner 1, normalised";
    EXPECT_NEAR(frame.basis[0].Dot(frame.basis[1]), 0.0f, 1e-6f);
    // The origin is the middle of the square at its height of 2. Measured along the normal (0, 0,
    // 1) that point also gives the plane distance of 2.
    EXPECT_EQ(frame.origin, mVec3(2.0f, 2.0f, 2.0f));
    EXPECT_FLOAT_EQ(surface->GetPlaneDist(), 2.0f);
    // The box reaches out by the largest flame radius of the levels.
    EXPECT_EQ(surface->GetAABBox().min, mVec3(-1.5f, -1.5f, 0.5f));
    // Across, 0 - 1.5 = -1.5 and 4 + 1.5 = 5.5; in height, 2 - 1.5 = 0.5 and 2 + 1.5 = 3.5. The
    // flat patch thereby gets a box with some depth.
    EXPECT_EQ(surface->GetAABBox().max, mVec3(5.5f, 5.5f, 3.5f));
    EXPECT_FLOAT_EQ(surface->GetCooldownRate(), 5.0f);

    delete surface;
    // The surface was deleted by hand, so its pointer has to leave the list, or the fixture would
    // go on holding a dead one.
    m_surfaces.clear();
    EXPECT_EQ(manager.GetContainerCount(), before);
}

// Heat weakens with the square of distance over radius: 8 applied half a radius away gives 8 * (1
// - 0.25) = 6, while at no distance the full 8 arrives. The case beside the patch fails on reach,
// since its nearest point (10, 5, 0) is 2 away from the heat and the radius is 1.
TEST_F(gcFireContSurfaceTest, HeatMakesAndHeatsNodesOnlyFromInFrontWithinReach)
{
    const struct {
        const char* what;
        mVec3 centre;
        float radius;
        float amount;
        int nodes;
        float temp;
    } cases[] = {
        {"above, in reach", {5.0f, 5.0f, 0.5f}, 1.0f, 8.0f, 1, 6.0f},
        {"further above than the radius", {5.0f, 5.0f, 1.5f}, 1.0f, 8.0f, 0, 0.0f},
        {"behind the plane", {5.0f, 5.0f, -0.001f}, 1.0f, 8.0f, 0, 0.0f},
        {"just behind, within 0.00001", {5.0f, 5.0f, -0.000005f}, 1.0f, 8.0f, 1, 8.0f},
        {"beside the patch", {12.0f, 5.0f, 0.0f}, 1.0f, 8.0f, 0, 0.0f},
        {"more than the maximum temperature", {5.0f, 5.0f, 0.0f}, 1.0f, 500.0f, 1, 100.0f},
    };
    for (const auto& c : cases) {
        gcFireContSurface* const surface = Patch(Square(0.0f, 0.0f, 10.0f));
        // Ignition at 1000 lies above the maximum of 100, so even 500, capped at 100, leaves a
        // node that does not burn. The temperatures can then be compared without growth or
        // spreading mixed in.
        SetMaterial(1000.0f, 5.0f, 100.0f); // never ignites
        surface->ApplyHeat(c.amount, c.centre, c.radius, true);
        ASSERT_EQ(surface->GetNodeCount(), c.nodes) << c.what;
        if (c.nodes > 0) {
            const SurfaceNode& node = *surface->GetNodes().GetHead()->GetValue();
            EXPECT_NEAR(node.m_fTemp, c.temp, 1e-3f) << c.what;
            EXPECT_FALSE(node.m_bBurning) << c.what;
            EXPECT_FLOAT_EQ(node.m_fSpreadRadius, 1.0f) << c.what;
        }
        surface->FreeAllNodes();
    }

    // Heat on an edge moves the node towards the triangle's centroid by twice the first
    // level's radius; heat that reaches an existing node heats it and makes no other.
    gcFireContSurface* const surface = Patch(Square(0.0f, 0.0f, 10.0f));
    // The nearest point is (5, 0, 0) on the lower edge, 0.5 from the heat. The centroid (6.667,
    // 3.333) lies in the direction (1.667, 3.333), of length 3.727, so one unit towards it puts
    // the node at y = 3.333 / 3.727 = 0.894.
    surface->ApplyHeat(4.0f, mVec3(5.0f, -0.5f, 0.0f), 1.0f, true);
    ASSERT_EQ(surface->GetNodeCount(), 1);
    SurfaceNode& node = *surface->GetNodes().GetHead()->GetValue();
    const mVec3 centroid = surface->GetTriangle(0).centroid;
    mVec3 toCentroid;
    toCentroid.Sub(centroid, mVec3(5.0f, 0.0f, 0.0f));
    EXPECT_NEAR(node.GetPos().Distance(mVec3(5.0f, 0.0f, 0.0f)), 1.0f, 1e-4f);
    EXPECT_NEAR(node.GetPos().y, toCentroid.y / toCentroid.Length(), 1e-4f);
    // Applied at the node's own place, the full 4 is added to what the first heat left. A result
    // above 4 therefore shows that temperatures add up instead of being replaced.
    surface->ApplyHeat(4.0f, node.GetPos(), 1.0f, true);
    EXPECT_EQ(surface->GetNodeCount(), 1);
    EXPECT_TRUE(node.m_bHeated);
    EXPECT_GT(node.m_fTemp, 4.0f);

    // A disabled patch takes no heat.
    PlaceVolume(mVec3(5.0f, 5.0f, 0.0f), 20.0f);
    // Disabling also frees the node made above, so the count of zero is checked before the new
    // heat as well as after it.
    surface->Enable(m_volume, false);
    EXPECT_EQ(surface->GetNodeCount(), 0);
    surface->ApplyHeat(50.0f, mVec3(5.0f, 5.0f, 0.0f), 1.0f, true);
    EXPECT_EQ(surface->GetNodeCount(), 0);
}

// The maximum temperature is 100, and what lies above it is surplus. Heat of 250 leaves 150, which
// starts two hundreds and so grows two levels, to 2. Heat of 350 leaves 250, which starts three:
// two reach the last level and the third, with no level left to take, spreads to neighbours.
TEST_F(gcFireContSurfaceTest, SurplusHeatGrowsOneLevelPerStartedMaxTempAndThenSpreads)
{
    const struct {
        float surplusOfMax;
        int level;
        bool spread;
    } cases[] = {{0.0f, 0, false}, {0.5f, 1, false}, {1.5f, 2, false}, {2.5f, 2, true}};
    for (const auto& c : cases) {
        gcFireContSurface* const surface = Patch(Square(0.0f, 0.0f, 20.0f));
        surface->ApplyHeat(100.0f * (1.0f + c.surplusOfMax), mVec3(10.0f, 10.0f, 0.0f), 1.0f, true);
        ASSERT_GE(surface->GetNodeCount(), 1);
        const SurfaceNode& node = *surface->GetNodes().GetHead()->GetValue();
        EXPECT_TRUE(node.m_bBurning) << c.surplusOfMax;
        EXPECT_EQ(node.m_nLevel, c.level) << c.surplusOfMax;
        EXPECT_FLOAT_EQ(node.m_fSpreadRadius, 1.0f + 0.5f * float(c.level)) << c.surplusOfMax;
        EXPECT_EQ(surface->GetNodeCount() > 1, c.spread) << c.surplusOfMax;
        // Neighbours made by spreading burn as well, so the flame count has to follow the node
        // count in the spreading case too.
        EXPECT_EQ(surface->GetFlameCount(), surface->GetNodeCount());
        surface->FreeAllNodes();
        // What was counted is taken away again, whatever level the nodes reached.
        EXPECT_EQ(surface->GetFlameCount(), 0);
        EXPECT_FLOAT_EQ(surface->GetHeatTotal(), 0.0f) << c.surplusOfMax;
    }
}

// Growth uses up the surplus one maximum temperature at a time, and with a maximum of zero it
// never shrinks. The loop must end for another reason: a bigger node holds the growth back, or the
// node has reached the last level and spread. Both ways are taken here with a surplus of 5.
TEST_F(gcFireContSurfaceTest, AMaxTempOfZeroEndsTheGrowthLoop)
{
    SetMaterial(0.0f, 1.0f, 0.0f);
    gcFireContSurface* const surface = Patch(Square(0.0f, 0.0f, 20.0f));
    // Abandoned growth: a bigger node beside the one that ignites.
    surface->SpawnNode(mVec3(10.0f, 11.5f, 0.0f), nullptr, false, 2);
    // The nodes stand 1.5 apart, inside the bigger one's spread radius of 2, so the small one
    // cannot take level 1. It must still end up burning, since ignition does not depend on growth.
    SurfaceNode* const small = surface->SpawnNode(mVec3(10.0f, 10.0f, 0.0f), nullptr, false, 0);
    surface->IgniteNode(small, 5.0f);
    EXPECT_EQ(small->m_nLevel, 0);
    EXPECT_TRUE(small->m_bBurning);

    // Growth that succeeds reaches the last level and spreads once.
    surface->FreeAllNodes();
    // The bigger node went with FreeAllNodes, and so did small, whose pointer is stale from here
    // on. Nothing is left to hold this node back.
    SurfaceNode* const lone = surface->SpawnNode(mVec3(10.0f, 10.0f, 0.0f), nullptr, false, 0);
    surface->IgniteNode(lone, 5.0f);
    EXPECT_EQ(lone->m_nLevel, 2);
    EXPECT_GT(surface->GetNodeCount(), 1);
}

// A growing node takes the spread radius of its next level and looks for nodes within it: smaller
// ones are freed, but one whose radius is as large or larger stops the growth.
TEST_F(gcFireContSurfaceTest, GrowingSwallowsSmallerNodesAndStopsAtABiggerOne)
{
    gcFireContSurface* const surface = Patch(Square(0.0f, 0.0f, 20.0f));
    SurfaceNode* const node = surface->SpawnNode(mVec3(10.0f, 10.0f, 0.0f), nullptr, false, 0);
    SurfaceNode* const near = surface->SpawnNode(mVec3(10.0f, 11.2f, 0.0f), nullptr, false, 0);
    SurfaceNode* const far = surface->SpawnNode(mVec3(10.0f, 14.0f, 0.0f), nullptr, false, 0);
    // Setting the flag by hand and calling Spread takes exactly one step, where IgniteNode could
    // add growth of its own from a surplus.
    node->m_bBurning = true;
    surface->Spread(node, nullptr, -1);
    EXPECT_EQ(node->m_nLevel, 1);
    // At level 1 the radius is 1.5: the node 1.2 away is inside it and the one 4 away is not.
    // After this the pointer near names a freed node, so the list is compared by address and near
    // is not followed.
    EXPECT_EQ(NodesOf(*surface), (std::vector<SurfaceNode*> {node, far})) << "the node within 1.5 is swallowed";
    (void)near;

    surface->SpawnNode(mVec3(10.0f, 11.5f, 0.0f), nullptr, false, 2);
    surface->Spread(node, nullptr, -1);
    // The new node is 1.5 away with a radius of 2, which is just what this node would have at
    // level 2; being equal is enough to refuse the step.
    EXPECT_EQ(node->m_nLevel, 1) << "a node of an equal spread radius holds it back";
    EXPECT_EQ(surface->GetNodeCount(), 3);
    // The grown node still counts the 2 of its spawn at level 0, far adds 2 and the level 2 node
    // adds 8. Removing a node has to take off the same value that was added, or the total would
    // drift away from zero.
    EXPECT_FLOAT_EQ(surface->GetHeatTotal(), 2.0f + 2.0f + 8.0f) << "each as it was counted at its spawn";
}

TEST_F(gcFireContSurfaceTest, RowsAreTakenInTurnAndAnOffPatchRowNeverSpreadsAgain)
{
    gcFireContSurface* const surface = Patch(Square(0.0f, 0.0f, 100.0f));
    std::vector<int> rows;
    for (int i = 0; i < 9; ++i) {
        // Spawned at the last level, a node has nothing left to grow, so Spread goes straight on
        // to choosing a direction row.
        SurfaceNode* const node = surface->SpawnNode(mVec3(5.0f + 10.0f * float(i), 50.0f, 0.0f), nullptr, false, 2);
        node->m_bBurning = true;
        surface->Spread(node, nullptr, -1);
        rows.push_back(node->m_nDirectionRow);
    }
    // There are eight rows, and the counter steps on before a row is taken: the first node gets 1,
    // the eighth wraps round to 0 and the ninth gets 1 again. Neighbouring nodes thus spread in
    // different patterns.
    EXPECT_EQ(rows, (std::vector<int> {1, 2, 3, 4, 5, 6, 7, 0, 1}));

    // A tiny patch: every direction of the first row falls off it.
    gcFireContSurface* const tiny = Patch({Triangle(mVec3(0.0f, 0.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f),
                                                    mVec3(0.0f, 1.0f, 0.0f))});
    // A neighbour has to stand outside the node's spread radius of 2, but the longest side of this
    // triangle is about 1.41, so no place on the patch will do.
    SurfaceNode* const node = tiny->SpawnNode(mVec3(0.25f, 0.25f, 0.0f), nullptr, false, 2);
    node->m_bBurning = true;
    // At full temperature, and with 10 seconds against a countdown of 1, the update has reason
    // enough to spread. An unchanged counter then shows that a row with no usable direction is
    // kept as the node's final choice.
    node->m_fTemp = node->m_fMaxTemp;
    tiny->Spread(node, nullptr, -1);
    EXPECT_EQ(node->m_nDirectionCount, 0);
    const int counter = tiny->GetDirectionCounter();
    tiny->UpdateNode(node, 10.0f);
    EXPECT_EQ(tiny->GetDirectionCounter(), counter) << "no new row is chosen";
    EXPECT_EQ(tiny->GetNodeCount(), 1);
}

TEST_F(gcFireContSurfaceTest, AVolumeSpreadsDepthFirstOverTheWholePoolWithoutRecursing)
{
    gcFireContSurface* const surface = Patch(Square(0.0f, 0.0f, 400.0f));
    // The corners are about 283 from the centre, so a radius of 400 covers the whole patch and
    // only the size of the pool ends the spread.
    PlaceVolume(mVec3(200.0f, 200.0f, 0.0f), 400.0f);
    surface->IgniteInVolume(m_volume, 0);
    EXPECT_EQ(gcFireContSurface::GetFreeNodeCount(), 0);
    EXPECT_EQ(surface->GetNodeCount(), gcFireContSurface::kNodePoolSize);
    const std::vector<SurfaceNode*> nodes = NodesOf(*surface);
    // Each new neighbour spreads before its parent's next direction.
    for (int i = 1; i < 4; ++i) {
        // Spawn order exposes the order of the walk: in a breadth first spread these first nodes
        // would share one parent instead of forming a chain.
        EXPECT_EQ(nodes[i]->m_pParent, nodes[i - 1]) << i;
    }
    for (SurfaceNode* node : nodes) {
        EXPECT_TRUE(node->m_bBurning);
        EXPECT_EQ(node->m_nLevel, 0);
    }
    // No node stands inside another's spread sphere, and the node index finds what a walk
    // over every node in spawn order finds.
    EXPECT_GT(surface->GetGridCellCount(), 1);
    for (const SurfaceNode* node : nodes) {
        // The node is passed as the one to skip, since it would otherwise find itself at distance
        // 0.
        ASSERT_EQ(surface->GetNodeNear(node->GetPos(), node), nullptr);
    }
    for (int i = 0; i < 400; ++i) {
        // 37 and 91 share no factor with 400, so the points take each whole x and each whole y
        // from 0 to 399 once, scattered over the patch.
        const mVec3 point(float((i * 37) % 400), float((i * 91) % 400), 0.0f);
        const SurfaceNode* walked = nullptr;
        for (const SurfaceNode* node : nodes) {
            // The index must return the first match in spawn order, not the nearest node. The
            // comparison is strict, so a point exactly on a spread sphere does not count as
            // inside.
            if (node->m_fSpreadRadius * node->m_fSpreadRadius > node->GetPos().DistanceSquared(point)) {
                walked = node;
                break;
            }
        }
        ASSERT_EQ(surface->GetNodeNear(point, nullptr), walked) << point.x << " " << point.y;
    }

    surface->ExtinguishInVolume(m_volume);
    EXPECT_EQ(surface->GetNodeCount(), 0);
    EXPECT_EQ(gcFireContSurface::GetFreeNodeCount(), gcFireContSurface::kNodePoolSize);
    EXPECT_EQ(surface->GetFlameCount(), 0);
}

// Water takes off its full amount within its radius, with no falloff like that of heat: from half
// a unit away, 95 brings 100 down to 5. Below ignition, a node above level 0 drops one level and
// returns to 100, while a level 0 node goes out. Only a temperature used up completely, as by 200,
// frees the node.
TEST_F(gcFireContSurfaceTest, WaterDropsOneLevelOrPutsOutAndFreesOnlyACold)
{
    const struct {
        int level;
        float amount;
        int levelAfter;
        bool burning;
        bool freed;
        float temp;
    } cases[] = {
        {2, 95.0f, 1, true, false, 100.0f}, // below ignition: one level down at full temperature
        {0, 95.0f, 0, false, false, 5.0f},
        {0, 200.0f, 0, false, true, 0.0f},
        {1, 50.0f, 1, true, false, 50.0f}, // still above ignition: only cooler
    };
    for (const auto& c : cases) {
        gcFireContSurface* const surface = Patch(Square(0.0f, 0.0f, 10.0f));
        SurfaceNode* const node = surface->SpawnNode(mVec3(5.0f, 5.0f, 0.0f), nullptr, false, c.level);
        node->m_fTemp = 100.0f;
        // The surplus of 0 keeps the node at the level of its case, and the temperature set before
        // it is what the water acts on.
        surface->IgniteNode(node, 0.0f);
        // A value well below 1 makes the restart visible: water sets the countdown back to 1 even
        // where it only cools the node.
        node->m_fSpreadCountdown = 0.1f;
        const int extinguished = g_FireMgr.GetExtinguishedCount();
        surface->ApplyWater(c.amount, mVec3(5.0f, 5.0f, 0.5f), 1.0f);
        ASSERT_EQ(surface->GetNodeCount(), c.freed ? 0 : 1) << c.level << " " << c.amount;
        EXPECT_EQ(g_FireMgr.GetExtinguishedCount() - extinguished, !c.burning ? 1 : 0);
        // A freed node is back in the pool, so its fields are not read, and the level and
        // temperature given in that row are not compared.
        if (!c.freed) {
            EXPECT_EQ(node->m_nLevel, c.levelAfter);
            EXPECT_EQ(node->m_bBurning, c.burning);
            EXPECT_FLOAT_EQ(node->m_fTemp, c.temp);
            EXPECT_FLOAT_EQ(node->m_fSpreadCountdown, 1.0f);
        }
        surface->FreeAllNodes();
        EXPECT_FLOAT_EQ(surface->GetHeatTotal(), 0.0f);
    }
}

// An update of a burning node raises its temperature and runs its countdown, and at zero the node
// grows or spreads. A node that does not burn cools by the cooldown rate, unless it was heated
// since its last update, and is freed once it has no heat left.
TEST_F(gcFireContSurfaceTest, TheNodeUpdateHeatsBurningNodesAndCoolsAndFreesTheOthers)
{
    gcFireContSurface* const surface = Patch(Square(0.0f, 0.0f, 10.0f));
    SurfaceNode* const burning = surface->SpawnNode(mVec3(2.0f, 2.0f, 0.0f), nullptr, false, 0);
    burning->m_fTemp = 50.0f;
    surface->IgniteNode(burning, 0.0f);
    surface->UpdateNode(burning, 0.5f);
    // Level 0 heats itself by 2 a second, so half a second adds 1.
    EXPECT_FLOAT_EQ(burning->m_fTemp, 51.0f);
    EXPECT_FLOAT_EQ(burning->m_fSpreadCountdown, 0.5f);
    surface->UpdateNode(burning, 0.5f);
    EXPECT_FLOAT_EQ(burning->m_fSpreadCountdown, 1.0f) << "grown, then the countdown restarts";
    EXPECT_EQ(burning->m_nLevel, 1);

    // About 8.5 away from the burning node, this one is out of reach of its growth and will not be
    // swallowed.
    SurfaceNode* const warm = surface->SpawnNode(mVec3(8.0f, 8.0f, 0.0f), nullptr, false, 0);
    warm->m_fTemp = 4.0f;
    warm->m_bHeated = true;
    surface->UpdateNode(warm, 0.5f);
    EXPECT_FLOAT_EQ(warm->m_fTemp, 4.0f) << "heated since the last update";
    EXPECT_FALSE(warm->m_bHeated);
    surface->UpdateNode(warm, 0.5f);
    // The flag protects for one update only; now 5 a second for half a second takes 2.5 off the 4.
    EXPECT_FLOAT_EQ(warm->m_fTemp, 1.5f);
    // The next 2.5 is more than the 1.5 left, so warm is freed by that call and only the count can
    // be compared afterwards.
    const int count = surface->GetNodeCount();
    surface->UpdateNode(warm, 0.5f);
    EXPECT_EQ(surface->GetNodeCount(), count - 1);
}

// Patches connect when they touch and can see each other's front. One that lies wholly behind the
// other's plane is cut off, and the patch in front is recorded as its blocker. The wall below the
// floor shows that this can be one-sided: the floor blocks the wall, but reaches to both sides of
// the wall's plane and so is not blocked by it.
TEST_F(gcFireContSurfaceTest, ThePairTestConnectsNeighboursAndRecordsBlockersWithinItsBound)
{
    const struct {
        const char* what;
        std::vector<mTriangle> other;
        bool connected;
        int blockersOfA;
        int blockersOfB;
    } cases[] = {
        {"the other side of a wall", Square(0.0f, 0.0f, 4.0f, -0.5f, true), false, 1, 1},
        {"coplanar, sharing a corner", Square(4.0f, 0.0f, 4.0f), true, 0, 0},
        {"coplanar, apart", Square(4.1f, 0.0f, 4.0f), false, 0, 0},
        {"a wall standing on the floor", {Triangle(mVec3(0.0f, 2.0f, 0.0f), mVec3(4.0f, 2.0f, 0.0f),
                                                   mVec3(4.0f, 2.0f, 4.0f))}, true, 0, 0},
        {"a wall below the floor", {Triangle(mVec3(0.0f, 2.0f, -1.0f), mVec3(4.0f, 2.0f, -1.0f),
                                             mVec3(4.0f, 2.0f, -5.0f))}, false, 0, 1},
    };
    for (const auto& c : cases) {
        gcFireContSurface* const a = Patch(Square(0.0f, 0.0f, 4.0f));
        gcFireContSurface* const b = Patch(c.other);
        // The pair test does more than answer: it also files the blockers on both patches, so the
        // counts below mean something only after this call.
        EXPECT_EQ(a->IsConnected(static_cast<gcFireObject*>(b)), c.connected) << c.what;
        EXPECT_EQ(a->GetBlockerCount(), c.blockersOfA) << c.what;
        EXPECT_EQ(b->GetBlockerCount(), c.blockersOfB) << c.what;
    }

    // A blocker keeps heat arriving from its front off the patch behind it.
    gcFireContSurface* const floor = Patch(Square(0.0f, 0.0f, 4.0f));
    gcFireContSurface* const wall = Patch({Triangle(mVec3(0.0f, 2.0f, -1.0f), mVec3(4.0f, 2.0f, -1.0f),
                                                    mVec3(4.0f, 2.0f, -5.0f))});
    EXPECT_FALSE(floor->IsConnected(wall));
    // The wall's nearest point is (2, 2, -1), about 1.58 away and so inside the radius of 2, and
    // the heat is on the wall's front side. Only the recorded floor can keep it off.
    wall->ApplyHeat(50.0f, mVec3(2.0f, 2.5f, 0.5f), 2.0f, true);
    EXPECT_EQ(wall->GetNodeCount(), 0) << "from above the floor";
    wall->ApplyHeat(50.0f, mVec3(2.0f, 2.5f, -0.5f), 2.0f, true);
    EXPECT_EQ(wall->GetNodeCount(), 1) << "from below it";

    // More blockers than the patch holds are refused.
    const LogCapture log;
    gcFireContSurface* const shielded = Patch(Square(0.0f, 0.0f, 4.0f));
    // These patches face down at heights -1, -2 and so on, back to back with the shielded one, so
    // each would be a further blocker. The three above the limit must be dropped and logged
    // without writing past the list.
    for (int i = 0; i < gcFireContSurface::kMaxBlockers + 3; ++i) {
        shielded->IsConnected(Patch(Square(0.0f, 0.0f, 4.0f, -1.0f - float(i), true)));
    }
    EXPECT_EQ(shielded->GetBlockerCount(), gcFireContSurface::kMaxBlockers);
    EXPECT_TRUE(log.Contains("blockers"));
}

// Assignment takes over the shape of the source but not its nodes, flames or place in the sweep.
// Sharing the index would leave two surfaces on one entry and the copy's own entry without a
// surface.
TEST_F(gcFireContSurfaceTest, ACopyOwnsItsTrianglesAndKeepsItsRegistration)
{
    gcFireContSurface* const source = Patch(Square(0.0f, 0.0f, 4.0f, 1.0f));
    // Gives the source a node, so that the copy's count of zero says something.
    source->ApplyHeat(5.0f, mVec3(2.0f, 2.0f, 1.0f), 1.0f, true);
    gcFireContSurface* const copy = Patch(Square(10.0f, 10.0f, 2.0f));
    const int index = copy->GetSweepAndPruneIdx();
    *copy = *source;
    EXPECT_EQ(copy->GetSweepAndPruneIdx(), index);
    EXPECT_EQ(copy->GetNodeCount(), 0);
    EXPECT_EQ(copy->GetFlameCount(), 0);
    EXPECT_FLOAT_EQ(copy->GetPlaneDist(), 1.0f);
    EXPECT_NE(&copy->GetTriangle(0), &source->GetTriangle(0));
    delete source;
    // The source was made first and so is the first entry; it is already deleted and must leave
    // the list.
    m_surfaces.erase(m_surfaces.begin());
    ASSERT_EQ(copy->GetTriangleCount(), 2);
    // Reading the triangle after the source is gone shows that the copy has storage of its own,
    // with the source's corners at height 1.
    EXPECT_EQ(copy->GetTriangle(1).corner2, mVec3(0.0f, 4.0f, 1.0f));
}

} // namespace
