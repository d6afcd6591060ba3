// An entity's messages: its own handlers and its primary controller's state machines, the
// queue that delivers posted messages at the next map update (order, deleted entities, a
// full queue), the guards of an entity without template or controlled elsewhere, trigger
// activation over the active entities, and the lists and selections of the initial
// controller and states.

#include "EntityTestSupport.h"
#include "script/EventLogTestSupport.h"
#include "script/StateMachineTestSupport.h"

#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/script/gcTrigger.h"

#include "eRuntime/world/eWorld.h"

#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Handlers and steps come from the base's pool, entities from the scope. m_params and m_data of
// the base are reused by the sends, so a test can look at what a send left in them.
class gcEntityMessagesTest : public StateMachineTest {
protected:
    // What a test left queued goes before its entities.
    ~gcEntityMessagesTest() override { gcEntity::ProcessQueuedMessages(); }

    // With no controllers the entity has no primary controller, and a message can only be answered
    // by the entity's own handlers.
    gcEntityTemplate* Template(const char* name, int controllers = 0) { return m_scope.MakeTemplate(name, controllers); }
    gcEntity* Entity(gcEntityTemplate* entityTemplate, const char* name)
    {
        return m_scope.MakeEntity(entityTemplate, name);
    }

    // A handler of entity whose event runs a step tagged tag; the step.
    tStep* Listen(gcEntity* entity, const gcEnumEntryRef& message, const char* tag, tStep::tDoes does = tStep::kHandle)
    {
        // The event is run by a handler of the kEvent kind. The step is returned so that a test
        // can set the value it answers with.
        gcMessageHandler* const handler = Handler(entity, message, gcMessageHandler::kEvent);
        tStep* const step = tStep::New(&m_pool, nullptr);
        step->tag = tag;
        step->does = does;
        handler->GetEvent()->GetExpressions().AddExpression(step);
        return step;
    }
    gcMessageHandler* Handler(gcEntity* entity, const gcEnumEntryRef& message, gcMessageHandler::gcAction action)
    {
        gcMessageHandler* const handler = gcMessageHandler::New(&m_pool, nullptr);
        handler->SetMessage(message);
        handler->SetAction(action);
        // Handlers are appended, so the order in which a test adds them is the order in which they
        // are searched.
        entity->GetMessageHandlers().Add(handler);
        return handler;
    }

    static void Post(gcEntity* entity, const gcEnumEntryRef& message)
    {
        // The parameters are local and gone when this returns, long before delivery, so the queue
        // has to keep its own copy.
        gcEventParams params;
        entity->Post(true, gcEntity::kLowLevel, message, params, gcEventStackData());
    }
    float SendFirst(gcEntity* entity, const gcEnumEntryRef& message)
    {
        return entity->Send(true, gcEntity::kLowLevel, message, m_params, m_data);
    }

    tEntityScope m_scope;
};

TEST_F(gcEntityMessagesTest, OnlyTheFirstHandlerOfAMessageIsTried)
{
    struct tCase {
        const char* name;
        bool handlersFirst;
        tStep::tDoes does; // of the first handler
        std::vector<std::string> log;
        float result;
    };
    // The last case does not ask the handlers, and without a primary controller nobody else is
    // left to answer, so the result is 0.
    const tCase cases[] = {
        {"handled", true, tStep::kHandle, {"first"}, 7.0f},
        // Passed on: the second is not tried, and without a primary controller the first's
        // answer is what the send answers.
        {"passed on", true, tStep::kPass, {"first"}, 7.0f},
        {"handlers not first", false, tStep::kHandle, {}, 0.0f},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        gcEntity* const entity = Entity(Template("Crate"), "Crate01");
        // A handler of a different message comes first in the list. It must be skipped, not taken
        // as the first handler of Attack.
        Listen(entity, m_flee, "other");
        // The values 7 and 9 tell which of the two handlers gave the answer.
        Listen(entity, m_attack, "first", c.does)->result = 7.0f;
        Listen(entity, m_attack, "second")->result = 9.0f;
        m_params.eventHandled = 0;
        EXPECT_EQ(entity->Send(c.handlersFirst, gcEntity::kLowLevel, m_attack, m_params, m_data), c.result);
        EXPECT_EQ(TakeLog(), c.log);
        EXPECT_EQ(m_params.initiator, entity);
        EXPECT_EQ(m_params.eventHandled, 0); // the caller's byte comes back
    }
}

TEST_F(gcEntityMessagesTest, ATrapSwallowsTheMessage)
{
    gcEntity* const entity = Entity(Template("Crate"), "Crate01");
    // The trap matches first and ends the search: it runs nothing, answers 0 and keeps the second
    // handler from being tried.
    Handler(entity, m_attack, gcMessageHandler::kTrap);
    Listen(entity, m_attack, "second");
    EXPECT_EQ(SendFirst(entity, m_attack), 0.0f);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(gcEntityMessagesTest, PostedMessagesArriveOnceAtTheNextUpdateInPostingOrder)
{
    // The entities are filed but not loaded from a file, as dynamic instances are not.
    gcEntityTemplate* const crate = Template("Crate");
    gcEntity* const first = Entity(crate, "First");
    gcEntity* const second = Entity(crate, "Second");
    Listen(first, m_attack, "first attack");
    Listen(first, m_flee, "first flee");
    Listen(second, m_attack, "second attack");

    // The posting order differs both from the order in which the entities were made and from that
    // of first's handlers, so the log can only match if the queue itself keeps the order.
    Post(second, m_attack);
    Post(first, m_flee);
    Post(first, m_attack);
    EXPECT_EQ(gcEntity::GetNumQueuedMessages(), 3);
    EXPECT_TRUE(TakeLog().empty());

    gcEntity::ProcessQueuedMessages();
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"second attack", "first flee", "first attack"}));
    EXPECT_EQ(gcEntity::GetNumQueuedMessages(), 0);
    // A second delivery finds the queue empty, so no message is run twice.
    gcEntity::ProcessQueuedMessages();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(gcEntityMessagesTest, APostedMessageKeepsItsParameters)
{
    gcEntity* const entity = Entity(Template("Crate"), "Crate01");
    tStep* const step = Listen(entity, m_attack, "attack");
    // An enumeration serves as the participant; it is filed under a GUID and only its address is
    // compared after delivery.
    gcEnumeration* const participant = gcEnumeration::New(&m_pool, nullptr);
    participant->SetGUID(cGUID(0x7A27u, 1));
    MarkLoaded(*participant);
    ASSERT_TRUE(cManager::Add(participant));
    mOCS where;
    where.origin.x = 3.5f;
    gcEventParams params(nullptr, participant, &where);
    entity->Post(true, gcEntity::kLowLevel, m_attack, params, gcEventStackData(2.5f));
    where.origin.x = 0.0f; // the record holds its own copy

    gcEntity::ProcessQueuedMessages();
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"attack"});
    EXPECT_EQ(step->s_last.participant, participant);
    EXPECT_EQ(step->s_last.param, 2.5f);
    ASSERT_NE(step->s_last.location, nullptr);
    // The step notes x while it runs. The location pointer itself is only compared with null,
    // because the delivery it belonged to is over by now.
    EXPECT_EQ(step->s_last.locationX, 3.5f);
    // The test filed the participant itself, so it also removes it.
    delete participant;
}

TEST_F(gcEntityMessagesTest, AMessagePostedWhileTheQueueIsDeliveredWaitsOneMoreUpdate)
{
    gcEntityTemplate* const crate = Template("Crate");
    gcEntity* const first = Entity(crate, "First");
    gcEntity* const second = Entity(crate, "Second");
    // The lines are static and may still hold those of an earlier test.
    tEventLog::s_lines.clear();
    tEventLog::Into(*Handler(first, m_attack, gcMessageHandler::kEvent)->GetEvent(), "first posts",
                    [&] { Post(second, m_flee); });
    tEventLog::Into(*Handler(second, m_flee, gcMessageHandler::kEvent)->GetEvent(), "second flee");

    Post(first, m_attack);
    // Delivers the messages that were queued when it began. The one posted from inside goes to the
    // next delivery, so entities that answer each other with posts cannot keep one update running
    // without end.
    gcEntity::ProcessQueuedMessages();
    EXPECT_EQ(tEventLog::Tags(), "first posts");
    EXPECT_EQ(gcEntity::GetNumQueuedMessages(), 1);
    gcEntity::ProcessQueuedMessages();
    EXPECT_EQ(tEventLog::Tags(), "first posts second flee");
}

TEST_F(gcEntityMessagesTest, AMessageToAnEntityDeletedBeforeDeliveryIsDropped)
{
    gcEntityTemplate* const crate = Template("Crate");
    gcEntity* const gone = Entity(crate, "Gone");
    gcEntity* const stays = Entity(crate, "Stays");
    Listen(gone, m_attack, "gone");
    Listen(stays, m_attack, "stays");
    // The message to the deleted entity stands first in the queue, so dropping it must not stop
    // the delivery of those behind it.
    Post(gone, m_attack);
    Post(stays, m_attack);
    delete gone;
    gcEntity::ProcessQueuedMessages();
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"stays"});
}

TEST_F(gcEntityMessagesTest, AFullQueueDropsMessagesAndTheNextQueuesTakeThemAgain)
{
    gcEntity* const entity = Entity(Template("Crate"), "Crate01");
    Listen(entity, m_attack, "attack");
    int accepted = 0;
    // Posts until the count no longer follows. If the queue holds n messages, post n + 1 leaves
    // the count at n and ends the loop; the limit of 10000 ends it if the queue never fills.
    while (accepted < 10000 && gcEntity::GetNumQueuedMessages() == accepted) {
        Post(entity, m_attack);
        ++accepted;
    }
    // Read again from the queue, because the loop also counted the post that was dropped.
    accepted = gcEntity::GetNumQueuedMessages();
    ASSERT_GT(accepted, 50);
    ASSERT_LT(accepted, 10000);
    Post(entity, m_attack);
    EXPECT_EQ(gcEntity::GetNumQueuedMessages(), accepted);
    gcEntity::ProcessQueuedMessages();
    // The dropped posts leave no trace: exactly the accepted ones are delivered.
    EXPECT_EQ(TakeLog().size(), static_cast<size_t>(accepted));

    // Both streams in turn, the one that overflowed among them, take messages again.
    for (int update = 0; update < 2; ++update) {
        SCOPED_TRACE(update);
        Post(entity, m_attack);
        EXPECT_EQ(gcEntity::GetNumQueuedMessages(), 1);
        gcEntity::ProcessQueuedMessages();
        EXPECT_EQ(TakeLog(), std::vector<std::string> {"attack"});
    }
}

TEST_F(gcEntityMessagesTest, AnEntityWithoutTemplateOrControlledElsewhereIgnoresMessages)
{
    struct tCase {
        const char* name;
        bool withTemplate;
        uint32_t netState;
    };
    // Each case fails one guard only: the first has no network state set, and the second has a
    // template.
    const tCase cases[] = {
        {"no template", false, 0},
        {"controlled by another client", true, kNetState_Networked},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        gcEntity* const entity = Entity(c.withTemplate ? Template("Crate") : nullptr, "Crate01");
        // The answer of 7 would show up in the result if the message reached the handler.
        Listen(entity, m_attack, "attack")->result = 7.0f;
        g_NetState = c.netState;
        gcNetGame::SetLocalClientId(3); // the entity's client id is 0
        EXPECT_EQ(SendFirst(entity, m_attack), 0.0f);
        Post(entity, m_attack);
        // The guard already works when posting: nothing enters the queue, so the outcome does not
        // depend on the state at delivery.
        EXPECT_EQ(gcEntity::GetNumQueuedMessages(), 0);
        // Both settings are global and would change later tests. The checks above are EXPECTs,
        // which do not return, so this is reached even when one fails.
        g_NetState = 0;
        gcNetGame::SetLocalClientId(0);
        gcEntity::ProcessQueuedMessages();
        EXPECT_TRUE(TakeLog().empty());
    }
}

// An entity whose primary controller runs a low-level and a high-level machine; the state
// each starts in answers "Attack" with 5 (low) and 6 (high).
class gcEntityMachinesTest : public gcEntityMessagesTest {
protected:
    gcEntityMachinesTest()
    {
        // One controller with two machine slots: 0 takes the low-level machine and 1 the
        // high-level one.
        gcEntityTemplate* const guard = Template("Guard", 1);
        const float answers[] = {5.0f, 6.0f};
        for (int level = 0; level < 2; ++level) {
            gcStateMachine* const machine = Machine(level == 0 ? "Low" : "High");
            gcState* const idle = State(machine, "Idle");
            // The initial state is set before the machine goes to the template, and the template
            // is complete before the entity is made from it.
            machine->SetInitialStateRef(Ref(idle));
            On(idle, m_attack, level == 0 ? "low" : "high")->result = answers[level];
            guard->GetControllers().Get(0)->SetStateMachine(level, machine);
        }
        m_entity = Entity(guard, "Guard01");
        m_entity->SetPrimaryController(0, true);
        // An EXPECT, since the fatal assertions of Google Test cannot be used in a constructor.
        EXPECT_NE(m_entity->GetPrimaryController(), nullptr);
        TakeLog();
    }

    gcEntity* m_entity = nullptr;
};

TEST_F(gcEntityMachinesTest, TheChoiceNamesTheMachinesAndOnlyASingleMachineAnswers)
{
    struct tCase {
        gcEntity::gcDesiredStateMachine which;
        std::vector<std::string> log;
        float result;
    };
    // When both machines are named, both run in the order named, but neither 5 nor 6 is returned
    // and the result is 0. The value 4 lies outside the enumeration and reaches no machine.
    const tCase cases[] = {
        {gcEntity::kLowLevel, {"low"}, 5.0f},
        {gcEntity::kHighLevel, {"high"}, 6.0f},
        {gcEntity::kLowHighLevel, {"low", "high"}, 0.0f},
        {gcEntity::kHighLowLevel, {"high", "low"}, 0.0f},
        {static_cast<gcEntity::gcDesiredStateMachine>(4), {}, 0.0f},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.which));
        EXPECT_EQ(m_entity->Send(false, c.which, m_attack, m_params, m_data), c.result);
        EXPECT_EQ(TakeLog(), c.log);
    }
}

TEST_F(gcEntityMachinesTest, AHandlerThatHandlesKeepsTheMessageFromTheMachines)
{
    struct tCase {
        const char* name;
        gcMessageHandler::gcAction action;
        tStep::tDoes does;
        std::vector<std::string> log;
        float result;
    };
    // A handler that passes the message on also loses its answer here: the machine's 5 replaces
    // the handler's 2. Without a primary controller the handler's own answer would be returned.
    const tCase cases[] = {
        {"trap", gcMessageHandler::kTrap, tStep::kHandle, {}, 0.0f},
        {"handled", gcMessageHandler::kEvent, tStep::kHandle, {"handler"}, 2.0f},
        {"passed on", gcMessageHandler::kEvent, tStep::kPass, {"handler", "low"}, 5.0f},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The entity is shared by the cases, and only the first matching handler is tried, so the
        // handler of the previous case has to go first.
        m_entity->GetMessageHandlers().SetSize(0);
        if (c.action == gcMessageHandler::kTrap) {
            Handler(m_entity, m_attack, gcMessageHandler::kTrap);
        } else {
            Listen(m_entity, m_attack, "handler", c.does)->result = 2.0f;
        }
        EXPECT_EQ(SendFirst(m_entity, m_attack), c.result);
        EXPECT_EQ(TakeLog(), c.log);
    }
}

TEST_F(gcEntityMachinesTest, ASystemMessageIsTheGamesEntryOfItsNumber)
{
    // The handler is added to the state the low-level machine is in at this moment, looked up
    // through the live controller, so the message finds it without a change of state.
    gcState* const idle = gcStateMachine::Resolve(m_entity->GetPrimaryController()->GetStateInfo(
        gcEntityControllerTemplate::kLowLevel).GetCurState());
    ASSERT_NE(idle, nullptr);
    On(idle, Sys(gcStateMessages::kFcOnIgnite), "ignite")->result = 3.0f;
    // Only the number is passed; the answer of 3 shows that it was turned into the same
    // enumeration entry as the one the handler listens to.
    EXPECT_EQ(m_entity->SendSystemMessage(gcStateMessages::kFcOnIgnite, true, gcEntity::kLowLevel), 3.0f);
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"ignite"});
}

// A trigger switched on or off lets the active entities query it where they stand: entities
// of a walker's template, whose controller queries triggers, inside a sphere trigger of
// radius 1 that logs its events.
class gcEntityTriggerActivationTest : public gcEntityMessagesTest {
protected:
    gcEntityTriggerActivationTest()
    {
        tEventLog::s_lines.clear();
        // The current world is static. It points at a member of this fixture and is therefore set
        // back to null when the fixture ends.
        gcTrigger::SetCurrentWorld(&m_world);
        m_trigger->SetVolumeType(eVolume::kSphere);
        m_trigger->SetVolumeRadius(1.0f);
        m_trigger->GetProperties()->FindProperty("Responds To")->SetValue(*m_trigger, int32_t {gcTrigger::kEntities});
        // The lambdas call the members rather than copy them, so a test can replace the action
        // after the trigger has been set up.
        tEventLog::Into(m_trigger->GetOnEnter(), "Enter", [this] { m_onEnter(); });
        tEventLog::Into(m_trigger->GetOnExit(), "Exit", [this] { m_onExit(); });
        // Changed on the template before Walker makes entities from it. The cast relies on the
        // template having been made with a test controller in slot 0.
        static_cast<tTestControllerTemplate*>(m_walker->GetControllers()[0])->SetQueriesTriggers(true);
    }
    ~gcEntityTriggerActivationTest() override
    {
        m_trigger->Activate(false);
        for (gcEntity* entity : m_walkers) {
            // This class's world is destroyed before the base's scope, so the entities outlive it
            // and their models have to leave it here.
            entity->GetModel().RemoveFromWorld();
        }
        delete m_trigger;
        gcTrigger::SetCurrentWorld(nullptr);
    }

    // A walker inside the trigger, in the world, active when asked.
    gcEntity* Walker(const char* name, bool active = true)
    {
        gcEntity* const entity = Entity(m_walker, name);
        entity->AddToWorld(&m_world);
        mOCS inside = mOCS::Identity();
        // At 0.5 from the centre the walker stands inside the sphere of radius 1.
        inside.origin = mVec3(0.5f, 0.0f, 0.0f);
        entity->GetModel().SetLocalToWorld(inside);
        // Activated last, once it is in the world and in place, because an active trigger is
        // queried by the activation itself.
        entity->Activate(active);
        m_walkers.push_back(entity);
        return entity;
    }
    // The tags of the lines whose initiator is entity.
    static std::string TagsOf(const gcEntity* entity)
    {
        std::string out;
        for (const tEventLog::tLine& line : tEventLog::s_lines) {
            if (line.initiator == entity) {
                out += (out.empty() ? "" : " ") + line.tag;
            }
        }
        return out;
    }

    eWorld m_world;
    gcTrigger* m_trigger = gcTrigger::New(&m_pool, nullptr);
    gcEntityTemplate* m_walker = Template("Walker", 1);
    std::vector<gcEntity*> m_walkers;
    // Starts as an action that does nothing, because calling an empty std::function would throw.
    std::function<void()> m_onEnter = [] {};
    std::function<void()> m_onExit = [] {};
};

TEST_F(gcEntityTriggerActivationTest, EveryActiveEntityArrivesAndLeaves)
{
    gcEntity* const first = Walker("First");
    // Stands inside the trigger like the others, but the walk covers active entities only, so it
    // gets neither event.
    gcEntity* const resting = Walker("Resting", false);
    gcEntity* const second = Walker("Second");
    m_trigger->Activate(true);
    m_trigger->Activate(false);
    EXPECT_EQ(TagsOf(first), "Enter Exit");
    EXPECT_EQ(TagsOf(second), "Enter Exit");
    EXPECT_EQ(TagsOf(resting), "");
}

TEST_F(gcEntityTriggerActivationTest, ATriggerAnEventSwitchesBackEndsTheWalk)
{
    gcEntity* const first = Walker("First");
    gcEntity* const second = Walker("Second");
    m_trigger->Activate(true);
    // Drops the arrivals of the first switch on, so only what follows from switching off is
    // compared.
    tEventLog::s_lines.clear();
    bool switched = false;
    m_onExit = [&] {
        // True on the first exit only, so a later exit does not switch the trigger on again.
        if (!std::exchange(switched, true)) {
            m_trigger->Activate(true);
        }
    };
    m_trigger->Activate(false);
    // The first leaves, its exit switches the trigger on, and that switch's walk lets both
    // arrive; the walk of the switch off ends there, so the second does not leave.
    EXPECT_EQ(TagsOf(first), "Exit Enter");
    EXPECT_EQ(TagsOf(second), "Enter");
}

TEST_F(gcEntityTriggerActivationTest, AnEntityActivatedByTheEventsArrivesOnceByItsOwnActivation)
{
    gcEntity* const first = Walker("First");
    gcEntity* const late = Walker("Late", false);
    // The late walker could be reached twice: by its own activation, which finds the trigger on,
    // and by the walk that is still running. It must arrive once. Its own arrival runs this action
    // again, which changes nothing as it is already active.
    m_onEnter = [late] { late->Activate(true); };
    m_trigger->Activate(true);
    EXPECT_EQ(TagsOf(first), "Enter");
    EXPECT_EQ(TagsOf(late), "Enter");
}

// The lists and selections of the initial controller and states.
class gcEntityInitialStatesTest : public gcEntityMessagesTest {
protected:
    // The entity is made by its member initialiser, before this body gives the template its
    // machines, so the lists have to read the template at the time they are built.
    gcEntityInitialStatesTest()
    {
        for (const char* name : {"Idle", "Run"}) {
            State(m_walker, name);
        }
        State(m_flyer, "Hover");
        m_template->GetControllers().Get(0)->SetStateMachine(0, m_walker);
        m_template->GetControllers().Get(1)->SetStateMachine(0, m_flyer);
    }

    // The entries a list built, as texts.
    template <class Build>
    static std::vector<std::string> List(Build build)
    {
        // Room for eight entries, more than these tests build. The builder writes through the
        // pointers and returns how many it filled; the rest are left out.
        char entries[8][cName::kTextSize] = {};
        char* list[8];
        for (int i = 0; i < 8; ++i) {
            list[i] = entries[i];
        }
        const int count = build(list);
        return std::vector<std::string>(list, list + count);
    }

    // Initialised in this order: the entity comes last because it is made from the template.
    gcStateMachine* m_walker = Machine("Walker");
    gcStateMachine* m_flyer = Machine("Flyer");
    gcEntityTemplate* m_template = Template("Bird12", 2);
    gcEntity* m_entity = Entity(m_template, "Bird01");
};

TEST_F(gcEntityInitialStatesTest, ListsStartWithTheDefault)
{
    // Three entries: the default and the template's two controllers.
    EXPECT_EQ(List([&](char** list) { return m_entity->BuildInitialControllerList(list); }).size(), 3u);
    EXPECT_EQ(List([&](char** list) { return m_entity->BuildInitialControllerList(list); })[0], "<default>");
    // The template's "Default Controller" names the machine while "Controller" is "<default>".
    EXPECT_EQ(List([&](char** list) { return m_entity->BuildLowLevelStateList(list); }),
              (std::vector<std::string> {"<default>", "Idle", "Run"}));
    // This index counts the controllers from 0, so 1 is the flyer's. The initial controller of an
    // entity counts from 1 instead, with 0 for the default.
    m_template->SetDefaultController(1);
    EXPECT_EQ(List([&](char** list) { return m_entity->BuildLowLevelStateList(list); }),
              (std::vector<std::string> {"<default>", "Hover"}));
    // Only slot 0 of the controllers was given a machine, so the high-level list has nothing to
    // add to the default.
    EXPECT_EQ(List([&](char** list) { return m_entity->BuildHighLevelStateList(list); }),
              std::vector<std::string> {"<default>"});

    gcEntity* const bare = Entity(nullptr, "Bare");
    EXPECT_EQ(List([&](char** list) { return bare->BuildInitialControllerList(list); }),
              std::vector<std::string> {"<default>"});
    EXPECT_EQ(List([&](char** list) { return bare->BuildLowLevelStateList(list); }),
              std::vector<std::string> {"<default>"});
}

TEST_F(gcEntityInitialStatesTest, ASelectionNamesAStateOfTheInitialControllersMachine)
{
    m_entity->SetInitialControllerIndex(1);
    // Entry 0 is the default, 1 is Idle and 2 is Run, in the order of the list built from the same
    // machine.
    m_entity->SetLowLevelStateSelection(2);
    EXPECT_EQ(m_entity->GetLowLevelStateSelection(), 2);
    EXPECT_EQ(gcStateMachine::Resolve(m_entity->GetInitialState(0))->GetName(), std::string("Run"));
    EXPECT_EQ(m_entity->GetHighLevelStateSelection(), 0);

    // Another controller's machine does not hold the state.
    m_entity->SetInitialControllerIndex(2);
    // The selection is worked out from the stored state each time it is read. The flyer's machine
    // lacks Run, so it reads 0, but the state is kept and reads 2 again under the first
    // controller.
    EXPECT_EQ(m_entity->GetLowLevelStateSelection(), 0);
    m_entity->SetInitialControllerIndex(1);
    EXPECT_EQ(m_entity->GetLowLevelStateSelection(), 2);

    // A controller outside the template's list has no machine.
    m_entity->SetInitialControllerIndex(3);
    EXPECT_EQ(m_entity->GetInitialStateMachine(0), nullptr);
    EXPECT_EQ(m_entity->GetLowLevelStateSelection(), 0);
    m_entity->SetLowLevelStateSelection(1); // no machine to pick from: kept
    m_entity->SetInitialControllerIndex(1);
    EXPECT_EQ(m_entity->GetLowLevelStateSelection(), 2);

    // Setting the index alone keeps the stored state; this call is what empties it.
    m_entity->OnInitialControllerChanged();
    EXPECT_EQ(m_entity->GetLowLevelStateSelection(), 0);
    EXPECT_EQ(m_entity->GetInitialState(0), gcStateRef());
}

TEST_F(gcEntityInitialStatesTest, SelectionZeroEmptiesIt)
{
    // No initial controller is chosen here, so the state is picked from the machine of the
    // template's default controller.
    m_entity->SetLowLevelStateSelection(1);
    ASSERT_EQ(m_entity->GetLowLevelStateSelection(), 1);
    m_entity->SetLowLevelStateSelection(0);
    EXPECT_EQ(m_entity->GetInitialState(0), gcStateRef());
    EXPECT_EQ(m_entity->GetLowLevelStateSelection(), 0);
}

TEST_F(gcEntityInitialStatesTest, ATemplateChangeEmptiesTheSelectionsAndNamesAnUnnamedEntity)
{
    m_entity->SetLowLevelStateSelection(1);
    m_entity->OnTemplateChanged();
    EXPECT_EQ(m_entity->GetInitialState(0), gcStateRef());
    // An entity that already has a name keeps it when its template changes.
    EXPECT_EQ(m_entity->GetName(), std::string("Bird01"));

    m_entity->SetName("");
    m_entity->OnTemplateChanged();
    const std::string name = m_entity->GetName();
    ASSERT_EQ(name.size(), 6u);
    // The new name takes the template's name without its digits and adds two of its own: Bird12
    // gives Bird and two digits, six characters in all.
    EXPECT_EQ(name.substr(0, 4), "Bird");
    // The casts keep isdigit defined for characters that are negative as plain char.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(name[4])) && std::isdigit(static_cast<unsigned char>(name[5])));
}

TEST_F(gcEntityInitialStatesTest, AHandlerIsListedByItsMessage)
{
    // The list may hold an empty entry, and its name must still be readable.
    m_entity->GetMessageHandlers().Add(nullptr);
    Handler(m_entity, m_attack, gcMessageHandler::kTrap);
    char text[gcEvent::kNameSize] = "";
    m_entity->GetMessageHandlerName(0, text);
    EXPECT_STREQ(text, "<none>");
    m_entity->GetMessageHandlerName(1, text);
    EXPECT_STREQ(text, "Attack");
}

} // namespace
