// The dynamic-object fire container: the nodes it builds from the owner's mesh and where it
// places them, heat that only the leaves take and that climbs the burn chain, water that
// brings the fire below back, the damage, its look and the destroy it asks its manager for,
// the bounds of 64 nodes, a "Max Temp" and a template "Health" of 0, and the copy.

#include "DynObjTestSupport.h"

#include "support/DataFileTestSupport.h"

#include "eRuntime/model/eDynamicModel.h"

#include <cmath>

namespace {

class gcFireContDynamicObjTest : public DynObjFireTest {
protected:
    // The centre of the node on the mesh node meshNode.
    static mVec3 CentreOf(const gcFireContDynamicObj& fire, int meshNode)
    {
        for (int slot = 0; slot < fire.GetNodeCount(); ++slot) {
            if (fire.GetNode(slot).m_nMeshNodeIdx == meshNode) {
                return fire.GetNode(slot).GetPos();
            }
        }
        ADD_FAILURE() << "no node on mesh node " << meshNode;
        return mVec3(0.0f);
    }
    // Moves a point off a node's centre along x. Heat placed exactly at a centre does not warm
    // that node, so tests that want to light one aim slightly beside it.
    static mVec3 Beside(const mVec3& centre, float dx) { return mVec3(centre.x + dx, centre.y, centre.z); }
};

// Mesh: 0 Trunk01, 1 Branch01, 2 Twig01 (the chain), 3 Twig2 (one character after the base
// name), 4 Twig (none), 5 Leaf01 (no template), 6 Twig02 below Leaf01.
TEST_F(gcFireContDynamicObjTest, NodesSitOnMatchingMeshNodesParentsFirstAndLinkToTheirMeshParents)
{
    AddFlameTemplate("Twig", 9.0f, 3.0f); // a second "Twig" entry: the first one wins
    // The three chain nodes come first, so the nodes added below are mesh nodes 3 to 6 and their
    // parent numbers count from there.
    std::vector<tMeshNode> nodes = TreeNodes();
    nodes.push_back({"Twig2", 1, mVec3(0.0f, 0.0f, 1.0f)});
    nodes.push_back({"Twig", 1, mVec3(0.0f, 0.0f, 1.0f)});
    nodes.push_back({"Leaf01", -1, mVec3(0.0f, 0.0f, 2.0f)});
    nodes.push_back({"Twig02", 5, mVec3(0.0f, 1.0f, 0.0f)});
    gcFireContDynamicObj& fire = FireOf(Crate(nodes, mVec3(10.0f, 0.0f, 0.0f)));

    EXPECT_EQ(fire.GetTypeEnum(), gcFireCont::kDynamicObject);
    EXPECT_EQ(fire.GetFireContMgr(), &Manager());
    // Seven mesh nodes give four fire nodes: "Twig2" and "Twig" lack the two characters after the
    // base name, and "Leaf01" has no flame template.
    ASSERT_EQ(fire.GetNodeCount(), 4);
    EXPECT_EQ(fire.GetParentNodeCount(), 2);
    // The centres add up the offsets along the mesh parents and the crate's position: mesh node 6
    // lies at (10, 0, 0) + (0, 0, 2) + (0, 1, 0) = (10, 1, 2).
    const struct {
        int meshNode;
        int parentSlot; // -1: none
        int entry;
        mVec3 centre;
    } slots[] = {
        {0, -1, 0, {10.0f, 0.0f, 1.0f}},
        {1, 0, 1, {11.0f, 0.0f, 1.0f}},
        {2, 1, 2, {12.0f, 0.0f, 1.0f}},
        {6, -1, 2, {10.0f, 1.0f, 2.0f}}, // placed through its mesh parent, which has no node
    };
    for (int slot = 0; slot < 4; ++slot) {
        const DynObjNode& node = fire.GetNode(slot);
        EXPECT_EQ(node.m_nMeshNodeIdx, slots[slot].meshNode) << slot;
        EXPECT_EQ(node.m_pParent, slots[slot].parentSlot < 0 ? nullptr : &fire.GetNode(slots[slot].parentSlot))
            << slot;
        // Nodes with children fill the first slots, as many as GetParentNodeCount says. The last
        // node is a root without children, so it counts as a leaf.
        EXPECT_EQ(node.m_bIsParent, slot < 2) << slot;
        EXPECT_EQ(node.m_nFlameTemplateIdx, slots[slot].entry) << slot;
        EXPECT_EQ(node.GetPos(), slots[slot].centre) << slot;
        EXPECT_FLOAT_EQ(node.m_fRadius, 0.5f) << slot;
        EXPECT_FLOAT_EQ(node.m_fMaxTemp, 100.0f) << slot;
        EXPECT_EQ(node.m_nSweepAndPruneIdx, fire.GetSweepAndPruneIdx()) << slot;
    }
    EXPECT_FLOAT_EQ(fire.GetHealth(), 100.0f);
    EXPECT_FLOAT_EQ(fire.GetCooldownRate(), 1.0f);
    // Measured from the crate's position to node centres, without the node radius: (2, 0, 1) and
    // (0, 1, 2) both lie at the square root of 5.
    EXPECT_NEAR(fire.GetBodyRadius(), std::sqrt(5.0f), 1e-5f) << "the first node of the farthest reach";
    // Node radius 0.5 gives x from 10 - 0.5 to 12 + 0.5, y from 0 - 0.5 to 1 + 0.5 and a top of 2
    // + 0.5. The lower z is below the 0.5 the nodes reach, so the box covers more than the nodes.
    EXPECT_EQ(fire.GetAABBox().min, mVec3(9.5f, -0.5f, -0.01f));
    EXPECT_EQ(fire.GetAABBox().max, mVec3(12.5f, 1.5f, 2.5f));
}

TEST_F(gcFireContDynamicObjTest, TheNodesFollowTheOwnerAndAModelWithoutMeshGetsNone)
{
    gcEntity* const crate = Crate(TreeNodes());
    gcFireContDynamicObj& fire = FireOf(crate);
    crate->SetLocalToWorld(mOCS(mVec3(0.0f, 5.0f, 0.0f), mBasis::Identity()));
    // Brings the node centres and the box up to date with the owner's new position: the twig's (2,
    // 0, 1) moves up by 5 in y.
    fire.UpdatePos();
    EXPECT_EQ(fire.GetNode(2).GetPos(), mVec3(2.0f, 5.0f, 1.0f));
    EXPECT_EQ(fire.GetAABBox().max, mVec3(2.5f, 5.5f, 1.5f));

    m_model->SetMesh(cHandleT<eDynamicMesh>());
    // The nodes are built again on a reset, which now finds no mesh to build them from.
    fire.Reset(m_scope.Pool(), true);
    EXPECT_EQ(fire.GetNodeCount(), 0);
    EXPECT_EQ(fire.GetAABBox().max, mVec3(2.5f, 5.5f, 1.5f)) << "the box stays";
}

TEST_F(gcFireContDynamicObjTest, OnlyLeavesTakeOutsideHeatAndHeatAtANodesCentreOnlyDamages)
{
    gcFireContDynamicObj& fire = FireOf(Crate(TreeNodes()));
    const mVec3 branch = fire.GetNode(1).GetPos();
    const mVec3 twig = fire.GetNode(2).GetPos();

    // The twig is 0.9 from this point, outside the radius of 0.5, so the branch is the one node in
    // reach.
    fire.ApplyHeat(5.0f, Beside(branch, 0.1f), 0.5f, true);
    EXPECT_EQ(fire.GetNode(1).m_fTemp, 0.0f) << "a parent";

    // Taken after the first heat, which may already have damaged the body, so that the difference
    // below belongs to the second heat alone.
    const float health = fire.GetHealth();
    fire.ApplyHeat(5.0f, twig, 1.0f, true);
    EXPECT_EQ(fire.GetNode(2).m_fTemp, 0.0f) << "at its centre";
    // The body's reach is its own radius plus that of the heat: 2.236 + 1 = 3.236, squared 10.47.
    // The twig's centre is at squared distance 5 from the crate, so the damage is (1 - 5 / 10.47)
    // x 5, about 2.61.
    const float reachSq = (std::sqrt(5.0f) + 1.0f) * (std::sqrt(5.0f) + 1.0f);
    EXPECT_NEAR(fire.GetHealth(), health - (1.0f - 5.0f / reachSq) * 5.0f, 1e-4f) << "the body still takes it";

    // Falls off with the square of the distance: 4 x (1 - 0.5 x 0.5 / 1) = 3, which is below the
    // ignition temperature of 10.
    fire.ApplyHeat(4.0f, Beside(twig, 0.5f), 1.0f, true);
    EXPECT_FLOAT_EQ(fire.GetNode(2).m_fTemp, 3.0f) << "0.75 of it";
    EXPECT_FALSE(fire.GetNode(2).m_bBurning);
}

// Twig lights; every second it burns, Branch warms by 10 x 1 / 4; at 10 Branch lights and
// puts Twig out for good; water on Branch brings Twig back at half the ignition temperature.
TEST_F(gcFireContDynamicObjTest, TheFireClimbsTheChainAndWaterOnAParentBringsBackTheFireBelow)
{
    gcEntity* const crate = Crate(TreeNodes());
    Listen(crate, gcStateMessages::kFcOnIgnite, "ignite");
    Listen(crate, gcStateMessages::kFcOnExtinguish, "extinguish");
    gcFireContDynamicObj& fire = FireOf(crate);
    const DynObjNode& branch = fire.GetNode(1);
    const DynObjNode& twig = fire.GetNode(2);

    // 0.1 away within a radius of 1 leaves 20 x 0.99 = 19.8, well over the 10 needed.
    fire.ApplyHeat(20.0f, Beside(twig.GetPos(), 0.1f), 1.0f, true);
    ASSERT_TRUE(twig.m_bBurning);
    EXPECT_EQ(fire.GetFlameCount(), 1);
    EXPECT_GE(twig.m_nEmitBand, 0) << "its heat is scheduled";
    // The ignite message is queued, not sent at once, so the log stays empty until the queue is
    // processed.
    gcEntity::ProcessQueuedMessages();
    EXPECT_EQ(tEventLog::Tags(), "ignite");

    // The branch stands at 2.5, 5 and 7.5 after these three seconds, still short of 10. The exact
    // values also show that the cooldown rate of 1 takes nothing off a node while it is being
    // heated.
    for (int second = 1; second <= 3; ++second) {
        fire.Update(1.0f, 1.0f);
        EXPECT_FLOAT_EQ(branch.m_fTemp, 2.5f * float(second)) << second;
        EXPECT_FALSE(branch.m_bBurning) << second;
    }
    // The fourth second brings it to 10. One flame replaces the other, so the flame count stays 1.
    fire.Update(1.0f, 1.0f);
    EXPECT_TRUE(branch.m_bBurning);
    EXPECT_FALSE(twig.m_bBurning);
    EXPECT_FALSE(twig.m_bFlammable);
    EXPECT_EQ(fire.GetFlameCount(), 1);
    // The same heat lit the twig at the start; now it is refused, because the twig is no longer
    // flammable.
    fire.ApplyHeat(20.0f, Beside(twig.GetPos(), 0.1f), 1.0f, true);
    EXPECT_FALSE(twig.m_bBurning) << "disabled";

    // The manager keeps a running count, so the test compares it with the value before the water.
    const int extinguished = g_FireMgr.GetExtinguishedCount();
    // A radius of 0.1 at the branch's centre does not reach the twig a metre away, so the twig's
    // return comes from the branch going out.
    fire.ApplyWater(50.0f, branch.GetPos(), 0.1f);
    EXPECT_FALSE(branch.m_bBurning);
    EXPECT_TRUE(twig.m_bBurning);
    EXPECT_TRUE(twig.m_bFlammable);
    EXPECT_FLOAT_EQ(twig.m_fTemp, 5.0f);
    EXPECT_EQ(g_FireMgr.GetExtinguishedCount(), extinguished + 1);
    EXPECT_EQ(fire.GetFlameCount(), 1);

    // The extinguish message stands for the whole object going out. A flame took over at each
    // change, so none was sent.
    gcEntity::ProcessQueuedMessages();
    EXPECT_EQ(tEventLog::Tags(), "ignite") << "the fire climbing and coming back never went out";

    crate->Activate(false);
    // This time nothing below is lit again: the fire ends as a whole, and the extinguish message
    // follows.
    fire.OnEntityDeactivated();
    EXPECT_FALSE(twig.m_bBurning);
    EXPECT_EQ(fire.GetFlameCount(), 0);
    gcEntity::ProcessQueuedMessages();
    EXPECT_EQ(tEventLog::Tags(), "ignite extinguish");
}

// Outside the fire manager's frame the owner goes at once; inside it, after the frame's
// walks (gcFireContDynamicObjMgrTest).
TEST_F(gcFireContDynamicObjTest, FireDamageDestroysTheOwnerOnce)
{
    SetFlameValue(*FlameTemplate(2), "Obj Damage", 30.0f);
    gcEntity* const crate = Crate(TreeNodes());
    Listen(crate, gcStateMessages::kFcOnDestroy, "destroy");
    gcFireContDynamicObj& fire = FireOf(crate);
    fire.ApplyHeat(20.0f, Beside(fire.GetNode(2).GetPos(), 0.1f), 1.0f, true);
    // The lighting heat also hits the body: 20 x (1 - 5.41 / 10.47), about 9.7, leaves 90.3 of
    // 100. Three seconds at 30 take 90, so the fourth finishes it and the loop needs no more.
    for (int second = 0; second < 4 && !fire.IsDestroyed(); ++second) {
        fire.Update(1.0f, 1.0f);
    }
    ASSERT_TRUE(fire.IsDestroyed());
    EXPECT_EQ(fire.GetHealth(), 0.0f);
    EXPECT_EQ(fire.GetFlameCount(), 0) << "every node out";
    EXPECT_EQ(tEventLog::Tags(), "destroy");
    EXPECT_TRUE(crate->IsMarkedForDestroy());
    // Nothing is left waiting in the manager, since the destroy ran at once.
    EXPECT_EQ(Manager().GetQueuedOwnerStepCount(), 0);

    // Each of these calls could light, cool or destroy a live object; on a destroyed one they must
    // neither relight a node nor send the message again.
    fire.ApplyHeat(20.0f, Beside(fire.GetNode(2).GetPos(), 0.1f), 1.0f, true);
    fire.ApplyWater(20.0f, fire.GetPos(), 5.0f);
    fire.Update(1.0f, 1.0f);
    fire.SetHealth(0.0f);
    EXPECT_FALSE(fire.GetNode(2).m_bBurning);
    EXPECT_EQ(tEventLog::Tags(), "destroy") << "once";
}

TEST_F(gcFireContDynamicObjTest, AnObjectFireDoesNotDamageBurnsOnAtNoHealth)
{
    // Set before the crate is made, so the container is built with it.
    SetTemplate("Damaged By Fire", false);
    gcEntity* const crate = Crate(TreeNodes());
    Listen(crate, gcStateMessages::kFcOnDestroy, "destroy");
    gcFireContDynamicObj& fire = FireOf(crate);
    // Almost all of the 500 reaches the body, far more than its 100, and the health stops at 0.
    // The point is more than 1 from the nearest node, so no node is lit by it.
    fire.ApplyHeat(500.0f, Beside(fire.GetPos(), 0.1f), 1.0f, true);
    EXPECT_EQ(fire.GetHealth(), 0.0f);
    EXPECT_FALSE(fire.IsDestroyed());
    fire.ApplyHeat(20.0f, Beside(fire.GetNode(2).GetPos(), 0.1f), 1.0f, true);
    EXPECT_TRUE(fire.GetNode(2).m_bBurning);
    EXPECT_EQ(tEventLog::Tags(), "");
    EXPECT_FALSE(crate->IsMarkedForDestroy());
}

// Blacken at intensity 0.5 and the second pass's alpha rising with the damage.
TEST_F(gcFireContDynamicObjTest, TheLookFollowsTheDamageAndSetHealthKeepsToTheTemplatesHealth)
{
    gcEntity* const crate = Crate(TreeNodes());
    m_model->SetBlacken(true);
    m_model->SetBlackenIntensity(0.5f);
    m_model->SetIncreaseSecondPassAlpha(true);
    gcFireContDynamicObj& fire = FireOf(crate);
    eDynamicModel& model = crate->GetModel();

    fire.SetHealth(50.0f);
    // The look follows the fifth power of the health left: 1 - 0.5^5 = 0.96875 at half health.
    const float burn = 1.0f - std::pow(0.5f, 5.0f);
    EXPECT_FLOAT_EQ(model.GetSecondPassOpacity(), burn);
    // 1 - 0.5 x 0.96875 = 0.515625, times 255 is 131.48, cut to 131 or 0x83. Multiplying by
    // 0x010101 copies that byte into the three colour channels, giving 0xFF838383.
    EXPECT_EQ(uint32_t(model.GetObjColor()), 0xFF000000u | 0x010101u * uint32_t((1.0f - 0.5f * burn) * 255.0f));

    fire.SetHealth(500.0f);
    EXPECT_FLOAT_EQ(fire.GetHealth(), 100.0f) << "the template's at most";
    EXPECT_FLOAT_EQ(model.GetSecondPassOpacity(), burn) << "raising keeps the look";

    // Out of the editor's reset the look is set at once; in it, only by the first damage.
    model.SetSecondPassOpacity(0.25f);
    // The 0.25 set above fits neither an intact object nor the earlier damage, so finding it after
    // the reset proves the look was left alone.
    g_FireMgr.SetVariable(gcFireMgr::kIsInEditor, 1.0f);
    fire.Reset(m_scope.Pool(), true);
    EXPECT_FLOAT_EQ(model.GetSecondPassOpacity(), 0.25f);
    g_FireMgr.SetVariable(gcFireMgr::kIsInEditor, 0.0f);
    fire.Reset(m_scope.Pool(), true);
    // The reset also restored full health, so the look is that of an intact object: 1 - 1^5 = 0
    // and plain white.
    EXPECT_FLOAT_EQ(model.GetSecondPassOpacity(), 0.0f);
    EXPECT_EQ(uint32_t(model.GetObjColor()), 0xFFFFFFFFu);
}

// A template "Health" of 0 gives the look of an intact object; a "Max Temp" of 0 passes no
// surplus up the chain: no 0/0 reaches a value.
TEST_F(gcFireContDynamicObjTest, NoHealthAndNoMaximumTemperatureGiveDefinedValues)
{
    SetTemplate("Health", 0.0f);
    SetMaterial(0.0f, 1.0f, 0.0f);
    gcEntity* const crate = Crate(TreeNodes());
    m_model->SetBlacken(true);
    m_model->SetIncreaseSecondPassAlpha(true);
    gcFireContDynamicObj& fire = FireOf(crate);
    // Health left over template health is 0 / 0 here; the expected values are those of full
    // health.
    fire.UpdateDamageTint();
    EXPECT_EQ(crate->GetModel().GetSecondPassOpacity(), 0.0f);
    EXPECT_EQ(uint32_t(crate->GetModel().GetObjColor()), 0xFFFFFFFFu);
    EXPECT_TRUE(fire.IsDestroyed()) << "nothing to lose";

    SetTemplate("Health", 10.0f);
    // The reset takes up the new health of 10 and clears the destroyed state, without which the
    // node could not be heated.
    fire.Reset(m_scope.Pool(), true);
    fire.HeatNode(5.0f, &fire.GetNode(2));
    EXPECT_TRUE(fire.GetNode(2).m_bBurning);
    // With ignition at 0 the heat of 5 lights the node, while the maximum of 0 holds its
    // temperature down. The 5 over the maximum would otherwise be the surplus for the branch.
    EXPECT_EQ(fire.GetNode(2).m_fTemp, 0.0f);
    EXPECT_EQ(fire.GetNode(1).m_fTemp, 0.0f);
    EXPECT_FALSE(fire.GetNode(1).m_bHeated) << "no surplus passed up";
}

TEST_F(gcFireContDynamicObjTest, AModelWithMoreThanSixtyFourMatchingNodesKeepsTheFirstSixtyFour)
{
    std::vector<std::string> names;
    for (int i = 0; i < 70; ++i) {
        // Starting at 10 keeps two digits after the base name, as a match needs, up to "Twig79".
        names.push_back("Twig" + std::to_string(10 + i));
    }
    // Filled only once names is complete: the entries take c_str() pointers into it, and a string
    // vector that grew again could leave them dangling.
    std::vector<tMeshNode> nodes;
    for (const std::string& name : names) {
        nodes.push_back({name.c_str(), -1, mVec3(float(nodes.size()), 0.0f, 0.0f)});
    }
    const LogCapture log;
    gcFireContDynamicObj& fire = FireOf(Crate(nodes));
    ASSERT_EQ(fire.GetNodeCount(), gcFireContDynamicObj::kMaxNodes);
    // The nodes have no parents or children, so slots keep the mesh order and the last one holds
    // mesh node 63.
    EXPECT_EQ(fire.GetNode(63).m_nMeshNodeIdx, 63);
    EXPECT_TRUE(log.Contains("gcFireContDynamicObj"));
}

TEST_F(gcFireContDynamicObjTest, ACopyTakesTheNodesButNoneOfTheirFlamesOrBandEntries)
{
    gcFireContDynamicObj& fire = FireOf(Crate(TreeNodes()));
    fire.ApplyHeat(20.0f, Beside(fire.GetNode(2).GetPos(), 0.1f), 1.0f, true);
    ASSERT_TRUE(fire.GetNode(2).m_bBurning);
    gcFireContDynamicObj& copy = FireOf(Crate(TreeNodes(), mVec3(0.0f, 9.0f, 0.0f)));
    // The copy's own entry in the finder, which the assignment must not replace with the source's.
    const int copyFinderIndex = copy.GetSweepAndPruneIdx();
    copy = fire;
    EXPECT_EQ(copy.GetNodeCount(), 3);
    // Parent links must be set anew to the copy's nodes; a plain copy of the pointers would lead
    // into the source container.
    EXPECT_EQ(copy.GetNode(2).m_pParent, &copy.GetNode(1));
    EXPECT_FALSE(copy.GetNode(2).m_bBurning);
    // -1 means no band entry. The entry belongs to the burning source, so the copy takes the
    // temperature but neither the flame nor the schedule.
    EXPECT_EQ(copy.GetNode(2).m_nEmitBand, -1);
    EXPECT_EQ(copy.GetFlameCount(), 0);
    EXPECT_EQ(copy.GetSweepAndPruneIdx(), copyFinderIndex);
    EXPECT_FLOAT_EQ(copy.GetNode(2).m_fTemp, fire.GetNode(2).m_fTemp);
    EXPECT_TRUE(fire.GetNode(2).m_bBurning) << "the source burns on";
}

} // namespace
