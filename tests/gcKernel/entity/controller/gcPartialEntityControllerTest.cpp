// The partial controller base and its template: switching on and off with their messages,
// the state machine's update, the template's making of controllers, its block and name.

#include "../../script/StateMachineTestSupport.h"

#include "gcKernel/entity/controller/gcPartialEntityController.h"
#include "gcKernel/entity/controller/gcPartialEntityControllerTemplate.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcReplicationVisitor.h"
#include "gcKernel/script/gcEnumeration.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <gtest/gtest.h>

namespace {

using tLog = std::vector<std::string>;
using M = gcStateMessages;

// A partial controller kind of the tests that records its activation hooks.
class tPartialController : public cReflected<tPartialController, gcPartialEntityController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tPartialController", .friendlyName = "Test Partial Controller",
        .id = 376};
    explicit tPartialController(cBase* owner) : cReflected(owner) {}
    // The hooks write to the same log as the state machine's steps, so a test can check the order
    // of hooks and messages in one comparison.
    void OnActivated() override { tStep::s_log.emplace_back("OnActivated"); }
    void OnDeactivated() override { tStep::s_log.emplace_back("OnDeactivated"); }
};

class tPartialTemplate : public cReflected<tPartialTemplate, gcPartialEntityControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tPartialTemplate", .friendlyName = "Test Partial Template",
        .id = 383};
    explicit tPartialTemplate(cBase* owner) : cReflected(owner) {}
    // The template learns from this answer which kind of controller to create.
    const cType* GetControllerType() const override { return tPartialController::Type(); }
};

class gcPartialEntityControllerTest : public StateMachineTest {
protected:
    // The update is handled by the idle state alone, the other messages by the machine's defaults.
    // An "update" in the log therefore also proves that the idle state was entered.
    gcPartialEntityControllerTest()
    {
        machine->SetInitialStateRef(Ref(idle));
        On(idle, Sys(M::kStateUpdate), "update");
        OnDefault(machine, Sys(M::kStateMachineEnter), "enter", tStep::kPass);
        OnDefault(machine, Sys(M::kActivate), "activate");
        OnDefault(machine, Sys(M::kDeactivate), "deactivate");
        partialTemplate->SetStateMachine(cHandleT<gcStateMachine>(machine));
    }
    // The template hands the controller over through the reference, and the fixture owns it from
    // then on. Deleting null is harmless for the tests that make none.
    ~gcPartialEntityControllerTest() override { delete controller; }

    // A controller of partialTemplate for the entity, made and reset by the template.
    gcPartialEntityController* Make()
    {
        gcPartialEntityControllerTemplate::CreateAndResetInstance(&m_pool, entity, partialTemplate, controller);
        return controller;
    }

    // Declared before idle because members are initialized in this order and the state needs its
    // machine.
    gcStateMachine* machine = Machine("Partial");
    gcState* idle = State(machine, "Idle");
    gcEntity* entity = MakeLive<gcEntity>("Owner");
    tPartialTemplate* partialTemplate = tPartialTemplate::New(&m_pool, nullptr);
    gcPartialEntityController* controller = nullptr;
};

TEST_F(gcPartialEntityControllerTest, TheTemplateMakesAControllerOfItsKindOwnedByTheEntityAndDisabled)
{
    gcPartialEntityController* const made = Make();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsA(tPartialController::Type()));
    EXPECT_EQ(made->GetEntity(), entity);
    EXPECT_EQ(made->GetTemplate(), partialTemplate);
    EXPECT_FALSE(made->IsActive());
    EXPECT_TRUE(made->IsEnterPending());
    EXPECT_EQ(made->GetStateInfo().GetStateMachine(), machine);

    EXPECT_EQ(Make(), made) << "a controller of the same template stays";
    tPartialTemplate* const other = tPartialTemplate::New(&m_pool, nullptr);
    // The replaced controller is gone after this call, so the test reads the member from here on
    // and no longer uses made.
    gcPartialEntityControllerTemplate::CreateAndResetInstance(&m_pool, entity, other, controller);
    EXPECT_EQ(controller->GetTemplate(), other) << "another template's controller is replaced";
    // Without a template the entity has no such controller: the old one is removed and the
    // reference is left null.
    gcPartialEntityControllerTemplate::CreateAndResetInstance(&m_pool, entity, nullptr, controller);
    EXPECT_EQ(controller, nullptr);
}

TEST_F(gcPartialEntityControllerTest, TheFirstActivationEntersTheMachineLaterOnesOnlyActivate)
{
    gcPartialEntityController* const partial = Make();
    // The enter is still pending from the reset, so this first switch sends it before the activate
    // message. The hook comes last here and first when switching off, so it always runs on the
    // inner side of the pair.
    partial->Activate(true);
    EXPECT_EQ(TakeLog(), (tLog {"enter", "activate", "OnActivated"}));
    EXPECT_EQ(partial->GetStateInfo().GetCurState(), Ref(idle));
    partial->Activate(true);
    EXPECT_EQ(TakeLog(), tLog {}) << "already active";
    partial->Activate(false);
    EXPECT_EQ(TakeLog(), (tLog {"OnDeactivated", "deactivate"}));
    EXPECT_FALSE(partial->IsActive());
    // The machine kept its state while switched off, so there is nothing to enter again.
    partial->Activate(true);
    EXPECT_EQ(TakeLog(), (tLog {"activate", "OnActivated"}));
}

TEST_F(gcPartialEntityControllerTest, AResetDisablesAndRestartsTheMachine)
{
    gcPartialEntityController* const partial = Make();
    partial->Activate(true);
    // A reset undoes both steps of the activation: the controller is off, and the machine has no
    // state until a new enter.
    partial->Reset(&m_pool, true);
    EXPECT_FALSE(partial->IsActive());
    EXPECT_TRUE(partial->IsEnterPending());
    EXPECT_EQ(partial->GetStateInfo().GetCurState(), gcStateRef());
}

TEST_F(gcPartialEntityControllerTest, AnUpdateRunsTheStateMachine)
{
    gcPartialEntityController* const partial = Make();
    partial->Activate(true);
    // Removes the entries of the activation, so that only those of the update are compared.
    TakeLog();
    partial->Update(cTimeValue(20));
    EXPECT_EQ(TakeLog(), tLog {"update"});
}

TEST_F(gcPartialEntityControllerTest, AControllerWithoutAnEntityOwnerSendsNothing)
{
    // Has no owner, so there is no entity to send messages for. It still switches on and runs its
    // hook, but Send answers 0 and the machine's steps never run.
    tPartialController alone {nullptr};
    alone.SetTemplate(partialTemplate);
    alone.Reset(&m_pool, true);
    alone.Activate(true);
    alone.Update(cTimeValue(20));
    EXPECT_EQ(alone.Send(M::kActivate, m_params, m_data), 0.0f);
    EXPECT_EQ(TakeLog(), tLog {"OnActivated"});
}

// Another client controls the entity: the controller switches, but no message reaches its
// machine and its update runs none.
TEST_F(gcPartialEntityControllerTest, OnAMachineThatDoesNotControlTheEntityNothingRuns)
{
    gcPartialEntityController* const partial = Make();
    // Both values are global to the process. They are saved here and put back before the checks,
    // so that later tests do not run as a networked client.
    const uint32_t netState = g_NetState;
    const int clientId = gcNetGame::GetLocalClientId();
    g_NetState = kNetState_Networked;
    gcNetGame::SetLocalClientId(3); // the entity's client id is 0
    partial->Activate(true);
    partial->Update(cTimeValue(20));
    // Kept in a variable because the globals decide the result and are restored before it is
    // checked.
    const float sent = partial->Send(M::kActivate, m_params, m_data);
    g_NetState = netState;
    gcNetGame::SetLocalClientId(clientId);
    EXPECT_EQ(sent, 0.0f);
    EXPECT_EQ(TakeLog(), tLog {"OnActivated"});
    EXPECT_TRUE(partial->IsActive());
}

// The receiver takes the enter-pending bit, switches as the sender is (its own hooks run;
// its machine, not entered yet, handles nothing), then takes the sender's machine state.
TEST_F(gcPartialEntityControllerTest, AReplicatedSwitchRunsTheUsualMessagesOnTheReceiver)
{
    gcPartialEntityController* const sender = Make();
    // Built by hand for the same entity with the same template. The reset leaves it disabled and
    // with its enter pending, which is the state the stream has to change.
    tPartialController receiver {entity};
    receiver.SetTemplate(partialTemplate);
    receiver.Reset(&m_pool, true);
    sender->Activate(true);
    TakeLog();
    uint8_t bytes[64] = {};
    cOutStream out(bytes, sizeof(bytes), false);
    // One Replicate method serves both directions. The visitor's mode decides whether the fields
    // are written to the stream or taken from it.
    gcReplicationVisitor writer(gcReplicationVisitor::MemCardWrite);
    writer.SetMemCardStream(&out);
    sender->Replicate(&writer);
    // The reader gets only the bytes that were written, not the whole buffer, so reading more than
    // was sent cannot pass unnoticed as zeros.
    cInStream in(bytes, out.NumBytesWritten());
    gcReplicationVisitor reader(gcReplicationVisitor::MemCardRead);
    reader.SetMemCardStream(&in);
    receiver.Replicate(&reader);
    EXPECT_TRUE(receiver.IsActive());
    EXPECT_FALSE(receiver.IsEnterPending());
    EXPECT_EQ(TakeLog(), tLog {"OnActivated"}) << "sent as already entered: no second enter";
    EXPECT_EQ(receiver.GetStateInfo().GetCurState(), sender->GetStateInfo().GetCurState());
}

TEST_F(gcPartialEntityControllerTest, TheTemplateStoresItsNameAndMachineAndIsNamedAfterTheEntry)
{
    gcEnumeration* const names = MakeLive<gcEnumeration>("Partials");
    gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, names);
    entry->SetName("Head");
    gcEnumEntryRef head;
    names->AddNew(entry, &head);
    // The template keeps a reference to the entry and not its text. That is why GetName can answer
    // "Head" for the template read back below.
    partialTemplate->SetIdentifier(head);

    tPartialTemplate* const read = tPartialTemplate::New(&m_pool, nullptr);
    ASSERT_TRUE(RoundTrip(*partialTemplate, *read));
    EXPECT_EQ(read->GetIdentifier(), head);
    EXPECT_EQ(read->GetStateMachine(), partialTemplate->GetStateMachine());
    char name[64] = "";
    read->GetName(name);
    EXPECT_STREQ(name, "Head");
}

} // namespace

// These stand outside the unnamed namespace because an explicit instantiation has to be in a
// namespace that encloses the template. They generate all the members of the two bases, including
// those that nothing here calls.
template class cReflected<tPartialController, gcPartialEntityController>;
template class cReflected<tPartialTemplate, gcPartialEntityControllerTemplate>;
