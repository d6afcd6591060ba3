#include "../EntityTestSupport.h"

#include "../../script/StateMachineTestSupport.h"

#include "support/DataFileTestSupport.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/script/data/gcFloatSet.h"

#include "eRuntime/world/eWorld.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

namespace {

using tMachine = gcEntityControllerTemplate::gcControllerStateMachine;
constexpr tMachine kLow = gcEntityControllerTemplate::kLowLevel;
constexpr tMachine kHigh = gcEntityControllerTemplate::kHighLevel;

template <class V>
void SetProperty(cBase& object, const char* name, const V& value, int index = 0)
{
    const cPropertyDesc* const property = object.GetProperties()->FindProperty(name);
    ASSERT_NE(property, nullptr) << name;
    EXPECT_TRUE(property->SetValue(object, value, index)) << name;
}

class gcEntityControllerTest : public StateMachineTest {
protected:
    gcEntityControllerTest() : m_crate(m_scope.MakeTemplate("Crate", 2)) {}

    gcEntityControllerTemplate& ControllerTemplate(int index) { return *m_crate->GetControllers()[index]; }
    gcEntity* MakeEntity() { return m_scope.MakeEntity(m_crate, "crate01"); }

    eWorld m_world;
    tEntityScope m_scope;
    gcEntityTemplate* m_crate;
};

TEST(gcEntityControllerTemplate, TheStateMachinesTableNamesBothMachines)
{
    const cEnum* const table = cGetEnum(gcEntityControllerTemplate::kLowLevel);
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->GetName(), "State Machines");
    EXPECT_STREQ(table->GetEntryName(0), "Low Level");
    EXPECT_STREQ(table->GetEntryName(1), "High Level");
}

// ---- Reset ----

TEST_F(gcEntityControllerTest, OnlyTheInitialControllerStartsInTheEntitysInitialStates)
{
    gcStateMachine* const machine = Machine("Crate Low");
    State(machine, "Idle");
    gcState* const alert = State(machine, "Alert");
    for (int i = 0; i < 2; ++i) {
        ControllerTemplate(i).SetStateMachine(kLow, machine);
    }
    m_crate->SetDefaultController(1);
    gcEntity* const entity = MakeEntity();
    tEntityTestAccess::SetInitialState(*entity, kLow, Ref(alert));
    entity->SetTemplate(cHandleT<gcEntityTemplate>(m_crate));

    for (int i = 0; i < 2; ++i) {
        gcStateInfo& info = entity->GetController(i)->GetStateInfo(kLow);
        EXPECT_EQ(info.GetStateMachine(), machine);
        info.Send(gcStateMessages::kStateMachineEnter, m_params, m_data);
    }
    EXPECT_EQ(entity->GetController(0)->GetStateInfo(kLow).GetCurState(), gcStateRef());
    EXPECT_EQ(entity->GetController(1)->GetStateInfo(kLow).GetCurState(), Ref(alert));
    EXPECT_EQ(entity->GetController(1)->GetStateInfo(kHigh).GetStateMachine(), nullptr);
}

TEST_F(gcEntityControllerTest, ResetTakesTheModelsRotationAndTheTemplatesDampening)
{
    SetProperty(ControllerTemplate(0), "HPR Rot Dampening", mVec3 {0.25f, 0.5f, 0.75f});
    gcEntity* const entity = MakeEntity();
    mOCS frame = mOCS::Identity();
    frame.basis.SetHPR(90.0f, 0.0f, 0.0f);
    entity->GetModel().SetLocalToWorld(frame);
    entity->SetTemplate(cHandleT<gcEntityTemplate>(m_crate));
    const gcEntityControllerCommonState& common = *entity->GetCommonControllerState();
    EXPECT_NEAR(common.m_desiredRot.x, 90.0f, 1e-3f);
    // The controllers reset in order: the last one's dampening stands.
    EXPECT_EQ(common.m_rotDampening.x, 0.85f);
    SetProperty(ControllerTemplate(1), "HPR Rot Dampening", mVec3 {0.25f, 0.5f, 0.75f});
    entity->SetTemplate(cHandleT<gcEntityTemplate>(m_crate));
    EXPECT_EQ(common.m_rotDampening.z, 0.75f);
}

// ---- Update ----

TEST_F(gcEntityControllerTest, TheMovementScaleEasesTowardTheDesiredScaleOncePerUpdate)
{
    struct tCase {
        float dampening, desired, start, expected;
    };
    const tCase cases[] = {
        {0.0f, 0.5f, 0.0f, 0.5f}, // snaps at once
        {1.0f, 0.5f, 0.0f, 0.0f}, // never moves
        {0.5f, 1.0f, 0.0f, 0.5f},
        {0.5f, 1.0f, 0.9985f, 1.0f}, // within 0.001: the desired scale exactly
    };
    gcEntity* const entity = MakeEntity();
    gcEntityController* const controller = entity->GetController(0);
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.start);
        SetProperty(ControllerTemplate(0), "MovementScale Dampening", c.dampening);
        entity->GetCommonControllerState()->m_fDesiredMoveScale = c.desired;
        controller->SetMovementScale(c.start);
        controller->Update(cTimeValue(10));
        EXPECT_FLOAT_EQ(controller->GetMovementScale(), c.expected);
    }
}

TEST_F(gcEntityControllerTest, UpdateRunsTheHighLevelThenTheLowLevelMachineOnTheControllingMachineOnly)
{
    gcStateMachine* const low = Machine("Crate Low");
    gcStateMachine* const high = Machine("Crate High");
    On(State(low, "Idle"), Sys(gcStateMessages::kStateUpdate), "low");
    On(State(high, "Think"), Sys(gcStateMessages::kStateUpdate), "high");
    low->SetInitialState(0);
    high->SetInitialState(0);
    ControllerTemplate(0).SetStateMachine(kLow, low);
    ControllerTemplate(0).SetStateMachine(kHigh, high);
    SetProperty(ControllerTemplate(0), "MovementScale Dampening", 0.0f);
    gcEntity* const entity = MakeEntity();
    entity->AddToWorld(&m_world);
    gcEntityController* const controller = entity->GetController(0);
    for (const tMachine machine : {kLow, kHigh}) {
        controller->GetStateInfo(machine).Send(gcStateMessages::kStateMachineEnter, m_params, m_data);
    }
    TakeLog();

    controller->Update(cTimeValue(10));
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"high", "low"}));

    // Another machine controls the entity: the machines wait, the movement scale still eases.
    const uint32_t state = g_NetState;
    g_NetState = kNetState_Networked | kNetState_Client;
    gcNetGame::SetLocalClientId(4);
    controller->SetMovementScale(0.0f);
    controller->Update(cTimeValue(10));
    g_NetState = state;
    gcNetGame::SetLocalClientId(0);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(controller->GetMovementScale(), 1.0f);
}

// ---- The hooks ----

TEST_F(gcEntityControllerTest, DeactivationAndSnappingMakeTheNavMeshPositionStale)
{
    gcEntity* const entity = MakeEntity();
    entity->AddToWorld(&m_world);
    gcEntityController* const controller = entity->GetPrimaryController();
    ASSERT_NE(controller, nullptr);
    gcEntityControllerCommonState& common = *entity->GetCommonControllerState();

    common.m_nFlags |= gcEntityControllerCommonState::kNavMeshPosCurrent;
    controller->OnDeactivated();
    EXPECT_EQ(common.m_nFlags & gcEntityControllerCommonState::kNavMeshPosCurrent, 0u);

    common.m_nFlags |= gcEntityControllerCommonState::kNavMeshPosCurrent | gcEntityControllerCommonState::kFollowingPath;
    mOCS frame = mOCS::Identity();
    frame.origin = mVec3 {1.0f, 2.0f, 3.0f};
    frame.basis.SetHPR(45.0f, 0.0f, 0.0f);
    entity->GetModel().SetLocalToWorld(frame);
    controller->OnSnappedTo(frame, true);
    EXPECT_EQ(common.m_nFlags & gcEntityControllerCommonState::kNavMeshPosCurrent, 0u);
    EXPECT_NE(common.m_nFlags & gcEntityControllerCommonState::kFollowingPath, 0u);
    EXPECT_EQ(common.m_netPosition.y, 2.0f);
    EXPECT_NEAR(common.m_desiredRot.x, 45.0f, 1e-3f);
}

TEST_F(gcEntityControllerTest, TheCurrentControllerIsTheEntitysPrimaryOne)
{
    gcEntity* const entity = MakeEntity();
    EXPECT_FALSE(entity->GetController(0)->IsCurrentController());
    entity->AddToWorld(&m_world);
    EXPECT_TRUE(entity->GetController(0)->IsCurrentController());
    EXPECT_FALSE(entity->GetController(1)->IsCurrentController());
    entity->SetPrimaryController(1, true);
    EXPECT_TRUE(entity->GetController(1)->IsCurrentController());
}

TEST_F(gcEntityControllerTest, SendGoesToTheStateInfoOfTheMachine)
{
    gcStateMachine* const high = Machine("Crate High");
    tStep* const step = On(State(high, "Think"), m_attack, "attack");
    step->result = 3.0f;
    high->SetInitialState(0);
    ControllerTemplate(0).SetStateMachine(kHigh, high);
    gcEntity* const entity = MakeEntity();
    gcEntityController* const controller = entity->GetController(0);
    controller->GetStateInfo(kHigh).Send(gcStateMessages::kStateMachineEnter, m_params, m_data);
    EXPECT_EQ(controller->Send(kLow, m_attack, m_params, m_data), 0.0f);
    EXPECT_EQ(controller->Send(kHigh, m_attack, m_params, m_data), 3.0f);
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"attack"});
}

// ---- The template's name and stored block ----

TEST_F(gcEntityControllerTest, TheTemplateIsNamedAfterItsHighLevelMachineFirst)
{
    gcEntityControllerTemplate& controllerTemplate = ControllerTemplate(0);
    char name[cName::kTextSize] = "";
    controllerTemplate.GetName(name);
    EXPECT_STREQ(name, "<none>");
    controllerTemplate.SetStateMachine(kLow, Machine("Crate Low"));
    controllerTemplate.GetName(name);
    EXPECT_STREQ(name, "Crate Low");
    controllerTemplate.SetStateMachine(kHigh, Machine("Crate High"));
    controllerTemplate.GetName(name);
    EXPECT_STREQ(name, "Crate High");
}

TEST_F(gcEntityControllerTest, TheTemplateBlockReadsBackWhatWasWritten)
{
    gcEntityControllerTemplate& written = ControllerTemplate(0);
    written.SetStateMachine(kLow, Machine("Crate Low"));
    written.SetStateMachine(kHigh, Machine("Crate High"));
    SetProperty(written, "HPR Rot Dampening", mVec3 {0.1f, 0.2f, 0.3f});
    SetProperty(written, "HP Move Dampening", mVec2 {0.4f, 0.5f});
    SetProperty(written, "MovementScale Dampening", 0.6f);
    gcEntityControllerTemplate& read = ControllerTemplate(1);
    EXPECT_TRUE(WriteThenReadInOuterBlock(
        m_folder.Path("controller.dat"), [&](cFile& file) { written.Write(file); },
        [&](cFile& file) { return read.Read(file, m_scope.Pool()); }));
    EXPECT_EQ(read.GetStateMachine(kLow), written.GetStateMachine(kLow));
    EXPECT_EQ(read.GetStateMachine(kHigh), written.GetStateMachine(kHigh));
    EXPECT_EQ(read.GetRotDampening().z, 0.3f);
    EXPECT_EQ(read.GetMoveDampening().y, 0.5f);
    EXPECT_EQ(read.GetMovementScaleDampening(), 0.6f);
}

TEST_F(gcEntityControllerTest, TheTemplateRefusesAnotherVersionAndSetsOfNoClassItTakes)
{
    struct tCase {
        const char* what;
        unsigned int version;
        unsigned int animationSets;
    };
    const tCase cases[] = {{"old version", 5, 0}, {"new version", 7, 0}, {"an animation set", 6, 1}};
    gcFloatSet* const stranger = gcFloatSet::New(m_scope.Pool(), nullptr);
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LogCapture log;
        gcEntityControllerTemplate& read = ControllerTemplate(1);
        EXPECT_FALSE(WriteThenReadInOuterBlock(
            m_folder.Path("controller.dat"),
            [&](cFile& file) {
                cWriteBlock block(file, c.version);
                block.Write(c.animationSets);
                if (c.animationSets != 0) {
                    block.WriteBase(stranger);
                }
                cHandle().Write(block);
                cHandle().Write(block);
                block.Write(0u);
                mVec3 {0.0f, 0.0f, 0.0f}.Write(block);
                mVec2 {0.0f, 0.0f}.Write(block);
                block.Write(0.0f);
            },
            [&](cFile& file) { return read.Read(file, m_scope.Pool()); }));
        EXPECT_EQ(read.GetRotDampening().x, 0.85f);
    }
    delete stranger;
}

} // namespace
