// The fire path and its manager: the node placed on the owner model's "mh_flame" node, heat
// that lights it, the burst and the burn-out, water, the volumes, the owner's messages and
// destruction after the manager's walks, and the copy.

#include "FireTestSupport.h"
#include "entity/EntityTestSupport.h"
#include "script/EventLogTestSupport.h"
#include "script/StateMachineTestSupport.h"

#include "eRuntime/model/DynamicMeshSample.h"

#include "gcKernel/fire/gcFireContFirePath.h"
#include "gcKernel/fire/gcFireContFirePathMgr.h"
#include "gcKernel/fire/gcFireContFirePathTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFireVolume.h"
#include "gcKernel/fire/gcFlameFirePathTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"
#include "gcKernel/script/gcMessageHandler.h"
#include "gcKernel/script/gcStateMessages.h"

#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/model/eDynamicModelTemplate.h"

#include "cFoundation/object/cPropertyGroup.h"
#include "mAlgebra/mFrustum.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const mBasis kQuarterTurnZ(mVec3(0.0f, 1.0f, 0.0f), mVec3(-1.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, 1.0f));

// A lamp: a mesh whose "mh_flame" node hangs at (1, 0, 2) in model space below an arm, a
// wooden material (ignition 10, cooldown 5, maximum 100), a flame of heat 4 and radius 1.5,
// and a path template burning 2 s with a burst after 0.5 s; entities of it are made at a
// position and their paths placed there.
class gcFireContFirePathTest : public StateMachineTest {
protected:
    gcFireContFirePathTest()
    {
        g_FireMgr.Create();
        m_manager = g_FireMgr.GetManager(gcFireCont::kFirePath);
        m_frustum.SetFOV(120.0f, 120.0f, 0.1f, 1000.0f);
        Set(*m_material, "Ignition Temp", 10.0f);
        Set(*m_material, "Cooldown Rate", 5.0f);
        Set(*m_material, "Max Temp", 100.0f);
        Set(*m_flame, "Heat", 4.0f);
        Set(*m_flame, "Radius", 1.5f);
        m_template->SetFlammableMaterial(cHandleT<gcFlammableMaterial>(m_material));
        m_template->SetFlameTemplate(cHandleT<gcFlameFirePathTemplate>(m_flame));
        Set(*m_template, "Burn Duration", 2.0f);
        Set(*m_template, "Spread Delay", 0.5f);
        m_entityTemplate = Lamp("Lamp", {"Root", "Arm", gcFireContFirePath::kFlameNodeName});
        tEventLog::s_lines.clear();
    }

    static void Set(cBase& object, const char* property, float value)
    {
        object.GetProperties()->FindProperty(property)->SetValue(object, value);
    }

    // An entity template of the path template wearing a mesh of three nodes named names: a
    // root, a node at (1, 0, 0) below it and one at (0, 0, 2) below that.
    gcEntityTemplate* Lamp(const char* name, const std::vector<const char*>& names)
    {
        eDynamicMesh* const mesh = MakeLive<eDynamicMesh>(name);
        mesh->SetRadius(1.0f);
        cArray<eDynamicMeshNode>& nodes = mesh->EditNodes();
        nodes.SetSize(3, eDynamicMeshNode());
        nodes[0] = MakeNode(-1, names[0], mVec3(0.0f, 0.0f, 0.0f), mBasis::Identity());
        nodes[1] = MakeNode(0, names[1], mVec3(1.0f, 0.0f, 0.0f), mBasis::Identity());
        nodes[2] = MakeNode(1, names[2], mVec3(0.0f, 0.0f, 2.0f), mBasis::Identity());
        eDynamicModelTemplate* const model = MakeLive<eDynamicModelTemplate>(name);
        model->SetMesh(cHandleT<eDynamicMesh>(mesh));
        gcEntityTemplate* const entityTemplate = m_scope.MakeTemplate(name, 0);
        entityTemplate->SetModelTemplate(cHandleT<eDynamicModelTemplate>(model));
        entityTemplate->SetFireContTemplate(cHandle(m_template));
        return entityTemplate;
    }

    // A path on a new entity of entityTemplate (the lamp's by default) at frame.
    gcFireContFirePath* Path(const char* name, const mOCS& frame = mOCS::Identity(),
                             gcEntityTemplate* entityTemplate = nullptr)
    {
        gcEntity* const entity = m_scope.MakeEntity(entityTemplate != nullptr ? entityTemplate : m_entityTemplate, name);
        entity->SetLocalToWorld(frame);
        auto* const path = static_cast<gcFireContFirePath*>(entity->GetFireCont());
        EXPECT_TRUE(path != nullptr && path->IsA(gcFireContFirePath::Type()));
        path->UpdatePos();
        return path;
    }

    // Heat of 1 right on the node.
    static void Heat(gcFireContFirePath& path) { path.ApplyHeat(1.0f, path.GetNode().GetPos(), 0.1f, false); }
    static void Water(gcFireContFirePath& path, float amount)
    {
        path.ApplyWater(amount, path.GetNode().GetPos(), 0.1f);
    }

    // The manager's frames of seconds each, with the camera at the origin.
    void Step(float seconds, int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            m_manager->Frame(seconds, seconds, mOCS::Identity(), m_frustum);
        }
    }

    // The owner's handler of system message runs a logging action tagged tag.
    void Listen(gcEntity* entity, gcStateMessages::gcSystemMessage message, const char* tag,
                std::function<void()> hook = {})
    {
        gcMessageHandler* const handler = gcMessageHandler::New(m_scope.Pool(), nullptr);
        handler->SetMessage(gcStateMessages::GetSystemMessage(message));
        handler->SetAction(gcMessageHandler::kEvent);
        tEventLog::Into(*handler->GetEvent(), tag, std::move(hook));
        entity->GetMessageHandlers().Add(handler);
    }
    void ListenToFire(gcEntity* entity)
    {
        Listen(entity, gcStateMessages::kFcOnIgnite, "ignite");
        Listen(entity, gcStateMessages::kFcOnExtinguish, "extinguish");
        Listen(entity, gcStateMessages::kFcOnDestroy, "destroy");
    }
    static std::string Delivered()
    {
        gcEntity::ProcessQueuedMessages();
        return tEventLog::Tags();
    }

    tEntityScope m_scope;
    gcFireContMgr* m_manager = nullptr;
    mFrustum m_frustum;
    gcFlammableMaterial* m_material = MakeLive<gcFlammableMaterial>("Wood");
    gcFlameFirePathTemplate* m_flame = MakeLive<gcFlameFirePathTemplate>("Wick");
    gcFireContFirePathTemplate* m_template = MakeLive<gcFireContFirePathTemplate>("Fuse");
    gcEntityTemplate* m_entityTemplate = nullptr;
};

TEST_F(gcFireContFirePathTest, ResetPlacesAColdNodeOnTheOwnerModelsFlameNode)
{
    gcFireContFirePath* const path = Path("Lamp", mOCS(mVec3(5.0f, 0.0f, 0.0f), kQuarterTurnZ));
    const gcFireNode& node = path->GetNode();
    EXPECT_EQ(path->GetTypeEnum(), gcFireCont::kFirePath);
    EXPECT_EQ(path->GetFireContMgr(), m_manager);
    EXPECT_EQ(path->GetMeshNodeIdx(), 2);
    EXPECT_TRUE(node.GetPos().ApproxEqual(mVec3(5.0f, 1.0f, 2.0f), 1e-5f)) << "model (1, 0, 2) turned and moved";
    EXPECT_TRUE(node.m_localToWorld.basis.ApproxEqual(kQuarterTurnZ, 1e-5f));
    EXPECT_TRUE(path->GetAABBox().min.ApproxEqual(mVec3(4.0f, -1.0f, -1.0f), 1e-5f));
    EXPECT_TRUE(path->GetAABBox().max.ApproxEqual(mVec3(6.0f, 1.0f, 1.0f), 1e-5f));
    EXPECT_EQ(node.m_nSweepAndPruneIdx, path->GetSweepAndPruneIdx());
    EXPECT_TRUE(path->IsActive());
    EXPECT_TRUE(node.m_bFlammable);
    EXPECT_FALSE(node.m_bBurning);
    EXPECT_FLOAT_EQ(node.m_fMaxTemp, 100.0f);
    EXPECT_FLOAT_EQ(node.m_fHeatRate, 4.0f);
    EXPECT_FLOAT_EQ(node.m_fRadius, 1.5f);
    EXPECT_FLOAT_EQ(path->GetCooldownRate(), 5.0f);
    EXPECT_FLOAT_EQ(path->GetBurnTimer(), 2.0f);
    EXPECT_FLOAT_EQ(path->GetSpreadTimer(), 0.5f);
    EXPECT_FLOAT_EQ(path->GetWaterLeft(), 0.0f);
    EXPECT_FLOAT_EQ(path->GetReigniteTimer(), 0.0f);
}

// The name must match byte for byte; a model without the node never has its mesh read at
// index -1: the node sits at the model's own frame and follows it.
TEST_F(gcFireContFirePathTest, AModelWithoutTheFlameNodePlacesTheNodeAtTheModelsFrame)
{
    gcEntityTemplate* const plain = Lamp("Plain", {"Root", "MH_FLAME", "mh_flame2"});
    gcFireContFirePath* const path = Path("Plain", mOCS(mVec3(3.0f, 0.0f, 0.0f), mBasis::Identity()), plain);
    EXPECT_EQ(path->GetMeshNodeIdx(), -1);
    EXPECT_TRUE(path->GetNode().GetPos().ApproxEqual(mVec3(3.0f, 0.0f, 0.0f), 1e-6f));
    static_cast<gcEntity*>(path->GetOwner())->SetLocalToWorld(mOCS(mVec3(0.0f, 7.0f, 0.0f), mBasis::Identity()));
    Step(0.1f);
    EXPECT_TRUE(path->GetNode().GetPos().ApproxEqual(mVec3(0.0f, 7.0f, 0.0f), 1e-6f));
    Heat(*path);
    EXPECT_TRUE(path->GetNode().m_bBurning) << "it still burns where it sits";
}

// Lighting reads the material's ignition temperature: without a material nothing lights the
// path, and its maximum and cooldown are 0.
TEST_F(gcFireContFirePathTest, WithoutAMaterialThePathNeverLights)
{
    m_template->SetFlammableMaterial(cHandleT<gcFlammableMaterial>());
    gcFireContFirePath* const path = Path("Lamp");
    EXPECT_FLOAT_EQ(path->GetNode().m_fMaxTemp, 0.0f);
    EXPECT_FLOAT_EQ(path->GetCooldownRate(), 0.0f);
    Heat(*path);
    EXPECT_FALSE(path->GetNode().m_bBurning);
    path->Ignite();
    EXPECT_EQ(path->GetFlameCount(), 0);
    EXPECT_EQ(m_manager->GetNodeCount(), 0);
}

TEST_F(gcFireContFirePathTest, HeatLightsOnlyStrictlyInsideItsSphereOnceTheReigniteDelayHasRun)
{
    Set(*m_template, "Reignite Delay", 1.0f);
    gcFireContFirePath* const path = Path("Lamp");
    ListenToFire(static_cast<gcEntity*>(path->GetOwner()));
    const mVec3 centre = path->GetNode().GetPos();
    path->ApplyHeat(1000.0f, mVec3(centre.x + 2.0f, centre.y, centre.z), 2.0f, true);
    EXPECT_FALSE(path->GetNode().m_bBurning) << "on the sphere's surface";
    path->ApplyHeat(0.001f, mVec3(centre.x + 1.9f, centre.y, centre.z), 2.0f, false);
    ASSERT_TRUE(path->GetNode().m_bBurning) << "any amount inside";
    EXPECT_FLOAT_EQ(path->GetNode().m_fTemp, 10.0f) << "the ignition temperature";
    EXPECT_EQ(path->GetFlameCount(), 1);
    EXPECT_FLOAT_EQ(path->GetHeatTotal(), 4.0f);
    EXPECT_EQ(m_manager->GetNodeCount(), 1);
    EXPECT_EQ(Delivered(), "ignite");

    Water(*path, 50.0f);
    EXPECT_FALSE(path->GetNode().m_bBurning);
    EXPECT_FLOAT_EQ(path->GetReigniteTimer(), 1.0f);
    EXPECT_EQ(m_manager->GetNodeCount(), 0);
    Step(0.5f);
    Heat(*path);
    EXPECT_FALSE(path->GetNode().m_bBurning) << "half the reignite delay has run";
    Step(0.5f);
    Heat(*path);
    EXPECT_TRUE(path->GetNode().m_bBurning);
    EXPECT_EQ(Delivered(), "ignite extinguish ignite");
}

// A neighbour overlapping the lamp hears the node's band emission (0.5 s of heat 4) and the
// burst (1 s of heat 4).
TEST_F(gcFireContFirePathTest, EachLightingGivesOneBurstAfterTheSpreadDelay)
{
    const struct {
        float spreadDelay;
        int burstsPerLighting;
    } cases[] = {{0.5f, 1}, {0.0f, 0}};
    for (const auto& c : cases) {
        Set(*m_template, "Spread Delay", c.spreadDelay);
        Set(*m_template, "Burn Duration", 0.0f);
        gcFireContFirePath* const path = Path("Lamp");
        tFireCont neighbour(nullptr);
        neighbour.SetAABBox(mBox(mVec3(-1.0f), mVec3(1.0f)));
        neighbour.Join(gcFireCont::kDynamicObject);
        int bursts = 0;
        for (int lighting = 0; lighting < 2; ++lighting) {
            Heat(*path);
            for (int frame = 0; frame < 20; ++frame) {
                Step(0.1f);
                for (const std::string& line : neighbour.TakeLog()) {
                    bursts += line == "heat 4" ? 1 : 0;
                }
            }
            Water(*path, 1000.0f);
        }
        EXPECT_EQ(bursts, 2 * c.burstsPerLighting) << c.spreadDelay;
        EXPECT_FLOAT_EQ(path->GetNode().m_fTemp, 0.0f);
        delete path->GetOwner();
    }
}

TEST_F(gcFireContFirePathTest, BurningHeatsUpToTheMaximumAndCoolingNeedsNoHeat)
{
    Set(*m_template, "Burn Duration", 0.0f);
    gcFireContFirePath* const path = Path("Lamp");
    Heat(*path);
    Step(10.0f, 3);
    EXPECT_FLOAT_EQ(path->GetNode().m_fTemp, 100.0f);
    EXPECT_TRUE(path->GetNode().m_bBurning) << "a burn duration of 0 never burns out";
    Water(*path, 99.0f);
    EXPECT_TRUE(path->GetNode().m_bBurning) << "cooled, not put out";
    Water(*path, 1.0f);
    EXPECT_FALSE(path->GetNode().m_bBurning);
    EXPECT_TRUE(path->IsActive()) << "water to destroy 0: water never destroys it";
}

// The burn time counts over every lighting; its end puts the path out for good, and the
// owner hears "FcOnExtinguish" then "FcOnDestroy" and is destroyed with a fade of 0.05 s.
TEST_F(gcFireContFirePathTest, TheBurnTimeOfAllLightingsDestroysThePathAndItsOwner)
{
    gcFireContFirePath* const path = Path("Lamp");
    gcEntity* const owner = static_cast<gcEntity*>(path->GetOwner());
    ListenToFire(owner);
    Heat(*path);
    Step(0.5f, 3);
    Water(*path, 1000.0f);
    EXPECT_FLOAT_EQ(path->GetBurnTimer(), 0.5f);
    Heat(*path);
    Step(0.4f);
    EXPECT_TRUE(path->IsActive());
    Step(0.2f);
    EXPECT_FALSE(path->IsActive());
    EXPECT_FALSE(path->GetNode().m_bBurning);
    EXPECT_FALSE(path->GetNode().m_bFlammable);
    EXPECT_EQ(m_manager->GetNodeCount(), 0);
    EXPECT_TRUE(owner->IsMarkedForDestroy());
    EXPECT_EQ(Delivered(), "ignite extinguish ignite extinguish destroy");

    Heat(*path);
    Water(*path, 1.0f);
    EXPECT_FALSE(path->GetNode().m_bBurning) << "a destroyed path takes no heat";
    path->Reset(m_scope.Pool(), true);
    Heat(*path);
    EXPECT_TRUE(path->GetNode().m_bBurning) << "reset makes it new";
}

// Water counts toward destruction lit or not; the owner's destruction (its scripts) waits
// for the manager's frame, outside the water's walk over the containers.
// Water outside the fire manager's frame: the owner goes at once.
TEST_F(gcFireContFirePathTest, WaterCountsTowardDestructionAndDestroysTheOwner)
{
    Set(*m_template, "Water To Destroy", 10.0f);
    gcFireContFirePath* const path = Path("Lamp");
    gcFireContFirePath* const other = Path("Other", mOCS(mVec3(0.5f, 0.0f, 0.0f), mBasis::Identity()));
    gcEntity* const owner = static_cast<gcEntity*>(path->GetOwner());
    const int extinguished = g_FireMgr.GetExtinguishedCount();
    Heat(*path);
    Water(*path, 4.0f);
    EXPECT_FLOAT_EQ(path->GetNode().m_fTemp, 6.0f);
    EXPECT_TRUE(path->GetNode().m_bBurning);
    EXPECT_FLOAT_EQ(path->GetWaterLeft(), 6.0f);
    Water(*path, 1000.0f);
    EXPECT_EQ(g_FireMgr.GetExtinguishedCount(), extinguished + 1);
    EXPECT_FALSE(path->IsActive());

    Water(*other, 9.0f);
    EXPECT_TRUE(other->IsActive()) << "unlit, 1 still to go";
    g_FireMgr.ApplyWater(5.0f, other->GetPos(), 2.5f, 0.0f); // the node is 2.24 m from the owner
    EXPECT_FALSE(other->IsActive());
    EXPECT_TRUE(owner->IsMarkedForDestroy());
    EXPECT_TRUE(static_cast<gcEntity*>(other->GetOwner())->IsMarkedForDestroy());
}

TEST_F(gcFireContFirePathTest, VolumesLightAtMostCountInManagerOrderWhateverTheDelayAndPutOut)
{
    Set(*m_template, "Reignite Delay", 100.0f);
    std::vector<gcFireContFirePath*> paths;
    for (const float x : {0.0f, 1.0f, 2.0f, 50.0f}) {
        paths.push_back(Path("Lamp", mOCS(mVec3(x, 0.0f, 0.0f), mBasis::Identity())));
        static_cast<gcEntity*>(paths.back()->GetOwner())->Activate(true);
    }
    Heat(*paths[1]);
    Water(*paths[1], 1000.0f); // its reignite delay runs
    gcFireVolume* const volume = gcFireVolume::New(m_scope.Pool(), nullptr);
    volume->SetVolumeType(gcFireVolumeShape::kSphere);
    volume->SetRadius(10.0f);
    m_manager->Ignite(volume, 0, 0, 0, 0);
    EXPECT_EQ(m_manager->GetNodeCount(), 0) << "a count of 0";
    m_manager->Ignite(volume, 2, 0, 0, 0);
    std::vector<bool> burning;
    for (const gcFireContFirePath* path : paths) {
        burning.push_back(path->GetNode().m_bBurning);
    }
    EXPECT_EQ(burning, (std::vector<bool> {true, true, false, false}));
    m_manager->Ignite(volume, 5, 0, 0, 0);
    EXPECT_TRUE(paths[2]->GetNode().m_bBurning);
    EXPECT_FALSE(paths[3]->GetNode().m_bBurning) << "outside";
    m_manager->Extinguish(volume);
    EXPECT_EQ(m_manager->GetNodeCount(), 0);
    delete volume;
}

// Two paths burn out in one frame; the first owner's "Destroyed" scripts delete the second
// one's path and make a new one: the manager finishes its walk over what is left.
TEST_F(gcFireContFirePathTest, OwnerScriptsThatRemoveAndAddPathsLeaveTheWalkWhole)
{
    Set(*m_template, "Burn Duration", 0.1f);
    gcFireContFirePath* const first = Path("First");
    gcFireContFirePath* const second = Path("Second", mOCS(mVec3(20.0f, 0.0f, 0.0f), mBasis::Identity()));
    gcEntity* const firstOwner = static_cast<gcEntity*>(first->GetOwner());
    gcEntity* const secondOwner = static_cast<gcEntity*>(second->GetOwner());
    gcEntityTemplate* const bare = m_scope.MakeTemplate("Bare", 0);
    gcFireContFirePath* made = nullptr;
    Listen(firstOwner, gcStateMessages::kDestroyed, "destroyed", [&]() {
        secondOwner->SetTemplate(cHandleT<gcEntityTemplate>(bare));
        made = Path("Made", mOCS(mVec3(40.0f, 0.0f, 0.0f), mBasis::Identity()));
    });
    const int count = m_manager->GetContainerCount();
    Heat(*first);
    Heat(*second);
    Step(0.2f);
    EXPECT_EQ(tEventLog::Tags(), "destroyed");
    EXPECT_TRUE(firstOwner->IsMarkedForDestroy());
    EXPECT_EQ(secondOwner->GetFireCont(), nullptr);
    EXPECT_FALSE(secondOwner->IsMarkedForDestroy()) << "its path went before its turn";
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsActive());
    EXPECT_EQ(m_manager->GetContainerCount(), count);
    EXPECT_EQ(m_manager->GetNodeCount(), 0);
}

// A copy shares no band entry and no flame with its source: both go without a double free.
TEST_F(gcFireContFirePathTest, ACopyIsUnlitAndKeepsItsOwnPlace)
{
    Set(*m_template, "Burn Duration", 0.0f);
    gcFireContFirePath* const path = Path("Lamp");
    Heat(*path);
    Step(0.1f);
    Step(0.1f);
    auto* const copy = static_cast<gcFireContFirePath*>(path->Copy(m_scope.Pool(), nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->GetNode().m_bBurning);
    EXPECT_EQ(copy->GetFlameCount(), 0);
    EXPECT_EQ(copy->GetNode().m_pFlame, nullptr);
    EXPECT_NE(copy->GetSweepAndPruneIdx(), path->GetSweepAndPruneIdx());
    EXPECT_EQ(copy->GetNode().m_nSweepAndPruneIdx, copy->GetSweepAndPruneIdx());
    EXPECT_EQ(copy->GetMeshNodeIdx(), 2);
    EXPECT_FLOAT_EQ(copy->GetSpreadTimer(), path->GetSpreadTimer());
    EXPECT_TRUE(copy->GetNode().GetPos().ApproxEqual(path->GetNode().GetPos(), 0.0f));
    Heat(*copy);
    EXPECT_EQ(m_manager->GetNodeCount(), 2);
    delete copy;
    EXPECT_EQ(m_manager->GetNodeCount(), 1);
    EXPECT_TRUE(path->GetNode().m_bBurning);
    Step(0.1f);
}

} // namespace
