// The look-at controller: its four modes on the model's look-at entry, lost targets, the
// checks of the template's entry against the model, its block, and replication of each mode.

#include "PartialControllerTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "gcKernel/entity/controller/gcLookAtController.h"
#include "gcKernel/entity/controller/gcLookAtControllerTemplate.h"

#include "eRuntime/anim/eModelLookAtController.h"
#include "eRuntime/nav/ePoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// Spawns an entity with an active look-at controller on the head entry. Tests aim the controller,
// update it by hand and read the result from the model's own look-at state, which HeadState
// returns.
class gcLookAtControllerTest : public tPartialControllerTest {
protected:
    gcLookAtControllerTest()
    {
        // The entry has to be in the template before the controller is spawned and activated,
        // since activation checks it against the model.
        m_lookAtTemplate->SetLookAt(kHeadLookAt);
        m_lookAt = SpawnActive("Guard01");
        m_entity = m_lookAt->GetEntity();
    }

    // The model's look-at state of the head entry of entity.
    static const eModelLookAtController& HeadState(const gcEntity& entity)
    {
        return *entity.GetModel().GetLookAtControllerState(kHeadLookAt);
    }
    gcLookAtController* SpawnActive(const char* name)
    {
        gcLookAtController* const lookAt = Spawn<gcLookAtController>(m_lookAtTemplate, name);
        lookAt->Activate(true);
        return lookAt;
    }

    gcLookAtControllerTemplate* m_lookAtTemplate = AddPartialTemplate<gcLookAtControllerTemplate>("Guard");
    gcLookAtController* m_lookAt = nullptr;
    gcEntity* m_entity = nullptr;
};

TEST_F(gcLookAtControllerTest, ActivationSwitchesTheModelsEntry)
{
    // The constructor has already activated the controller, so the entry is on without a call
    // here.
    EXPECT_TRUE(HeadState(*m_entity).IsEnabled());
    m_lookAt->Activate(false);
    EXPECT_FALSE(HeadState(*m_entity).IsEnabled());
}

TEST_F(gcLookAtControllerTest, FixedAnglesReachTheModelAndSnapTurnsAtOnce)
{
    m_lookAt->SetHeadingPitch(30.0f, -10.0f, false);
    // In this mode the target vector holds angles, heading in x and pitch in y, and not a position
    // in the world.
    EXPECT_EQ(HeadState(*m_entity).GetTarget(), mVec3(30.0f, -10.0f, 0.0f));
    EXPECT_EQ(m_lookAt->GetHeading(), 0.0f) << "without a snap the node turns as the model updates";
    m_lookAt->SetHeadingPitch(30.0f, -10.0f, true);
    EXPECT_EQ(m_lookAt->GetHeading(), 30.0f);
    EXPECT_EQ(m_lookAt->GetPitch(), -10.0f);
    EXPECT_EQ(m_lookAt->GetMode(), gcLookAtController::kFixedAngles);
}

TEST_F(gcLookAtControllerTest, EachTargetModeLooksAtItsPointAsTheControllerUpdates)
{
    gcEntity* const target = m_scope.MakeEntity(m_scope.MakeTemplate("Crate", 0), "Crate01");
    target->GetModel().SetLocalToWorld(mOCS(mVec3(5.0f, 6.0f, 7.0f), mBasis::Identity()));
    ePoint* const point = MakeLive<ePoint>("Mark");
    point->SetFrame(mOCS(mVec3(-1.0f, 2.0f, 3.0f), mBasis::Identity()));
    // The axes are turned a quarter about z, so the model's forward axis, its y axis, points along
    // -x.
    const mBasis turned(mVec3(0.0f, 1.0f, 0.0f), mVec3(-1.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, 1.0f));
    m_entity->GetModel().SetLocalToWorld(mOCS(mVec3(1.0f, 1.0f, 0.0f), turned));

    m_lookAt->SetTargetEntityNode(cHandleT<gcEntity>(target), cName("Nose"));
    EXPECT_EQ(m_lookAt->GetMode(), gcLookAtController::kEntityNode);
    // With no such node the look goes to the entity's own origin, hence (5, 6, 7) after the
    // update.
    EXPECT_EQ(m_lookAt->GetNode(), -1) << "a node the target lacks: its own position";
    m_lookAt->Update(cTimeValue(20));
    EXPECT_TRUE(HeadState(*m_entity).IsLookAtPoint());
    EXPECT_EQ(HeadState(*m_entity).GetTarget(), mVec3(5.0f, 6.0f, 7.0f));

    m_lookAt->SetTargetPoint(cHandleT<ePoint>(point));
    // Choosing one kind of target clears the other, so at most one handle is set at a time.
    EXPECT_EQ(m_lookAt->GetEntityTarget(), cHandleT<gcEntity>());
    m_lookAt->Update(cTimeValue(20));
    EXPECT_EQ(HeadState(*m_entity).GetTarget(), mVec3(-1.0f, 2.0f, 3.0f));

    m_lookAt->SetAlignToNode(cName("Nose"));
    EXPECT_EQ(m_lookAt->GetPointTarget(), cHandleT<ePoint>());
    m_lookAt->Update(cTimeValue(20));
    // The point lies a million units ahead: the model's origin (1, 1, 0) plus 1000000 times its
    // forward axis (-1, 0, 0) gives (-999999, 1, 0).
    EXPECT_EQ(HeadState(*m_entity).GetTarget(), mVec3(-999999.0f, 1.0f, 0.0f)) << "along its own forward axis";

    m_lookAt->SetAlignToNode(cName("Head"));
    EXPECT_EQ(m_lookAt->GetNode(), kHeadNode);
}

TEST_F(gcLookAtControllerTest, ALostTargetReturnsTheLookStraightAhead)
{
    gcEntity* const target = m_scope.MakeEntity(m_scope.MakeTemplate("Crate", 0), "Crate01");
    ePoint* const point = ePoint::New(&m_pool, nullptr); // deleted here, not by the fixture
    // A GUID and an entry in the manager let handles to the point resolve; otherwise it would
    // count as lost from the start.
    point->SetGUID(cGUID(0x9017u, 1));
    ASSERT_TRUE(cManager::Add(point));
    struct tCase {
        const char* name;
        std::function<void()> aim;
        std::function<void()> lose;
    };
    const tCase cases[] = {
        {"entity", [&] { m_lookAt->SetTargetEntityNode(cHandleT<gcEntity>(target), cName("Head")); },
         [&] { delete target; }},
        {"point", [&] { m_lookAt->SetTargetPoint(cHandleT<ePoint>(point)); }, [&] { delete point; }},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.aim();
        // The look must be following a point before the target goes, or the checks below would
        // also hold for a controller that never aimed.
        m_lookAt->Update(cTimeValue(20));
        ASSERT_TRUE(HeadState(*m_entity).IsLookAtPoint());
        c.lose();
        // The handle no longer resolves after the deletion; this update finds that out and falls
        // back to fixed angles of zero.
        m_lookAt->Update(cTimeValue(20));
        EXPECT_EQ(m_lookAt->GetMode(), gcLookAtController::kFixedAngles);
        EXPECT_EQ(m_lookAt->GetEntityTarget(), cHandleT<gcEntity>());
        EXPECT_EQ(m_lookAt->GetPointTarget(), cHandleT<ePoint>());
        EXPECT_FALSE(HeadState(*m_entity).IsLookAtPoint());
        EXPECT_EQ(HeadState(*m_entity).GetTarget(), mVec3(0.0f, 0.0f, 0.0f));
    }
}

TEST_F(gcLookAtControllerTest, SettingAnAngleDropsTheTarget)
{
    gcEntity* const target = m_scope.MakeEntity(m_scope.MakeTemplate("Crate", 0), "Crate01");
    m_lookAt->SetTargetEntityNode(cHandleT<gcEntity>(target), cName("Head"));
    m_lookAt->Update(cTimeValue(20));
    m_lookAt->SetHeading(15.0f);
    EXPECT_EQ(m_lookAt->GetMode(), gcLookAtController::kFixedAngles);
    EXPECT_EQ(m_lookAt->GetEntityTarget(), cHandleT<gcEntity>());
    EXPECT_FALSE(HeadState(*m_entity).IsLookAtPoint());
    EXPECT_EQ(HeadState(*m_entity).GetTarget().x, 15.0f);
    // Were the entity still followed, the next update would put its x of 9 into the target instead
    // of the heading of 15.
    target->GetModel().SetLocalToWorld(mOCS(mVec3(9.0f, 9.0f, 9.0f), mBasis::Identity()));
    m_lookAt->Update(cTimeValue(20));
    EXPECT_EQ(HeadState(*m_entity).GetTarget().x, 15.0f) << "the dropped target is not followed";
}

// An entry that is negative, beyond the mesh's records or without settings is logged at
// each activation and never reaches the model, whatever the controller is asked.
TEST_F(gcLookAtControllerTest, AnInvalidEntryNeverReachesTheModel)
{
    ePoint* const point = MakeLive<ePoint>("Mark");
    // Besides the negative index, these are the entry without settings, the first index past the
    // model's two records, and one far beyond them.
    for (const int index : {-1, kEyesLookAt, 2, 127}) {
        SCOPED_TRACE(index);
        m_lookAtTemplate->SetLookAt(index);
        // Spawned without activation, so that the log capture below is in place before the first
        // message is written.
        gcLookAtController* const lookAt = Spawn<gcLookAtController>(m_lookAtTemplate, "Blind");
        gcEntity& entity = *lookAt->GetEntity();
        const LogCapture log;
        for (int activation = 0; activation < 2; ++activation) {
            lookAt->Activate(true);
            lookAt->Activate(false);
        }
        // Two activations must give two messages, so the complaint is not limited to the first
        // time. The count is taken before the third activation further down.
        EXPECT_EQ(std::count_if(log.Messages().begin(), log.Messages().end(),
                                [](const std::string& m) { return m.find("Invalid LookAt controller index") == 0; }),
                  2);
        EXPECT_TRUE(log.Contains("for entity [Blind], controller: [")) << log.Messages().front();
        EXPECT_TRUE(log.Contains(":" + std::to_string(index) + "]"));
        lookAt->Activate(true);
        lookAt->SetHeadingPitch(40.0f, 20.0f, true);
        // On a valid entry the snap would make this 40 at once.
        EXPECT_EQ(lookAt->GetHeading(), 0.0f);
        lookAt->SetTargetPoint(cHandleT<ePoint>(point));
        lookAt->Update(cTimeValue(20));
        EXPECT_EQ(lookAt->GetMode(), gcLookAtController::kPoint) << "the mode is kept";
        // Goes through each of the model's entries and not just the requested one, so a bad index
        // that ended up on another entry would be noticed.
        for (int i = 0; i < entity.GetModel().GetNumLookAtControllers(); ++i) {
            const eModelLookAtController& state = *entity.GetModel().GetLookAtControllerState(i);
            EXPECT_FALSE(state.IsEnabled() || state.IsLookAtPoint()) << i;
            EXPECT_EQ(state.GetTarget(), mVec3(0.0f, 0.0f, 0.0f)) << i;
        }
    }
}

TEST_F(gcLookAtControllerTest, TheTemplateStoresItsEntryAndOffersTheMeshsNames)
{
    m_lookAtTemplate->SetLookAt(-1);
    gcLookAtControllerTemplate* const read = gcLookAtControllerTemplate::New(m_scope.Pool(), nullptr);
    // A different value beforehand, so that -1 must come from the block; it also shows that the
    // negative index survives storage.
    read->SetLookAt(5);
    ASSERT_TRUE(RoundTrip(*m_lookAtTemplate, *read));
    EXPECT_EQ(read->GetLookAt(), -1);
    delete read;

    const cPropertyDesc* const record = m_lookAtTemplate->GetProperties()->FindProperty("Controller");
    ASSERT_NE(record, nullptr);
    // The caller supplies the buffers, one label each, and BuildChoices returns how many it
    // filled. "Eyes" is offered as well, although activation refuses that entry.
    char names[2][cPropertyListParams::kLabelSize] = {};
    char* list[2] = {names[0], names[1]};
    ASSERT_EQ(record->BuildChoices(*m_lookAtTemplate, list), 2);
    EXPECT_STREQ(names[0], "Head");
    EXPECT_STREQ(names[1], "Eyes");
}

TEST_F(gcLookAtControllerTest, EachModeCrossesTheStreamAndFixedAnglesSnapFromASaveGame)
{
    gcEntity* const target = SpawnActive("Guard03")->GetEntity(); // has a "Head"
    ePoint* const point = MakeLive<ePoint>("Mark");
    MarkLoaded(*target); // stream handles name loaded objects only
    MarkLoaded(*point);
    gcLookAtController* const copy = SpawnActive("Guard02");
    struct tCase {
        const char* name;
        std::function<void()> aim;
        gcLookAtController::gcMode mode;
        int node;
        cHandleT<gcEntity> entity;
        cHandleT<ePoint> point;
    };
    const tCase cases[] = {
        {"entity", [&] { m_lookAt->SetTargetEntityNode(cHandleT<gcEntity>(target), cName("Head")); },
         gcLookAtController::kEntityNode, kHeadNode, cHandleT<gcEntity>(target), {}},
        {"point", [&] { m_lookAt->SetTargetPoint(cHandleT<ePoint>(point)); }, gcLookAtController::kPoint, -1, {},
         cHandleT<ePoint>(point)},
        {"own node", [&] { m_lookAt->SetAlignToNode(cName("Head")); }, gcLookAtController::kOwnNode, kHeadNode, {}, {}},
        {"angles", [&] { m_lookAt->SetHeadingPitch(-45.25f, 12.5f, true); }, gcLookAtController::kFixedAngles, -1, {},
         {}},
    };
    // The row with the angles has to stay last, since the checks after the loop read the heading
    // and pitch it leaves in copy.
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The null point also differs from what the point row sends: the mode is the same there,
        // but the handle is not.
        copy->SetTargetPoint(cHandleT<ePoint>()); // something else than what comes
        c.aim();
        Replicate(*m_lookAt, *copy);
        EXPECT_EQ(copy->GetMode(), c.mode);
        EXPECT_EQ(copy->GetEntityTarget(), c.entity);
        EXPECT_EQ(copy->GetPointTarget(), c.point);
        // A node means something just for the entity and own-node modes, so the -1 in the other
        // two rows is a filler that is not compared.
        if (c.mode != gcLookAtController::kFixedAngles && c.mode != gcLookAtController::kPoint) {
            EXPECT_EQ(copy->GetNode(), c.node);
        }
    }
    // Both angles are exact in binary floating point, so plain equality shows that the stream did
    // not round them.
    EXPECT_EQ(copy->GetHeading(), -45.25f) << "a save game's angles are snapped to";
    EXPECT_EQ(copy->GetPitch(), 12.5f);
    EXPECT_TRUE(copy->IsActive());
}

} // namespace
