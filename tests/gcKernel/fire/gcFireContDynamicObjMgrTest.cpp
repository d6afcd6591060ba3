// The dynamic-object container manager: the fire volume's commands that light "A" to "D"
// nodes shared over the active objects inside and put them out, and the destroys it runs at
// the end of its frame, which survive the owners' scripts deleting containers.

#include "DynObjTestSupport.h"

#include "gcKernel/fire/gcFireVolume.h"

#include <vector>

namespace {

class gcFireContDynamicObjMgrTest : public DynObjFireTest {
protected:
    ~gcFireContDynamicObjMgrTest() override { delete m_volume; }

    // Crates a metre apart along x from the origin, inside a sphere of radius 10.
    std::vector<gcFireContDynamicObj*> Crates(int count)
    {
        std::vector<gcFireContDynamicObj*> fires;
        for (int i = 0; i < count; ++i) {
            fires.push_back(&FireOf(Crate(TreeNodes(), mVec3(float(i), 0.0f, 0.0f))));
        }
        m_volume->SetRadius(10.0f);
        return fires;
    }
    static int TrunksBurning(const std::vector<gcFireContDynamicObj*>& fires, std::vector<bool>* which)
    {
        int count = 0;
        which->clear();
        for (const gcFireContDynamicObj* fire : fires) {
            which->push_back(fire->GetNode(0).m_bBurning);
            count += which->back() ? 1 : 0;
        }
        return count;
    }

    gcFireVolume* m_volume = gcFireVolume::New(&m_pool, nullptr);
};

// Entry 0 ("A") is the trunk of each crate.
TEST_F(gcFireContDynamicObjMgrTest, IgniteSharesTheCountsOverTheObjectsAndPassesOnWhatOneCannotUse)
{
    const std::vector<gcFireContDynamicObj*> fires = Crates(4);
    std::vector<bool> burning;
    Manager().Ignite(m_volume, 0, 0, 0, 0);
    EXPECT_EQ(TrunksBurning(fires, &burning), 0);

    Manager().Ignite(m_volume, 1, 0, 0, 0);
    TrunksBurning(fires, &burning);
    EXPECT_EQ(burning, std::vector<bool>({true, false, false, false})) << "the first listed";
    EXPECT_FALSE(fires[0]->GetNode(2).m_bFlammable) << "a lit parent puts out its subtree";
    EXPECT_FLOAT_EQ(fires[0]->GetNode(0).m_fTemp, 10.0f) << "at the ignition temperature";

    Manager().Ignite(m_volume, 1, 0, 0, 0);
    TrunksBurning(fires, &burning);
    EXPECT_EQ(burning, std::vector<bool>({true, true, false, false})) << "the first has no cold A node";

    // Five over the four, two of them already lit: the two cold ones take what is left.
    Manager().Ignite(m_volume, 5, 0, 2, 0);
    EXPECT_EQ(TrunksBurning(fires, &burning), 4);
    EXPECT_EQ(fires[0]->GetNode(2).m_bBurning, false) << "twigs below a burning trunk stay out";
}

TEST_F(gcFireContDynamicObjMgrTest, AnInactiveObjectIsNotLitButIsStillPutOut)
{
    const std::vector<gcFireContDynamicObj*> fires = Crates(2);
    Manager().Ignite(m_volume, 2, 0, 0, 0);
    ASSERT_TRUE(fires[0]->GetNode(0).m_bBurning);
    ASSERT_TRUE(fires[1]->GetNode(0).m_bBurning);
    fires[1]->GetEntity()->Activate(false);
    Manager().Extinguish(m_volume);
    EXPECT_EQ(fires[0]->GetFlameCount(), 0);
    EXPECT_EQ(fires[1]->GetFlameCount(), 0);
    EXPECT_EQ(fires[1]->GetNode(0).m_fTemp, 0.0f);

    Manager().Ignite(m_volume, 2, 0, 0, 0);
    EXPECT_TRUE(fires[0]->GetNode(0).m_bBurning);
    EXPECT_FALSE(fires[1]->GetNode(0).m_bBurning);

    m_volume->GetVolume().SetLocalToWorld(mOCS(mVec3(50.0f, 0.0f, 0.0f), mBasis::Identity()));
    Manager().Extinguish(m_volume);
    EXPECT_TRUE(fires[0]->GetNode(0).m_bBurning) << "outside the volume";
}

// Both crates burn down in one visit of the object band. The first one's "FcOnDestroy" runs
// a script that deletes the second crate and takes its own container away: the frame goes
// on, the second crate's destroy is dropped and the first entity still fades out.
TEST_F(gcFireContDynamicObjMgrTest, DestroysRunAfterTheWalksAndSurviveScriptsThatDeleteContainers)
{
    SetFlameValue(*FlameTemplate(0), "Obj Damage", 1000.0f);
    const int before = Manager().GetContainerCount();
    const std::vector<gcFireContDynamicObj*> fires = Crates(2);
    gcEntity* const first = fires[0]->GetEntity();
    gcEntity* second = fires[1]->GetEntity();
    gcEntityTemplate* const firstTemplate = first->GetTemplate();
    Listen(first, gcStateMessages::kFcOnDestroy, "first", [&]() {
        delete second;
        second = nullptr;
        firstTemplate->SetFireContTemplate(cHandle());
        first->Reset(m_scope.Pool(), true);
    });
    Listen(second, gcStateMessages::kFcOnDestroy, "second");
    Manager().Ignite(m_volume, 2, 0, 0, 0);

    for (int frame = 0; frame < 3 && tEventLog::Tags().empty(); ++frame) {
        g_FireMgr.Update(cTimeValue::FromSeconds(1.0f));
    }
    EXPECT_EQ(tEventLog::Tags(), "first");
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(first->GetFireCont(), nullptr);
    EXPECT_TRUE(first->IsMarkedForDestroy());
    EXPECT_EQ(Manager().GetQueuedOwnerStepCount(), 0);
    EXPECT_EQ(Manager().GetContainerCount(), before);
    g_FireMgr.Update(cTimeValue::FromSeconds(1.0f));
    EXPECT_EQ(tEventLog::Tags(), "first");
}

} // namespace
