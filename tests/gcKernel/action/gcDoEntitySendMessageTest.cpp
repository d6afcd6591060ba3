// Entity Send Message: what each delivery type answers and when the message arrives, the
// records the receiver sees (the parameter slots, the sender as <Participant1>, the
// override), the combined state machines, the decision to send over the network, the
// listing, the children it has, and its block in both versions it reads.

#include "../entity/EntityTestSupport.h"
#include "../script/EventLogTestSupport.h"
#include "../script/StateMachineTestSupport.h"
#include "EntitySendMessageOldBlocks.h"
#include "ScriptClassOfVersion.h"

#include "gcKernel/action/gcDoEntitySendMessage.h"
#include "gcKernel/script/gcMessageHandler.h"
#include "gcKernel/script/ref/gcDesiredEventParams.h"

#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using EH = gcDesiredEnumerationEntryHelper;

// What the receiving handler saw.
struct tMessageSeen {
    // Tells a message delivered inside the send (1 straight away) from one still queued (0), and
    // catches a second delivery.
    int runs = 0;
    // Copied out while the handler runs, because the stack data it comes from belongs to the frame
    // of that one send.
    std::array<float, 4> params {};
    // The three pointers are kept for comparing identity and are not followed, so it does not
    // matter if a handle resolved to nothing.
    const cBase* initiator = nullptr;
    const cBase* participant1 = nullptr;
    const cBase* participant2 = nullptr;
};

// Fixture with a sender and a receiver of one template that has no controllers, so a test that
// needs state machines swaps in a receiver from Guard. Tests set up m_action, call Run, and read
// either m_seen (after Listen) or the step log.
class gcDoEntitySendMessageTest : public StateMachineTest {
protected:
    gcDoEntitySendMessageTest()
    {
        // The action finds its receiver through the frame that Run pushes, where m_receiver is the
        // first participant; without such a frame the entity does not resolve.
        m_action->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        m_action->GetMessage().SetHelper(EH(m_attack));
        MarkLoaded(*m_sender); // so that a posted message's participant handles resolve
        MarkLoaded(*m_receiver);
    }
    ~gcDoEntitySendMessageTest() override
    {
        // The queue belongs to gcEntity as a whole and not to one test, so whatever a test left
        // posted is delivered here, while the sender, the receiver and the handler's captured
        // fixture still exist.
        gcEntity::ProcessQueuedMessages();
        // Deleted in the destructor's body, which runs before the base class and with it the pool
        // the action was made from is torn down.
        delete m_action;
    }

    // A handler of the receiver's that records what it saw and answers 7.
    void Listen()
    {
        // Gives the receiver itself a handler for the attack message, so no state machine is
        // needed for it to answer.
        gcMessageHandler* const handler = gcMessageHandler::New(&m_pool, nullptr);
        handler->SetMessage(m_attack);
        // Makes the handler answer by running its event, which is where the recording function is
        // put.
        handler->SetAction(gcMessageHandler::kEvent);
        m_receiver->GetMessageHandlers().Add(handler);
        // The frame data can be read from inside the event because a send pushes its own frame
        // around the handler; these are therefore the receiver's records and not the ones Run
        // built.
        tEventLog::Into(*handler->GetEvent(), "attack", [this] {
            const gcEventStackData& data = *gcEvent::GetCurStackData();
            const gcEventParams& params = *gcEvent::GetCurParams();
            ++m_seen.runs;
            // Copies every slot of the frame, so the array in tMessageSeen must be at least as
            // long as the frame's params.
            std::copy(std::begin(data.params), std::end(data.params), m_seen.params.begin());
            m_seen.initiator = params.initiator;
            m_seen.participant1 = params.participants[0];
            m_seen.participant2 = params.participants[1];
            // This is the value a direct send hands back, so 7 from Run proves the handler ran
            // before Evaluate returned.
            gcEvent::GetCurStackData()->result = 7.0f;
        });
    }
    // A receiver of a template whose low-level machine is low, started in its initial state.
    gcEntity* Guard(gcStateMachine* low)
    {
        // Each call makes a template and an entity of its own, while the machine passed in may be
        // shared by several guards. One controller is asked for, which is the one indexed below.
        gcEntityTemplate* const guard = m_scope.MakeTemplate("Guard", 1);
        guard->GetControllers()[0]->SetStateMachine(gcEntityControllerTemplate::kLowLevel, low);
        gcEntity* const entity = m_scope.MakeEntity(guard, "Guard01");
        // Has to come before the next statement, which reaches the state info through the primary
        // controller.
        entity->SetPrimaryController(0, true);
        // Entering the machine by hand puts it in its initial state, so callers must have called
        // SetInitialState on low first; otherwise no state is there to answer the messages the
        // tests send.
        entity->GetPrimaryController()->GetStateInfo(gcEntityControllerTemplate::kLowLevel)
            .Send(gcStateMessages::kStateMachineEnter, m_params, m_data);
        return entity;
    }
    // Runs the action in a frame whose initiator is the sender and whose first participant
    // the receiver.
    float Run()
    {
        // The arguments are the initiator and then the participants, so the sender becomes <P0>,
        // the receiver <P1>, and the second participant stays empty.
        gcEventParams params(m_sender, m_receiver, nullptr);
        gcEventStackData data;
        // The frame is current for as long as this object lives, so the action must be evaluated
        // inside this scope. Tests that want no running script call Evaluate directly instead.
        const gcEvent::gcStack frame(nullptr, params, data);
        return m_action->Evaluate();
    }

    // Members are initialised in the order written: the scope makes the template, and the template
    // makes both entities, so this order must be kept.
    tEntityScope m_scope;
    gcEntityTemplate* m_crate = m_scope.MakeTemplate("Crate", 0);
    gcEntity* m_sender = m_scope.MakeEntity(m_crate, "Sender");
    gcEntity* m_receiver = m_scope.MakeEntity(m_crate, "Receiver");
    // Left at its defaults, the action sends directly to the low-level machine; tests that set
    // neither the delivery type nor the machine rely on that.
    gcDoEntitySendMessage* m_action = gcDoEntitySendMessage::New(&m_pool, nullptr);
    tMessageSeen m_seen;
};

TEST_F(gcDoEntitySendMessageTest, SentArrivesAtOnceWithItsAnswerPostedAndReplicatedWaitForTheUpdateWithZero)
{
    struct tCase {
        gcDoEntitySendMessage::gcSendType type;
        // What Evaluate returns. A queued message has no answer yet when the action returns, hence
        // 0 and not the handler's 7.
        float result;
        // Handler runs counted before the queue is processed; after it the count must be 1 for
        // every type.
        int runsAtOnce;
    };
    const tCase cases[] = {
        {gcDoEntitySendMessage::kSent, 7.0f, 1},
        {gcDoEntitySendMessage::kPosted, 0.0f, 0},
        // Not a network game: posted as well.
        {gcDoEntitySendMessage::kNetworkReplicated, 0.0f, 0},
    };
    Listen();
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.type);
        // Clears the count of the case before, so each case starts from zero runs.
        m_seen = {};
        m_action->SetDeliveryType(c.type);
        EXPECT_EQ(Run(), c.result);
        EXPECT_EQ(m_seen.runs, c.runsAtOnce);
        // Takes a posted message from 0 runs to 1. A sent one has already run and must not have
        // been queued as well, or the count would reach 2.
        gcEntity::ProcessQueuedMessages();
        EXPECT_EQ(m_seen.runs, 1) << "once in all";
    }
}

TEST_F(gcDoEntitySendMessageTest, AnEntityThatDoesNotResolveGetsNothing)
{
    Listen();
    // Run fills the initiator and the participants but no temp object, so this reference finds
    // nothing although a frame is current.
    m_action->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject1));
    for (const auto type : {gcDoEntitySendMessage::kSent, gcDoEntitySendMessage::kPosted}) {
        m_action->SetDeliveryType(type);
        EXPECT_EQ(Run(), 0.0f);
    }
    // The same answer without any frame, where there is no current script to look the entity up
    // in.
    EXPECT_EQ(m_action->Evaluate(), 0.0f) << "no script runs";
    // Zero could also be the answer of a message waiting in the queue, so the queue is checked
    // too: nothing was posted for later.
    EXPECT_EQ(gcEntity::GetNumQueuedMessages(), 0);
    EXPECT_EQ(m_seen.runs, 0);
}

TEST_F(gcDoEntitySendMessageTest, TheReceiverSeesTheSlotsInPlaceTheSenderAsParticipantAndTheOverrideLast)
{
    Listen();
    // Fills slots 1 and 3 and leaves 0 and 2 empty. The handler must see 0, 2.5, 0, -4: an empty
    // slot reads as zero and does not shift the ones after it.
    m_action->SetChild(1, tConstant::Make(&m_pool, 2.5f));
    m_action->SetChild(3, tConstant::Make(&m_pool, -4.0f));
    for (const auto type : {gcDoEntitySendMessage::kSent, gcDoEntitySendMessage::kPosted}) {
        SCOPED_TRACE(type);
        m_seen = {};
        m_action->SetDeliveryType(type);
        Run();
        // Delivers the posted case; for the sent one there is nothing left to do, and the same
        // checks hold for both.
        gcEntity::ProcessQueuedMessages();
        EXPECT_EQ(m_seen.params, (std::array<float, 4> {0.0f, 2.5f, 0.0f, -4.0f}));
        // The roles turn round on the way: the sender was initiator in the frame of Run, but in
        // the handler's frame the receiver is the initiator and the sender its first participant.
        EXPECT_EQ(m_seen.initiator, m_receiver);
        EXPECT_EQ(m_seen.participant1, m_sender);
        EXPECT_EQ(m_seen.participant2, nullptr);
    }

    // The override comes after the sender is put in place, so it may replace it.
    gcDesiredEventParams* const override = gcDesiredEventParams::New(&m_pool, nullptr);
    // Participant numbers start at 1 here, so 1 and 2 land in participants[0] and [1]. The
    // references are resolved in the sending frame: <P0> gives the sender and <P1> the receiver,
    // where the handler's own frame would give them the other way round.
    override->SetParticipant(1, tParticipantRef::Make(&m_pool, 0));
    override->SetParticipant(2, tParticipantRef::Make(&m_pool, 1));
    m_action->SetOverrideParams(override);
    m_action->SetDeliveryType(gcDoEntitySendMessage::kSent);
    Run();
    EXPECT_EQ(m_seen.participant1, m_sender);
    // This entry was null in both runs above, so the receiver can have come from nothing but the
    // override.
    EXPECT_EQ(m_seen.participant2, m_receiver);
}

TEST_F(gcDoEntitySendMessageTest, TheCombinedStateMachinesAnswerZeroThoughAStateHandlerRan)
{
    gcStateMachine* const low = Machine("Guard Low");
    gcState* const idle = State(low, "Idle");
    On(idle, m_attack, "low")->result = 5.0f;
    // Set before Guard is called, since Guard enters the machine at once.
    low->SetInitialState(0);
    // Run passes m_receiver as first participant, so replacing the pointer is enough to redirect
    // the action to the guard.
    m_receiver = Guard(low);

    const struct {
        gcEntity::gcDesiredStateMachine which;
        float result;
    } cases[] = {
        {gcEntity::kLowLevel, 5.0f},
        {gcEntity::kLowHighLevel, 0.0f},
        {gcEntity::kHighLowLevel, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.which);
        // TakeLog also empties the log, so the check below sees the steps of this case alone.
        TakeLog();
        m_action->SetStateMachine(c.which);
        // The handler answers 5 each time, but a combined choice drops that and gives 0. The log
        // shows that the low machine still ran, exactly once, although the guard has no high-level
        // machine.
        EXPECT_EQ(Run(), c.result);
        EXPECT_EQ(TakeLog(), std::vector<std::string> {"low"});
    }
}

// Sends to the same receiver find what was resolved before only while nothing changed: an
// edited message, a state a handler changed to, a deleted template or entity are seen by the
// next send.
TEST_F(gcDoEntitySendMessageTest, EachSendSeesWhatChangedSinceTheLastOne)
{
    gcStateMachine* const low = Machine("Guard Low");
    gcState* const idle = State(low, "Idle");
    gcState* const alert = State(low, "Alert");
    On(idle, m_attack, "idle")->result = 5.0f;
    // Changes to Alert while handling the message and still answers 3, so the send that triggers
    // the change gets the answer of the old state.
    tStep* const flee = On(idle, m_flee, "flee", tStep::kChange);
    flee->target = Ref(alert);
    flee->result = 3.0f;
    On(alert, m_attack, "alert")->result = 9.0f;
    low->SetInitialState(0);
    m_receiver = Guard(low);

    // The order matters, since the machine keeps its state between sends: the third one moves it
    // from Idle to Alert, which is why the same attack message that gave 5 gives 9 in the fourth.
    const struct {
        const char* what;
        gcEnumEntryRef message;
        float result;
        const char* ran;
    } sends[] = {
        {"first", m_attack, 5.0f, "idle"},
        {"again", m_attack, 5.0f, "idle"},
        {"message edited", m_flee, 3.0f, "flee"},
        {"state changed by the handler", m_attack, 9.0f, "alert"},
    };
    for (const auto& send : sends) {
        SCOPED_TRACE(send.what);
        m_action->GetMessage().SetHelper(EH(send.message));
        EXPECT_EQ(Run(), send.result);
        EXPECT_EQ(TakeLog(), std::vector<std::string> {send.ran});
    }

    // Deleted between two sends: the template (the entity stays, but answers nothing
    // without it), or the entity its explicit reference names.
    for (const bool entity : {false, true}) {
        SCOPED_TRACE(entity ? "entity deleted" : "template deleted");
        // A fresh guard starts in Idle, so it answers 5, although the one used above is in Alert
        // by now.
        gcEntity* const receiver = Guard(low);
        // Names the guard by handle, so the first participant that Run passes no longer decides
        // who receives.
        m_action->GetEntity().SetHelper(gcDesiredEntityHelper(cHandle(receiver)));
        // This first send must succeed, so that there is an earlier resolution for the deletion to
        // make stale.
        EXPECT_EQ(Run(), 5.0f);
        TakeLog();
        if (entity) {
            delete receiver;
        } else {
            delete receiver->GetTemplate();
        }
        // In both cases the action must notice the loss and give 0 with nothing logged, instead of
        // using what it found for the send before.
        EXPECT_EQ(Run(), 0.0f);
        EXPECT_TRUE(TakeLog().empty());
    }
}

TEST_F(gcDoEntitySendMessageTest, AReplicatedMessageGoesOverTheNetworkByLockStepLocalOnlySimulationAndControl)
{
    constexpr uint32_t kNet = kNetState_Networked;
    constexpr uint32_t kLock = kNetState_Networked | kNetState_LockStep;
    struct tCase {
        const char* what;
        uint32_t state;
        uint32_t flag; // of the entity
        bool elsewhere; // controlled by another machine
        bool over;
    };
    // Not networked, nothing goes over. In lock step everything goes except to a local-only
    // entity, whoever controls it. Otherwise a message goes when the entity is simulated or
    // controlled by another machine.
    const tCase cases[] = {
        {"not networked", 0, 0, false, false},
        {"not networked, simulated", kNetState_LockStep, gcEntity::kNetSimulated, false, false},
        {"lock step", kLock, 0, false, true},
        {"lock step, local only", kLock, gcEntity::kNetLocalOnly, false, false},
        {"lock step, local only elsewhere", kLock, gcEntity::kNetLocalOnly, true, false},
        {"own entity", kNet, 0, false, false},
        {"own entity, local only", kNet, gcEntity::kNetLocalOnly, false, false},
        {"simulated", kNet, gcEntity::kNetSimulated, false, true},
        {"simulated reliable", kNet, gcEntity::kNetSimulated | gcEntity::kNetSimulatedReliable, false, true},
        {"controlled elsewhere", kNet, 0, true, true},
    };
    for (const tCase& c : cases) {
        gcEntity* const entity = m_scope.MakeEntity(m_crate, c.what);
        tEntityTestAccess::SetFlag(*entity, c.flag, true);
        if (c.elsewhere) {
            // Client 3 differs from the 1 given to the net state below, which makes the entity one
            // that another machine controls.
            entity->SetNetClientId(3, nwConnectionHandle());
        }
        // Made after the entity is set up and alive for one case, so no case sees the network
        // state of another.
        const tNetStateScope net(c.state | (c.elsewhere ? kNetState_Client : 0), c.elsewhere ? 1 : 0);
        EXPECT_EQ(gcDoEntitySendMessage::GoesOverNetwork(*entity), c.over) << c.what;
    }
}

TEST_F(gcDoEntitySendMessageTest, TheListingNamesTheDeliveryTheMachinesAndTheMessageThenTheSlots)
{
    struct tCase {
        gcDoEntitySendMessage::gcSendType type;
        // A plain int, so that a value outside the enumeration, such as 9, can stand in the table;
        // it is cast when set.
        int which;
        // Each number is both the slot and the value of the constant put there, so {1, 3} lists as
        // 1.000, 3.000 and the empty slots are left out.
        std::vector<int> slots;
        const char* text;
    };
    const tCase cases[] = {
        {gcDoEntitySendMessage::kSent, gcEntity::kLowLevel, {}, "<Participant1>.SendLowLevelMessage( Orders.Attack )"},
        {gcDoEntitySendMessage::kPosted, gcEntity::kHighLevel, {0, 1},
            "<Participant1>.PostHighLevelMessage( Orders.Attack, 0.000, 1.000 )"},
        {gcDoEntitySendMessage::kNetworkReplicated, gcEntity::kLowHighLevel, {1, 3},
            "<Participant1>.PostLowHighLevelNetMessage( Orders.Attack 1.000, 3.000 )"},
        {static_cast<gcDoEntitySendMessage::gcSendType>(7), 9, {},
            "<Participant1>.Send???Message( Orders.Attack )"},
    };
    for (const tCase& c : cases) {
        // A new action for each case, as slots filled by an earlier one would otherwise show up in
        // the next listing.
        gcDoEntitySendMessage* const action = gcDoEntitySendMessage::New(&m_pool, nullptr);
        action->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        action->GetMessage().SetHelper(EH(m_attack));
        action->SetDeliveryType(c.type);
        action->SetStateMachine(static_cast<gcEntity::gcDesiredStateMachine>(c.which));
        for (const int slot : c.slots) {
            action->SetChild(slot, tConstant::Make(&m_pool, float(slot)));
        }
        EXPECT_EQ(TextOf(*action), c.text);
        delete action;
    }

    gcDesiredEventParams* const override = gcDesiredEventParams::New(&m_pool, nullptr);
    // A participant reference is listed by its number, <P0>, and not by the entity it would
    // resolve to, since no frame is current here.
    override->SetParticipant(2, tParticipantRef::Make(&m_pool, 0));
    m_action->SetOverrideParams(override);
    EXPECT_EQ(TextOf(*m_action), "<Participant1>.SendLowLevelMessage( Orders.Attack, <Participant2>=<P0> )");
}

// Only the four slots are children: an index outside them is nobody's.
TEST_F(gcDoEntitySendMessageTest, ItHasFourChildrenAndIgnoresOtherIndices)
{
    EXPECT_EQ(m_action->GetMaxChildren(), 4);
    gcExpression* const stray = tConstant::Make(&m_pool, 1.0f);
    for (const int index : {-1, 4, 100}) {
        // An index outside 0 to 3 must neither store nor delete the expression: the same one is
        // offered three times and then goes into slot 2 at the end.
        m_action->SetChild(index, stray);
        EXPECT_EQ(m_action->GetChild(index), nullptr) << index;
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_action->GetChild(i), nullptr) << i;
    }
    m_action->SetChild(2, stray);
    EXPECT_EQ(m_action->GetChild(2), stray);
}

TEST_F(gcDoEntitySendMessageTest, TheEditorShowsEntityMachineMessageOverrideAndDelivery)
{
    std::vector<std::string> names;
    // Walks the records in their own order, so the comparison checks the order of the editor's
    // page as well as its names.
    for (const cPropertyDesc* record = gcDoEntitySendMessage::Properties()->GetFirst(); record != nullptr;
         record = record->GetNext()) {
        names.emplace_back(record->GetName());
    }
    EXPECT_EQ(names,
        (std::vector<std::string> {"Entity", "State Machine", "Message", "Override Parameters", "Delivery Type"}));
}

// Version 6 said with a bool whether the message is replicated; any other version is refused.
TEST_F(gcDoEntitySendMessageTest, AnOlderBlockReadsItsBoolAsReplicatedOrSentAndOthersAreRefused)
{
    for (const bool replicated : {true, false}) {
        tEntitySendMessageOfVersion6 old(nullptr);
        old.GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kTempObject2));
        old.SetStateMachine(gcEntity::kHighLevel);
        // Version 6 has room for just two answers, so the false case starts from kPosted on
        // purpose: it must come back as kSent.
        old.SetDeliveryType(replicated ? gcDoEntitySendMessage::kNetworkReplicated : gcDoEntitySendMessage::kPosted);
        old.SetChild(2, tConstant::Make(&m_pool, 3.0f));
        gcDoEntitySendMessage* const read = gcDoEntitySendMessage::New(&m_pool, nullptr);
        ASSERT_TRUE(RoundTrip(old, *read));
        EXPECT_EQ(read->GetDeliveryType(),
                  replicated ? gcDoEntitySendMessage::kNetworkReplicated : gcDoEntitySendMessage::kSent);
        EXPECT_EQ(read->GetStateMachine(), gcEntity::kHighLevel);
        EXPECT_EQ(read->GetEntity().GetHelper(), old.GetEntity().GetHelper());
        ASSERT_NE(read->GetChild(2), nullptr);
        // A constant needs no frame, so the child can be evaluated directly to show that slot 2
        // was read back in its place.
        EXPECT_EQ(read->GetChild(2)->Evaluate(), 3.0f);
        delete read;
    }

    // Writes the action under version number 5, one below the older version that is still read.
    tScriptClassOfVersion<gcDoEntitySendMessage> older(nullptr, 5);
    gcDoEntitySendMessage* const refused = gcDoEntitySendMessage::New(&m_pool, nullptr);
    // Must exist before the read, because the refusal has to be reported in the log as well as
    // through the return value.
    const LogCapture log;
    EXPECT_FALSE(RoundTrip(older, *refused));
    EXPECT_FALSE(log.Messages().empty());
    delete refused;
}

} // namespace
