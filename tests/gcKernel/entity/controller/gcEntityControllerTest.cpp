/*
 * Checks entity controllers and their templates: reset, per-frame update, messages, snapping,
 * animation and attack lookup, memory pool resets and stored blocks. The crate fixture builds an
 * entity template whose controller templates a test alters first; an entity made from it, or given
 * the template again through SetTemplate, then resets its controllers from those values. State
 * machines write to a shared log that TakeLog empties, so a test drops the entries of its setup
 * before the step it measures. The walker fixture adds a spawned entity with a model, for the
 * hooks that touch the nav mesh, animation state or physics. Block tests write one template and
 * read the result into another, so a value that was never stored can't pass unnoticed.
 */
#include "ControllerTestSupport.h"

#include "../EntityTestSupport.h"

#include "../../script/StateMachineTestSupport.h"

#include "support/DataFileTestSupport.h"

#include "gcKernel/entity/controller/gcCreatureControllerTemplate.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfigSet.h"
#include "gcKernel/entity/controller/gcEntityAttack.h"
#include "gcKernel/entity/controller/gcEntityAttackHelper.h"
#include "gcKernel/entity/controller/gcEntityAttackSet.h"
#include "gcKernel/entity/controller/gcEntityAttackState.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"
#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/script/gcEnumeration.h"

#include "eRuntime/anim/eModelAnimationState.h"
#include "eRuntime/physics/controller/eKeyframedController.h"
#include "eRuntime/physics/controller/eKeyframedControllerTemplate.h"
#include "eRuntime/physics/controller/eRigidBodyController.h"
#include "eRuntime/world/eWorld.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

namespace {

using tMachine = gcEntityControllerTemplate::gcControllerStateMachine;
constexpr tMachine kLowMachine = gcEntityControllerTemplate::kLowLevel;
constexpr tMachine kHighMachine = gcEntityControllerTemplate::kHighLevel;

// The order of the fields matters: m_crate is made by m_scope in the constructor, so m_scope has
// to be declared before it. Destruction runs backwards, so m_scope goes before m_world, into which
// some tests put their entity.
class gcEntityControllerTest : public StateMachineTest {
protected:
    gcEntityControllerTest() : m_crate(m_scope.MakeTemplate("Crate", 2)) {}

    // The index is the controller's slot in the entity template, and entity->GetController uses
    // the same numbering: ControllerTemplate(1) configures GetController(1). A change made here
    // after MakeEntity reaches reset-time values only once SetTemplate runs again.
    gcEntityControllerTemplate& ControllerTemplate(int index) { return *m_crate->GetControllers()[index]; }
    gcEntity* MakeEntity() { return m_scope.MakeEntity(m_crate, "crate01"); }

    eWorld m_world;
    tEntityScope m_scope;
    gcEntityTemplate* m_crate;
};

TEST(gcEntityControllerTemplate, TheStateMachinesTableNamesBothMachines)
{
    // A null table stops the test at the ASSERT, because the checks after it call through the
    // pointer.
    const cEnum* const table = cGetEnum(gcEntityControllerTemplate::kLowLevel);
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->GetName(), "State Machines");
    EXPECT_STREQ(table->GetEntryName(0), "Low Level");
    EXPECT_STREQ(table->GetEntryName(1), "High Level");
}

// ---- Reset ----

TEST_F(gcEntityControllerTest, OnlyTheInitialControllerStartsInTheEntitysInitialStates)
{
    // The machine gets no initial state of its own, so a controller that isn't handed one by the
    // entity ends up in no state at all after the enter message. That is what tells the two
    // controllers apart.
    gcStateMachine* const machine = Machine("Crate Low");
    State(machine, "Idle");
    gcState* const alert = State(machine, "Alert");
    for (int i = 0; i < 2; ++i) {
        ControllerTemplate(i).SetStateMachine(kLowMachine, machine);
    }
    // Slot 1 is chosen rather than slot 0, so the test also fails if the first controller were
    // simply taken as the initial one.
    m_crate->SetDefaultController(1);
    gcEntity* const entity = MakeEntity();
    // The initial state belongs to the entity and is set after MakeEntity, so the SetTemplate call
    // below is needed to reset the controllers with it in place.
    tEntityTestAccess::SetInitialState(*entity, kLowMachine, Ref(alert));
    entity->SetTemplate(cHandleT<gcEntityTemplate>(m_crate));

    for (int i = 0; i < 2; ++i) {
        // Both controllers hold the same machine and get the same enter message. Controller 0
        // stays at an empty gcStateRef, while controller 1 enters Alert, the entity's state for
        // the low level machine.
        gcStateInfo& info = entity->GetController(i)->GetStateInfo(kLowMachine);
        EXPECT_EQ(info.GetStateMachine(), machine);
        info.Send(gcStateMessages::kStateMachineEnter, m_params, m_data);
    }
    EXPECT_EQ(entity->GetController(0)->GetStateInfo(kLowMachine).GetCurState(), gcStateRef());
    EXPECT_EQ(entity->GetController(1)->GetStateInfo(kLowMachine).GetCurState(), Ref(alert));
    EXPECT_EQ(entity->GetController(1)->GetStateInfo(kHighMachine).GetStateMachine(), nullptr);
}

TEST_F(gcEntityControllerTest, ResetTakesTheModelsRotationAndTheTemplatesDampening)
{
    // Only template 0 is changed; template 1 keeps its default of 0.85. Both controllers write to
    // the one common state of the entity.
    SetProperty(ControllerTemplate(0), "HPR Rot Dampening", mVec3 {0.25f, 0.5f, 0.75f});
    gcEntity* const entity = MakeEntity();
    mOCS frame = mOCS::Identity();
    frame.basis.SetHPR(90.0f, 0.0f, 0.0f);
    // The model is turned before SetTemplate, as the reset reads the rotation from it. The heading
    // of 90 comes back through a matrix, hence the tolerance in the check.
    entity->GetModel().SetLocalToWorld(frame);
    entity->SetTemplate(cHandleT<gcEntityTemplate>(m_crate));
    const gcEntityControllerCommonState& common = *entity->GetCommonControllerState();
    EXPECT_NEAR(common.m_desiredRot.x, 90.0f, 1e-3f);
    // The controllers reset in order: the last one's dampening stands.
    EXPECT_EQ(common.m_rotDampening.x, 0.85f);
    // With the last template changed too, the same reset now leaves its value: z is 0.75 instead
    // of the default.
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
    // The step keeps the dampening's share of the old scale and takes the rest from the desired
    // one. For 0.5, 1.0 and 0.0 that is 0.0 * 0.5 + 1.0 * 0.5 = 0.5. In the last row 0.9985
    // becomes 0.99925, which is 0.00075 short of 1.0, so the result is set to 1.0. The start was
    // 0.0015 away, so the limit applies to the eased value.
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
        // The desired scale lies in the state that the entity's controllers share, while the
        // current scale belongs to the one controller and is set anew for each row.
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
    // Each machine logs its own word on the update message, so the order of the words in the log
    // is the order in which the machines ran.
    On(State(low, "Idle"), Sys(gcStateMessages::kStateUpdate), "low");
    On(State(high, "Think"), Sys(gcStateMessages::kStateUpdate), "high");
    low->SetInitialState(0);
    high->SetInitialState(0);
    ControllerTemplate(0).SetStateMachine(kLowMachine, low);
    ControllerTemplate(0).SetStateMachine(kHighMachine, high);
    // Dampening 0 makes the scale jump to the desired value in one update, which lets the last
    // check see the easing step with an exact number.
    SetProperty(ControllerTemplate(0), "MovementScale Dampening", 0.0f);
    gcEntity* const entity = MakeEntity();
    entity->AddToWorld(&m_world);
    gcEntityController* const controller = entity->GetController(0);
    // A machine has to be entered before it has a current state that can answer the update
    // message. The low level one is entered first here, the reverse of the expected update order,
    // so entering can't produce that order by itself.
    for (const tMachine machine : {kLowMachine, kHighMachine}) {
        controller->GetStateInfo(machine).Send(gcStateMessages::kStateMachineEnter, m_params, m_data);
    }
    // Empties the log, so the next check sees only what Update caused.
    TakeLog();

    controller->Update(cTimeValue(10));
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"high", "low"}));

    // Another machine controls the entity: the machines wait, the movement scale still eases.
    const uint32_t state = g_NetState;
    g_NetState = kNetState_Networked | kNetState_Client;
    gcNetGame::SetLocalClientId(4);
    // Start at 0.0 so that a skipped easing step would show. The desired scale is untouched at
    // 1.0, and with dampening 0 a single update gets there although neither machine ran.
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

    // The flag is set by hand, so the check proves that the hook clears it and not that it was
    // never set.
    common.m_nFlags |= gcEntityControllerCommonState::kNavMeshPosCurrent;
    controller->OnDeactivated();
    EXPECT_EQ(common.m_nFlags & gcEntityControllerCommonState::kNavMeshPosCurrent, 0u);

    // A second flag is set beside the stale one: snapping must clear kNavMeshPosCurrent alone and
    // leave kFollowingPath, so the hook can't just zero the flags.
    common.m_nFlags |= gcEntityControllerCommonState::kNavMeshPosCurrent | gcEntityControllerCommonState::kFollowingPath;
    mOCS frame = mOCS::Identity();
    frame.origin = mVec3 {1.0f, 2.0f, 3.0f};
    frame.basis.SetHPR(45.0f, 0.0f, 0.0f);
    // The model and the hook get the same frame, so the checks hold whichever of the two the
    // position and rotation are taken from. Keep them equal when changing this test.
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
    // An entity outside a world has no current controller, not even slot 0. Adding it to the world
    // makes slot 0 the primary one, and SetPrimaryController then moves that role to slot 1.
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
    // The step's result is what Send hands back, so 3.0 shows that the message reached this step.
    step->result = 3.0f;
    high->SetInitialState(0);
    ControllerTemplate(0).SetStateMachine(kHighMachine, high);
    gcEntity* const entity = MakeEntity();
    gcEntityController* const controller = entity->GetController(0);
    controller->GetStateInfo(kHighMachine).Send(gcStateMessages::kStateMachineEnter, m_params, m_data);
    // The low level has no machine, and sending to it gives 0.0 without running anything. The log
    // below holds a single entry, so the message didn't spill over to the high level machine.
    EXPECT_EQ(controller->Send(kLowMachine, m_attack, m_params, m_data), 0.0f);
    EXPECT_EQ(controller->Send(kHighMachine, m_attack, m_params, m_data), 3.0f);
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"attack"});
}

// ---- The template's sets ----

class gcEntityControllerSetsTest : public gcEntityControllerTest {
protected:
    // Entries are named after the enumeration plus their index, such as Moves0 to Moves2 for three
    // entries. The enumeration and its entries come from different helpers, MakeLive and the test
    // pool.
    gcEnumeration* MakeEnumeration(const char* name, int entries)
    {
        gcEnumeration* const enumeration = MakeLive<gcEnumeration>(name);
        for (int i = 0; i < entries; ++i) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, enumeration);
            entry->SetName((std::string(name) + std::to_string(i)).c_str());
            // AddNew reports the new entry's reference through this argument. Tests fetch
            // references by index later with Get, so it is dropped here.
            gcEnumEntryRef ref;
            enumeration->AddNew(entry, &ref);
        }
        return enumeration;
    }
    // A set of enumeration's size in the template's "Animation Sets", configs in no slot.
    gcEntityAnimationConfigSet* AddSet(gcEntityControllerTemplate& controllerTemplate, gcEnumeration* enumeration)
    {
        gcEntityAnimationConfigSet* const set = gcEntityAnimationConfigSet::New(m_scope.Pool(), &controllerTemplate);
        set->SetEnumeration(cHandleT<gcEnumeration>(enumeration));
        // The size is taken once, at this moment. The set doesn't grow with the enumeration, so an
        // entry added later has an index past the last slot.
        set->SetSize(enumeration->GetSize());
        controllerTemplate.GetAnimationSets().Add(set);
        return set;
    }
    // An attack set of enumeration's size in the template's "Attack Sets".
    gcEntityAttackSet* AddAttackSet(gcEntityControllerTemplate& controllerTemplate, gcEnumeration* enumeration)
    {
        gcEntityAttackSet* const set = gcEntityAttackSet::New(m_scope.Pool(), &controllerTemplate);
        set->SetEnumeration(cHandleT<gcEnumeration>(enumeration));
        set->SetSize(enumeration->GetSize());
        controllerTemplate.GetAttackSets().Add(set);
        return set;
    }
    // The slot equals the index of an entry in the set's enumeration: a config put in slot 2 is
    // the one GetAnimation finds for the entry Get(2).
    gcEntityAnimationConfig* AddConfig(gcEntityAnimationConfigSet& set, int slot)
    {
        gcEntityAnimationConfig* const config = gcEntityAnimationConfig::New(m_scope.Pool(), &set);
        set.SetObject(slot, config);
        return config;
    }

    // These initializers run after the base fixture is built, which the pool and the live object
    // helpers they use depend on.
    gcEnumeration* m_moves = MakeEnumeration("Moves", 3);
    gcEnumeration* m_gestures = MakeEnumeration("Gestures", 2);
};

TEST_F(gcEntityControllerSetsTest, AnAnimationIsFoundByItsEnumerationEntryInTheFirstSetOfThatEnumeration)
{
    gcEntityControllerTemplate& controllerTemplate = ControllerTemplate(0);
    const gcEnumEntryRef run = m_moves->Get(2);
    EXPECT_EQ(controllerTemplate.FindAnimationSet(cHandleT<gcEnumeration>(m_moves)), -1) << "no sets";
    EXPECT_EQ(controllerTemplate.GetAnimation(run), nullptr);

    // The gestures set comes first, so the moves set is expected at index 1 and a search that
    // always returned the first set would fail.
    AddSet(controllerTemplate, m_gestures);
    gcEntityAnimationConfigSet* const moves = AddSet(controllerTemplate, m_moves);
    gcEntityAnimationConfigSet* const later = AddSet(controllerTemplate, m_moves);
    const gcEntityAnimationConfig* const running = AddConfig(*moves, 2);
    // Fills slot 1 in the second moves set only. Looking up entry 1 must still give null, because
    // the search stops at the first set of the enumeration and doesn't go on to a later one when
    // the slot is empty.
    AddConfig(*later, 1);
    EXPECT_EQ(controllerTemplate.FindAnimationSet(cHandleT<gcEnumeration>(m_moves)), 1);
    EXPECT_EQ(controllerTemplate.FindAnimationSet(cHandleT<gcEnumeration>(MakeEnumeration("Other", 1))), -1);

    struct tCase {
        const char* what;
        gcEnumEntryRef name;
        const gcEntityAnimationConfig* expected;
    };
    // The third row pairs the real enumeration handle with an entry id that isn't in it, so the
    // set is found but the entry isn't. The last row fails one step earlier, as no set uses that
    // enumeration.
    const tCase cases[] = {
        {"a filled slot", run, running},
        {"an empty slot of the first set", m_moves->Get(1), nullptr},
        {"an id the enumeration does not hold", gcEnumEntryRef(run.handle, cSubHandleT<gcEnumerationEntry>(0x7FFFu)),
            nullptr},
        {"an enumeration without a set", MakeEnumeration("Idle", 1)->Get(0), nullptr},
    };
    for (const tCase& c : cases) {
        EXPECT_EQ(controllerTemplate.GetAnimation(c.name), c.expected) << c.what;
    }
    // An entry added after the set was sized names no slot.
    gcEnumEntryRef added;
    // The new entry gets index 3, while the sets were sized for three entries and end at slot 2.
    // The lookup has to check the index against the set's size, not against the enumeration's.
    m_moves->AddNew(gcEnumerationEntry::New(&m_pool, m_moves), &added);
    EXPECT_EQ(controllerTemplate.GetAnimation(added), nullptr);
}

TEST_F(gcEntityControllerSetsTest, AnAttackIsFoundLikeAnAnimation)
{
    gcEntityAttackSet* const moves = AddAttackSet(ControllerTemplate(0), m_moves);
    // The attack sits in slot 1 of a moves set only. That gives one hit and two kinds of miss:
    // entry 0 has an empty slot, and the gestures enumeration has no attack set.
    gcEntityAttack* const punch = gcEntityAttack::New(m_scope.Pool(), moves);
    moves->SetObject(1, punch);
    EXPECT_EQ(ControllerTemplate(0).FindAttackSet(cHandleT<gcEnumeration>(m_moves)), 0);
    EXPECT_EQ(ControllerTemplate(0).GetAttack(m_moves->Get(1)), punch);
    EXPECT_EQ(ControllerTemplate(0).GetAttack(m_moves->Get(0)), nullptr);
    EXPECT_EQ(ControllerTemplate(0).GetAttack(m_gestures->Get(1)), nullptr);
}

TEST_F(gcEntityControllerSetsTest, TheAttackRecordComesAndGoesWithTheTemplatesAttackSets)
{
    // Only template 0 gets an attack set, and it gets it before the entity is made. The set's
    // slots are empty: having a set is enough for the controller to get a record.
    AddAttackSet(ControllerTemplate(0), m_moves);
    gcEntity* const entity = MakeEntity();
    EXPECT_NE(entity->GetController(0)->GetAttackState(), nullptr);
    EXPECT_EQ(entity->GetController(1)->GetAttackState(), nullptr);
    gcEntityAttackState* const record = entity->GetController(0)->GetAttackState();
    // The pointer must be the same after the reset, so code that holds the record across a reset
    // with attack sets still in the template keeps a live pointer.
    entity->SetTemplate(cHandleT<gcEntityTemplate>(m_crate));
    EXPECT_EQ(entity->GetController(0)->GetAttackState(), record) << "a reset keeps the record";

    // Emptying the list doesn't touch the controller by itself in this test; the record is checked
    // after the next SetTemplate, which finds no sets and drops it.
    ControllerTemplate(0).GetAttackSets().RemoveAll();
    entity->SetTemplate(cHandleT<gcEntityTemplate>(m_crate));
    EXPECT_EQ(entity->GetController(0)->GetAttackState(), nullptr);
}

TEST_F(gcEntityControllerSetsTest, ACopyTakesEveryFieldButTheAttackRecord)
{
    // Both templates need an attack set, so that the target of the copy owns a record before the
    // assignment. Without one, the check on the kept record would have nothing to compare.
    for (int i = 0; i < 2; ++i) {
        AddAttackSet(ControllerTemplate(i), m_moves);
    }
    gcEntity* const entity = MakeEntity();
    gcEntityController& source = *entity->GetController(0);
    gcEntityController& copy = *entity->GetController(1);
    source.SetMovementScale(0.25f);
    gcEntityAttackState* const own = copy.GetAttackState();
    ASSERT_NE(own, nullptr);
    copy = source;
    EXPECT_EQ(copy.GetMovementScale(), 0.25f);
    // The template pointer is copied too, so controller 1 now refers to the template of slot 0.
    EXPECT_EQ(copy.GetTemplate(), source.GetTemplate());
    EXPECT_EQ(copy.GetAttackState(), own) << "sharing the record would free it twice";
}

TEST_F(gcEntityControllerSetsTest, AttacksOfAPoolThatGoesAreForgottenWithAWarning)
{
    AddAttackSet(ControllerTemplate(0), m_moves);
    gcEntity* const entity = MakeEntity();
    gcEntityController& controller = *entity->GetController(0);
    gcEntityAttackState& record = *controller.GetAttackState();
    // A pool of its own stands for content that can go away while the entity lives on. It is a
    // local, so objects made in it must be deleted before the test returns.
    cDynamicMemPool customs("Custom Attacks", 64 * 1024, 0);
    gcEntityAttack* const kick = gcEntityAttack::New(&customs, nullptr);
    const gcEntityAttack* const kept = gcEntityAttack::New(m_scope.Pool(), nullptr);
    // The current attack comes from the other pool and only the chain entry from the one that
    // goes. One affected pointer is enough to clear both, along with the closed chains, while the
    // helper positions stay.
    record.m_pAttack = kept;
    record.m_pChain[1] = kick;
    record.m_nClosedChains = 1;
    record.m_helperPositions[0] = mVec3(1.0f, 2.0f, 3.0f);

    // Capturing starts just before the hook, so the exact comparison of messages sees nothing from
    // the setup.
    const LogCapture log;
    controller.OnMemPoolReset(&customs, 0);
    EXPECT_EQ(log.Messages(),
        std::vector<std::string> {"MemPool [Custom Attacks] containing Custom Attack for entity [crate01] is being deleted."});
    EXPECT_EQ(record.m_pAttack, nullptr) << "the whole attack part goes";
    EXPECT_EQ(record.m_pChain[1], nullptr);
    EXPECT_EQ(record.m_nClosedChains, 0u);
    EXPECT_EQ(record.m_helperPositions[0], mVec3(1.0f, 2.0f, 3.0f));
    // Forgetting an attack doesn't free it: the record only points to attacks, and the test that
    // made them without a parent deletes them.
    delete kick;
    delete kept;
}

TEST_F(gcEntityControllerSetsTest, TheTemplateBlockCarriesItsSets)
{
    gcEntityAnimationConfigSet* const moves = AddSet(ControllerTemplate(0), m_moves);
    // The flag is set to a value that can be checked after reading, which shows that the config's
    // content is stored and not just the fact that the slot is filled.
    AddConfig(*moves, 1)->SetFlag(gcEntityAnimationConfig::kForceMeshrootMovement, true);
    gcEntityAttackSet* const attacks = AddAttackSet(ControllerTemplate(0), m_gestures);
    attacks->SetObject(0, gcEntityAttack::New(m_scope.Pool(), attacks));
    // The read goes into the other slot's template, which has no sets yet, so what is found there
    // can only come from the block.
    gcEntityControllerTemplate& read = ControllerTemplate(1);
    EXPECT_TRUE(WriteThenReadInOuterBlock(
        m_folder.Path("controller.dat"), [&](cFile& file) { ControllerTemplate(0).Write(file); },
        [&](cFile& file) { return read.Read(file, m_scope.Pool()); }));
    ASSERT_EQ(read.GetAnimationSets().GetSize(), 1);
    EXPECT_NE(read.GetAttack(m_gestures->Get(0)), nullptr);
    const gcEntityAnimationConfig* const config = read.GetAnimation(m_moves->Get(1));
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->GetFlag(gcEntityAnimationConfig::kForceMeshrootMovement));
}

// ---- The template's name and stored block ----

TEST_F(gcEntityControllerTest, TheTemplateIsNamedAfterItsHighLevelMachineFirst)
{
    gcEntityControllerTemplate& controllerTemplate = ControllerTemplate(0);
    char name[cName::kTextSize] = "";
    controllerTemplate.GetName(name);
    EXPECT_STREQ(name, "<none>");
    controllerTemplate.SetStateMachine(kLowMachine, Machine("Crate Low"));
    controllerTemplate.GetName(name);
    EXPECT_STREQ(name, "Crate Low");
    controllerTemplate.SetStateMachine(kHighMachine, Machine("Crate High"));
    controllerTemplate.GetName(name);
    EXPECT_STREQ(name, "Crate High");
}

TEST_F(gcEntityControllerTest, TheTemplateReportsBothStateMachines)
{
    gcStateMachine* const low = Machine("Crate Low");
    gcStateMachine* const high = Machine("Crate High");
    ControllerTemplate(0).SetStateMachine(kLowMachine, low);
    ControllerTemplate(0).SetStateMachine(kHighMachine, high);
    std::vector<cBase*> reported;
    // The callback has no captures, so the list travels through the context pointer. The order is
    // checked as well: the template reports itself first, then the low level machine, then the
    // high level one.
    ControllerTemplate(0).VisitReferences(
        0x200u, nullptr, [](cBase*, cBase* object, void* context) {
            static_cast<std::vector<cBase*>*>(context)->push_back(object);
        },
        &reported, 0);
    EXPECT_EQ(reported, (std::vector<cBase*> {&ControllerTemplate(0), low, high}));
}

TEST_F(gcEntityControllerTest, TheTemplateBlockReadsBackWhatWasWritten)
{
    gcEntityControllerTemplate& written = ControllerTemplate(0);
    written.SetStateMachine(kLowMachine, Machine("Crate Low"));
    written.SetStateMachine(kHighMachine, Machine("Crate High"));
    // Each vector has different components, so swapped or shifted values would show in the checks
    // of the last component. The numbers must come back bit for bit, since they are compared
    // without a tolerance.
    SetProperty(written, "HPR Rot Dampening", mVec3 {0.1f, 0.2f, 0.3f});
    SetProperty(written, "HP Move Dampening", mVec2 {0.4f, 0.5f});
    SetProperty(written, "MovementScale Dampening", 0.6f);
    gcEntityControllerTemplate& read = ControllerTemplate(1);
    EXPECT_TRUE(WriteThenReadInOuterBlock(
        m_folder.Path("controller.dat"), [&](cFile& file) { written.Write(file); },
        [&](cFile& file) { return read.Read(file, m_scope.Pool()); }));
    EXPECT_EQ(read.GetStateMachine(kLowMachine), written.GetStateMachine(kLowMachine));
    EXPECT_EQ(read.GetStateMachine(kHighMachine), written.GetStateMachine(kHighMachine));
    EXPECT_EQ(read.GetRotDampening().z, 0.3f);
    EXPECT_EQ(read.GetMoveDampening().y, 0.5f);
    EXPECT_EQ(read.GetMovementScaleDampening(), 0.6f);
}

TEST_F(gcEntityControllerTest, TheTemplateRefusesAnotherVersionAndSetsOfAnotherClass)
{
    struct tCase {
        const char* what;
        unsigned int version;
        unsigned int animationSets;
    };
    // Version 6 is the one that is read. Versions 5 and 7 have no sets, so the version is the only
    // reason to refuse them; the last row has the right version and fails on the class of its set.
    const tCase cases[] = {{"old version", 5, 0}, {"new version", 7, 0}, {"an animation set", 6, 1}};
    // A gcFloatSet is a set as well, but not one of animation configs. It has no parent, so the
    // test deletes it after the last row.
    gcFloatSet* const stranger = gcFloatSet::New(m_scope.Pool(), nullptr);
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LogCapture log;
        gcEntityControllerTemplate& read = ControllerTemplate(1);
        EXPECT_FALSE(WriteThenReadInOuterBlock(
            m_folder.Path("controller.dat"),
            [&](cFile& file) {
                // The block is built by hand, because the template's own Write can produce neither
                // another version nor a set of the wrong class. The order of these writes has to
                // follow the stored layout if that changes.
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
        // The block stores zeros for the dampenings, so 0.85 shows that a refused read left the
        // template's default in place.
        EXPECT_EQ(read.GetRotDampening().x, 0.85f);
    }
    delete stranger;
}

// ---- Selection, snapping and the physics controller, on an entity with a model ----

class gcEntityControllerHookTest : public tControllerTest {
protected:
    // The machine is put into the walker template before an entity is spawned from it. Its one
    // state logs the nav mesh failure message, which makes that message visible to the snap test.
    gcEntityControllerHookTest()
    {
        gcState* const think = State(m_high, "Think");
        On(think, Sys(gcStateMessages::kNavMeshFailed), "NavMeshFailed");
        m_high->SetInitialState(0);
        m_walker->GetControllers()[0]->SetStateMachine(kHighMachine, m_high);
    }
    // Spawns the entity and sets m_controller, so a test has to call this before it uses that
    // pointer. Template changes belong before the call. The enter message is sent by hand so that
    // Think can answer messages, and the log is emptied afterwards.
    gcEntity* SpawnWalker(const mOCS& frame = mOCS::Identity())
    {
        gcEntity* const entity = Spawn(m_walker, "walker01", frame);
        m_controller = entity->GetPrimaryController();
        m_controller->GetStateInfo(kHighMachine).Send(gcStateMessages::kStateMachineEnter, m_params, m_data);
        TakeLog();
        return entity;
    }

    gcStateMachine* m_high = Machine("Walker High");
    gcEntityTemplate* m_walker = MakeWalkerTemplate("Walker");
    gcEntityController* m_controller = nullptr;
};

TEST_F(gcEntityControllerHookTest, SelectionPlaysTheCurrentAnimationAgainFromItsStart)
{
    gcEntity* const entity = SpawnWalker();
    gcEntityAnimationConfig wave(nullptr);
    wave.SetAnimation(cHandleT<eAnimation>(MakeRootMotion(mVec3(0.0f, 0.0f, 0.0f), 0.0f, 600)));
    m_controller->PlayAnimation(&wave, 300, false);
    // PlayAnimation only makes the config the next one. This call turns it into the current one,
    // which OnSelected needs to have something to play again.
    tControllerAccess::HandleNextAnimation(*m_controller, 10);
    ASSERT_EQ(m_controller->GetCurrentAnimation(), &wave);
    eDynamicModel& model = entity->GetModel();
    // Removing the model's animation state leaves the controller's current config as it was, so a
    // state seen after OnSelected must have been made by it.
    model.ResetAnimationState();
    ASSERT_EQ(model.GetAnimationState(), nullptr);

    m_controller->OnSelected();
    const eModelAnimationState* const state = model.GetAnimationState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetAnimation(), wave.GetAnimation());
    EXPECT_EQ(int(state->GetTime()), 0);
}

TEST_F(gcEntityControllerHookTest, ASnapOffTheNavMeshUnbindsTheEntity)
{
    MakeNavMesh(MakeSquareNavMesh(4.0f));
    gcEntity* const entity = SpawnWalker(FrameAt(mVec3(1.0f, 2.0f, 0.5f)));
    gcEntityControllerCommonState& common = Common(*entity);
    // The bound flag is set by hand before the first snap. That snap ends on the mesh, so the flag
    // must survive and no failure message may be logged.
    common.m_nFlags |= gcEntityControllerCommonState::kBoundToNavMesh;
    entity->SnapTo(FrameAt(mVec3(3.0f, 1.0f, 0.5f)), true);
    EXPECT_TRUE(HasFlag(*entity, gcEntityControllerCommonState::kBoundToNavMesh));
    EXPECT_TRUE(TakeLog().empty());

    // The point 9, 9 is off the mesh. The entity still goes there: position and rotation are taken
    // over, while the binding and the nav mesh position are lost and the machine is told once.
    entity->SnapTo(FrameAt(mVec3(9.0f, 9.0f, 0.5f), 45.0f), true);
    EXPECT_FALSE(HasFlag(*entity, gcEntityControllerCommonState::kBoundToNavMesh));
    EXPECT_FALSE(common.m_navMeshPos.IsValid());
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"NavMeshFailed"});
    EXPECT_EQ(common.m_netPosition.x, 9.0f);
    EXPECT_NEAR(common.m_desiredRot.x, 45.0f, 1e-3f);
}

TEST_F(gcEntityControllerHookTest, ASnapStoresTheCurrentAttacksHelperPositionsAgain)
{
    gcEntityControllerTemplate& controllerTemplate = *m_walker->GetControllers()[0];
    // The attack set is there just so that the spawned controller gets an attack record. It must
    // be added before SpawnWalker, and it doesn't need to contain the attack used below.
    controllerTemplate.GetAttackSets().Add(gcEntityAttackSet::New(m_scope.Pool(), &controllerTemplate));
    gcEntity* const entity = SpawnWalker();
    gcEntityAttackState* const record = m_controller->GetAttackState();
    ASSERT_NE(record, nullptr);
    gcEntityAttack* const punch = gcEntityAttack::New(m_scope.Pool(), nullptr);
    gcEntityAttackHelper* const fist = gcEntityAttackHelper::New(m_scope.Pool(), punch);
    punch->GetHelpers().Add(fist);
    // A marker that neither snap can produce, so an untouched position is told apart from one that
    // was stored again.
    const mVec3 unset(99.0f, 99.0f, 99.0f);
    record->m_helperPositions[0] = unset;

    entity->SnapTo(FrameAt(mVec3(5.0f, 0.0f, 0.0f)), true);
    EXPECT_EQ(record->m_helperPositions[0], unset) << "no current attack";
    record->m_pAttack = punch;
    entity->SnapTo(FrameAt(mVec3(6.0f, 0.0f, 0.0f)), true);
    EXPECT_EQ(record->m_helperPositions[0], mVec3(6.0f, 0.0f, 0.0f)) << "a helper of no node stands at the model";
    // The record must let go of the attack before it is deleted, or it would keep a pointer to
    // freed memory while the entity is still alive.
    record->ClearAttack();
    delete punch;
}

TEST_F(gcEntityControllerHookTest, ThePhysicsBasedFlagFollowsTheModelsPhysicsController)
{
    // The model template needs the keyframed controller template, and the Reset after it, before
    // the spawn, so that the walker's model has a controller of that class to select.
    m_modelTemplate->GetPhysicsControllerTemplates().Add(eKeyframedControllerTemplate::New(&m_pool, m_modelTemplate));
    m_modelTemplate->Reset(&m_pool, false);
    gcEntity* const entity = SpawnWalker();
    eDynamicModel& model = entity->GetModel();

    tControllerAccess::SetPhysicsController(*m_controller, eKeyframedController::Type());
    EXPECT_TRUE(m_controller->IsPhysicsBased());
    EXPECT_NE(model.GetCurrentPhysicsController(), nullptr);
    // A class the model has no controller of is refused; none at all is not physics-based.
    tControllerAccess::SetPhysicsController(*m_controller, eRigidBodyController::Type());
    // A refused class doesn't leave the earlier controller's flag standing: it was true for the
    // keyframed one and is false now.
    EXPECT_FALSE(m_controller->IsPhysicsBased());
    // Goes back to a physics-based state first, so that the null request and, further down, the
    // release each have something to undo.
    tControllerAccess::SetPhysicsController(*m_controller, eKeyframedController::Type());
    tControllerAccess::SetPhysicsController(*m_controller, nullptr);
    EXPECT_FALSE(m_controller->IsPhysicsBased());
    EXPECT_EQ(model.GetCurrentPhysicsController(), nullptr);

    tControllerAccess::SetPhysicsController(*m_controller, eKeyframedController::Type());
    tControllerAccess::ReleasePhysicsController(*m_controller);
    EXPECT_FALSE(m_controller->IsPhysicsBased());
    EXPECT_EQ(model.GetCurrentPhysicsController(), nullptr);
}

TEST_F(gcEntityControllerHookTest, AnimationConfigsOfAPoolThatGoesAreForgottenWithAWarning)
{
    gcEntity* const entity = SpawnWalker();
    cDynamicMemPool customs("Custom Animations", 64 * 1024, 0);
    gcEntityAnimationConfig* const wave = gcEntityAnimationConfig::New(&customs, nullptr);
    gcEntityAnimationConfig* const bow = gcEntityAnimationConfig::New(&customs, nullptr);
    wave->SetAnimation(cHandleT<eAnimation>(MakeRootMotion(mVec3(0.0f, 0.0f, 0.0f), 0.0f, 600)));
    // Brings wave to current and leaves bow as next, so both pointers refer to the pool that goes.
    m_controller->PlayAnimation(wave, 0, false);
    tControllerAccess::HandleNextAnimation(*m_controller, 10);
    m_controller->PlayAnimation(bow, 0, false);
    ASSERT_EQ(m_controller->GetCurrentAnimation(), wave);
    ASSERT_EQ(m_controller->GetNextAnimation(), bow);

    const LogCapture log;
    // A reset of a different pool must change nothing. It is logged as nothing too, since the
    // final comparison lists only the messages of the second call.
    m_controller->OnMemPoolReset(m_scope.Pool(), 0);
    EXPECT_EQ(m_controller->GetCurrentAnimation(), wave) << "another pool";
    m_controller->OnMemPoolReset(&customs, 0);
    EXPECT_EQ(m_controller->GetCurrentAnimation(), nullptr);
    EXPECT_EQ(m_controller->GetNextAnimation(), nullptr);
    const std::string warning = "MemPool [Custom Animations] containing Animation Config for entity [walker01] is being deleted.";
    // The same text is expected twice, once for the current config and once for the next one.
    EXPECT_EQ(log.Messages(), (std::vector<std::string> {warning, warning}));
    (void)entity;
    // The controller has only forgotten the configs. They are deleted here, while their pool still
    // exists, as the pool is a local that is destroyed at the end of the test.
    delete wave;
    delete bow;
}

// ---- The creature template's block ----

// A creature template that makes no controller: the smallest whole one.
class tPlainCreatureTemplate : public gcCreatureControllerTemplate {
public:
    using gcCreatureControllerTemplate::gcCreatureControllerTemplate;
    // Null is enough here, as these templates are only written and read and no entity makes a
    // controller from them.
    const cType* GetControllerType() const override { return nullptr; }
};

TEST_F(gcEntityControllerTest, TheCreatureTemplateReadsOnlyItsOwnVersionAroundTheBase)
{
    tPlainCreatureTemplate written(nullptr);
    SetProperty(written, "MovementScale Dampening", 0.25f);
    struct tCase {
        unsigned int version;
        bool reads;
    };
    // Version 2 is the one that is read; its neighbours on both sides are refused.
    for (const tCase c : {tCase {2, true}, tCase {1, false}, tCase {3, false}}) {
        SCOPED_TRACE(c.version);
        tPlainCreatureTemplate read(nullptr);
        EXPECT_EQ(WriteThenReadInOuterBlock(
                      m_folder.Path("creature.dat"),
                      [&](cFile& file) {
                          cWriteBlock block(file, c.version);
                          // The qualified call skips the creature template's own Write and puts
                          // just the base's block inside the outer one. The creature version can
                          // so be chosen per row while the base part stays valid.
                          written.gcEntityControllerTemplate::Write(file);
                      },
                      [&](cFile& file) { return read.Read(file, m_scope.Pool()); }),
                  c.reads);
        // The stored dampening is 0.25. A refused block leaves the new template's 0.0, so nothing
        // of the base part is taken over when the outer version is wrong.
        EXPECT_EQ(read.GetMovementScaleDampening(), c.reads ? 0.25f : 0.0f);
    }
    const cPropertyGroup* const group = gcCreatureControllerTemplate::Properties();
    EXPECT_STREQ(group->GetName(), "General");
    EXPECT_EQ(group->GetParent(), gcEntityControllerTemplate::Properties());
}

} // namespace
