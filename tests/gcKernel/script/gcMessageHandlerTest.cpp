// The handler of objects that run no machine, and the system messages: the static table and
// the look-up through the game's enumeration.

#include "StateMachineTestSupport.h"

#include "gcKernel/script/gcMessageHandler.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using M = gcStateMessages;

// Adds handlers to the state machine fixture. m_handlers owns them, so the pointers that the tests
// hold are borrowed and last as long as the fixture.
class gcMessageHandlerTest : public StateMachineTest {
protected:
    gcMessageHandler* Make(gcMessageHandler::gcAction action)
    {
        gcMessageHandler* const handler = gcMessageHandler::New(&m_pool, nullptr);
        m_handlers.emplace_back(handler);
        // Every handler made here answers to the same message, so the cases differ only in their
        // action and in what it has to run.
        handler->SetMessage(m_attack);
        handler->SetAction(action);
        return handler;
    }
    static tStep* AddStep(gcEvent& event, tStep::tDoes does, float result)
    {
        // The event may be a member of a larger object, as a function's is, so the pool is looked
        // up from the event's address. That address therefore has to lie in pool memory.
        tStep* const step = tStep::New(cMemPool::GetPoolFromPtr(&event), nullptr);
        // The tag is the same for all steps because the tests only count log entries: one entry
        // means that one step ran.
        step->tag = "ran";
        step->does = does;
        step->result = result;
        event.GetExpressions().AddExpression(step);
        return step;
    }

    struct tDelete {
        void operator()(gcMessageHandler* h) const { delete h; }
    };
    std::vector<std::unique_ptr<gcMessageHandler, tDelete>> m_handlers;
};

TEST_F(gcMessageHandlerTest, EachActionHandlesOrPassesTheMessage)
{
    gcFunction* const heal = MakeLive<gcFunction>("Heal");
    AddStep(heal->GetOnCalled(), tStep::kHandle, 5.0f);
    gcFunction* const pass = MakeLive<gcFunction>("Pass");
    AddStep(pass->GetOnCalled(), tStep::kPass, 6.0f);

    gcMessageHandler* const event = Make(gcMessageHandler::kEvent);
    AddStep(*event->GetEvent(), tStep::kHandle, 2.0f);
    gcMessageHandler* const passing = Make(gcMessageHandler::kEvent);
    AddStep(*passing->GetEvent(), tStep::kPass, 3.0f);
    gcMessageHandler* const noEvent = Make(gcMessageHandler::kEvent);
    gcMessageHandler* const function = Make(gcMessageHandler::kFunction);
    function->SetFunction(heal);
    gcMessageHandler* const passingFunction = Make(gcMessageHandler::kFunction);
    passingFunction->SetFunction(pass);
    gcMessageHandler* const lost = Make(gcMessageHandler::kFunction);
    gcMessageHandler* const trap = Make(gcMessageHandler::kTrap);
    // The cast makes an action other than the three used above; such a handler must run nothing
    // and pass the message on.
    gcMessageHandler* const unknown = Make(gcMessageHandler::gcAction(7));

    // Handling and result are independent: a step that passes gives false but still delivers its 3
    // or 6. An event without steps handles the message although it counts as empty, while a
    // function handler without a function lets it through. The trap is the reverse of the empty
    // event: it runs nothing and handles, yet is not empty.
    const struct {
        gcMessageHandler* handler;
        bool handled;
        float result;
        size_t runs;
        bool empty;
    } cases[] = {
        {event, true, 2.0f, 1, false},
        {passing, false, 3.0f, 1, false},
        {noEvent, true, 0.0f, 0, true},
        {function, true, 5.0f, 1, false},
        {passingFunction, false, 6.0f, 1, false},
        {lost, false, 0.0f, 0, true},
        {trap, true, 0.0f, 0, false},
        {unknown, false, 0.0f, 0, true},
    };
    for (const auto& c : cases) {
        // The handler's own text serves as the label in failure messages, so a failing row can be
        // told from the others.
        char text[gcText::kLineSize] = "";
        gcText line(text);
        c.handler->GetText(line);
        gcEventParams params; // handled, as the callers set it
        // Starting from -1 shows that Process writes the result even when nothing runs: those rows
        // expect 0.
        float result = -1.0f;
        EXPECT_EQ(c.handler->Process(params, m_data, &result), c.handled) << text;
        EXPECT_EQ(result, c.result) << text;
        EXPECT_EQ(TakeLog().size(), c.runs) << text;
        EXPECT_EQ(c.handler->IsEmpty(), c.empty) << text;
    }

    // With events disabled even the trap, which handled the message above, lets it pass, and the
    // result is still set to 0.
    gcEvent::EnableEvents(false);
    float result = -1.0f;
    EXPECT_FALSE(trap->Process(m_params, m_data, &result));
    EXPECT_EQ(result, 0.0f);
    // The enable state is static, so it has to be restored before anything else runs.
    gcEvent::EnableEvents(true);

    // A message that names no entry leaves the handler with nothing to run.
    trap->SetMessage({});
    EXPECT_TRUE(trap->IsEmpty());
    char text[gcText::kLineSize] = "";
    gcText line(text);
    function->GetText(line);
    // The order is action, message, then the name of the function.
    EXPECT_STREQ(text, "Function: Attack: Heal");
}

TEST_F(gcMessageHandlerTest, AHandlerKeepsOnlyWhatItsActionUses)
{
    gcMessageHandler* const handler = Make(gcMessageHandler::kFunction);
    EXPECT_EQ(handler->GetAction(), gcMessageHandler::kFunction);
    handler->SetFunction(MakeLive<gcFunction>("Heal"));
    // Changing the action drops the function and leaves an empty event in its place, which is why
    // Process now returns true with nothing to run.
    handler->SetAction(gcMessageHandler::kEvent);
    float result = 0.0f;
    EXPECT_TRUE(handler->Process(m_params, m_data, &result)) << "an empty event handles";
    // Going back does not restore Heal: the function has to be set again after each change of
    // action.
    handler->SetAction(gcMessageHandler::kFunction);
    EXPECT_TRUE(handler->IsEmpty()) << "the function went with the action";
    EXPECT_EQ(gcMessageHandler::New(&m_pool, nullptr)->GetAction(), gcMessageHandler::kEvent);
}

TEST_F(gcMessageHandlerTest, TheSystemMessagesAreTheGamesEnumerationEntriesByNumber)
{
    // Goes both ways: the number leads to the entry, and the entry back to the same number.
    for (int n = 0; n < M::kNumSystemMessages; ++n) {
        const gcEnumEntryRef message = Sys(M::gcSystemMessage(n));
        EXPECT_EQ(message, m_systemMessages->Get(n));
        EXPECT_EQ(M::FindSystemMessage(message), n);
    }
    // Both an entry of another enumeration and an empty reference give -1, so 0 remains free for
    // the first message.
    EXPECT_EQ(M::FindSystemMessage(m_attack), -1);
    EXPECT_EQ(M::FindSystemMessage({}), -1);

    // Past the end of a shorter enumeration: a reference that is not valid in it.
    gcEnumeration* const shorter = MakeLive<gcEnumeration>("Few");
    gcEnumEntryRef first;
    // One entry is enough to make the enumeration too short for the message looked up next.
    shorter->AddNew(gcEnumerationEntry::New(&m_pool, shorter), &first);
    // The enumeration is set statically, so from here on the look-up in both directions goes
    // through the shorter one.
    M::SetEnumeration(shorter);
    const gcEnumEntryRef past = Sys(M::kStateTimer);
    EXPECT_FALSE(shorter->IsValid(past.sub, 0));
    EXPECT_EQ(M::FindSystemMessage(past), -1);
    gcStateMachine* const machine = Machine("Guard");
    // The handler is registered under the same invalid reference that sending the message leads
    // to. Comparing the two alone could match, so the empty log shows that an invalid message is
    // not delivered.
    OnDefault(machine, past, "never");
    gcStateInfo info;
    info.Reset(machine);
    EXPECT_EQ(info.Send(M::kStateTimer, m_params, m_data), 0.0f);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(gcMessageHandlerTest, TheStaticTableListsEveryMessageOnceInItsOwnOrder)
{
    const cEnum* const table = cGetEnum(M::gcSystemMessage {});
    EXPECT_STREQ(table->GetName(), "System Messages");
    // Two views of one walk: order keeps the values by position in the table, and seen counts how
    // often each occurs.
    std::vector<int> order;
    std::vector<int> seen(M::kNumSystemMessages, 0);
    for (const cEnum::cEntry* e = table->GetFirst(); e != nullptr; e = e->GetNext()) {
        order.push_back(e->GetValue());
        // These two must be assertions that end the test, because the value is used as an index
        // right after them.
        ASSERT_GE(e->GetValue(), 0);
        ASSERT_LT(e->GetValue(), M::kNumSystemMessages);
        ++seen[static_cast<size_t>(e->GetValue())];
        // Compares just the first seven characters, the length of "Applied".
        EXPECT_EQ(std::strncmp(e->GetDescription(), "Applied", 7), 0) << e->GetName();
    }
    EXPECT_EQ(seen, std::vector<int>(M::kNumSystemMessages, 1));
    // Gives the position in the table, not the value. That each value occurs exactly once was
    // checked above, so the first hit is the only one.
    const auto at = [&](int value) { return std::find(order.begin(), order.end(), value) - order.begin(); };
    // The table is not held to numeric order: the checks fix which messages stand next to each
    // other, and the last one closes the list.
    EXPECT_EQ(at(M::kLoadComplete), at(M::kUIConfirm) + 1);
    EXPECT_EQ(at(M::kUIBack), at(M::kLoadComplete) + 1);
    EXPECT_EQ(at(M::kUIMouseEnter), at(M::kUIMButtonDown) + 1);
    EXPECT_EQ(at(M::kUIMouseExit), at(M::kUIMouseEnter) + 1);
    EXPECT_EQ(at(M::kCameraModeSet), at(M::kUIMouseExit) + 1);
    EXPECT_EQ(at(M::kEntityPostUpdate), M::kNumSystemMessages - 1);
    // A sample with exact texts. The stored name is the enumerator without its leading k.
    const struct {
        M::gcSystemMessage message;
        const char* name;
        const char* description;
    } entries[] = {
        {M::kStateEnter, "StateEnter", "Applied when changing into a new state machine state"},
        {M::kUIRButtonDblPressed, "UIRButtonDblPressed", "Applied when Right Mouse Button Double Clicked over a control"},
        {M::kUIMButtonDown, "UIMButtonDown", "Applied when Middle Mouse Button is Down over a control"},
        {M::kFcOnExtinguish, "FcOnExtinguish", "Applied when all flames on the entity are extinguished"},
    };
    for (const auto& e : entries) {
        const cEnum::cEntry* const entry = table->Find(e.message);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->GetName(), e.name);
        EXPECT_STREQ(entry->GetDescription(), e.description);
    }
}

} // namespace
