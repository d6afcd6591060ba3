// State machine families as data: the virtual state table, the state list and the names of
// overriding states, the parent checks, re-pointing parent states, the stored form (a machine
// read before its parent too), copies, texts and the handlers' action rule.

#include "StateMachineTestSupport.h"

#include "gcKernel/script/gcText.h"

namespace {

using M = gcStateMessages;

std::string TextOf(const gcStateRef& state, bool any = false)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    gcStateMachine::AppendText(state, text, any);
    return line;
}

std::vector<std::string> StateList(const gcStateMachine& machine)
{
    // BuildStateList gets only a pointer and no size, so the buffer must have room for
    // kMaxStateList entries. Only the first count of them are filled.
    std::vector<gcStateRef> list(gcStateMachine::kMaxStateList);
    const int count = machine.BuildStateList(list.data());
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(TextOf(list[static_cast<size_t>(i)]));
    }
    return names;
}

// Base runs X and W; Mid overrides X with Y and adds V; Top overrides Y with Z.
class gcStateMachineTest : public StateMachineTest {
protected:
    // The fields are initialized in the order they are declared, so each machine and state comes
    // after its parent. This also fixes the slots: X and W are 0 and 1 in Base, Y and V are 0 and
    // 1 in Mid, and Z is 0 in Top.
    gcStateMachine* base = Machine("Base");
    gcStateMachine* mid = Machine("Mid", base);
    gcStateMachine* top = Machine("Top", mid);
    gcState* x = State(base, "X");
    gcState* w = State(base, "W");
    gcState* y = State(mid, "Y", x);
    gcState* v = State(mid, "V");
    gcState* z = State(top, "Z", y);
};

TEST_F(gcStateMachineTest, TheTableMapsEveryInheritedSlotToItsMostDerivedOverride)
{
    const struct {
        gcStateMachine* running;
        gcState* state;
        gcState* runs; // null: maps to nothing
    } cases[] = {
        {base, x, x}, {base, w, w}, {base, y, nullptr},
        {mid, x, y}, {mid, w, w}, {mid, y, y}, {mid, v, v}, {mid, z, nullptr},
        {top, x, z}, {top, y, z}, {top, z, z}, {top, w, w}, {top, v, v},
    };
    for (const auto& c : cases) {
        // A state maps to nothing when it belongs to a descendant of the running machine, as Y
        // does for Base: the table reaches up the family, not down.
        const gcStateRef expected = c.runs != nullptr ? Ref(c.runs) : gcStateRef();
        // The qualified calls choose the name of one base class. Called plainly, GetName on Z
        // would give "X", the name of the state at the root of its overrides, and the message
        // would not tell the two apart.
        EXPECT_EQ(c.running->GetVirtualState(Ref(c.state)), expected)
            << c.running->cObject::GetName() << " " << c.state->cNamed::GetName();
    }
    EXPECT_EQ(top->GetVTable().GetSize(), 2 + 2 + 1);
    // The slots of the ancestors come first, two of Base and two of Mid, so Top's own slots begin
    // at 4.
    EXPECT_EQ(top->GetVTableOffset(), 4);
    EXPECT_TRUE(top->IsInVTable(Ref(z)));
    // X is still a valid name to look up, but its slot now holds Z, so X itself is no longer an
    // entry of the table.
    EXPECT_FALSE(top->IsInVTable(Ref(x)));
    EXPECT_EQ(top->GetVirtualState(gcStateRef(top, {})), gcStateRef());
}

TEST_F(gcStateMachineTest, TheStateListShowsEachInheritedSlotOnceUnderItsRootName)
{
    // The machine's own states come first, then those of its ancestors, nearest first. Z stands
    // for the slot it shares with Y and X, so it appears once, with Top as its machine and X as
    // its name.
    EXPECT_EQ(StateList(*top), std::vector<std::string>({"Top.X", "Mid.V", "Base.W"}));
    EXPECT_EQ(StateList(*mid), std::vector<std::string>({"Mid.X", "Mid.V", "Base.W"}));
    EXPECT_EQ(StateList(*base), std::vector<std::string>({"Base.X", "Base.W"}));
    EXPECT_STREQ(z->GetName(), "X");
    EXPECT_STREQ(v->GetName(), "V");

    // Positions in the list: the initial state and a state's parent state.
    top->SetInitialState(1);
    // Positions of the initial state count from 0: in the list Top.X, Mid.V, Base.W, position 1 is
    // V.
    EXPECT_EQ(top->GetInitialStateRef(), Ref(v));
    EXPECT_EQ(top->GetInitialState(), 1);
    // Parent positions are one higher than the list entries, because 0 is kept for "no parent".
    // Entry 0 therefore reads as 1, and setting 2 below picks entry 1, which is V.
    EXPECT_EQ(z->GetParentState(), 1); // Y is entry 0 of Mid's list
    z->SetParentState(2);
    EXPECT_EQ(z->GetParent(), Ref(v));
    z->SetParentState(0);
    EXPECT_EQ(z->GetParent(), gcStateRef());
    EXPECT_EQ(x->GetParentState(), 0);
}

TEST_F(gcStateMachineTest, TheEditorsRecordsFollowTheFamily)
{
    const cPropertyGroup* const group = z->GetProperties();
    const cPropertyDesc* const name = group->FindProperty("Name");
    const cPropertyDesc* const parent = group->FindProperty("Parent State");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(parent, nullptr);
    EXPECT_FALSE(name->IsApplicable(*z)) << "an override shows its root's name";
    EXPECT_TRUE(name->IsApplicable(*x));
    EXPECT_TRUE(parent->IsApplicable(*z));
    EXPECT_FALSE(parent->IsApplicable(*x)) << "Base has no parent";
    // The record takes the same shifted positions as SetParentState, so 2 is V here too.
    ASSERT_TRUE(parent->SetValue(*z, 2));
    EXPECT_EQ(z->GetParent(), Ref(v));

    const cPropertyDesc* const initial = top->GetProperties()->FindProperty("Initial State");
    ASSERT_NE(initial, nullptr);
    // Initial states are not shifted: 2 is the third entry of Top's list, Base.W.
    ASSERT_TRUE(initial->SetValue(*top, 2));
    EXPECT_EQ(top->GetInitialStateRef(), Ref(w));

    // The owned arrays: a state set into a slot gets an id for it; entries are labelled
    // with their messages.
    const cPropertyDesc* const states = base->GetProperties()->FindProperty("States");
    ASSERT_NE(states, nullptr);
    // The empty slot gets index 2, behind X and W, and counts as an element of the list.
    base->GetStates().Add(nullptr);
    EXPECT_EQ(states->GetCount(*base), 3);
    gcState* const added = gcState::New(&m_pool, base);
    // SetValue puts the state into the slot and NotifyChanged then reports the edit. The new id is
    // checked only after both, and it has to resolve to the state in slot 2.
    ASSERT_TRUE(states->SetValue(*base, added, 2));
    states->NotifyChanged(*base);
    EXPECT_EQ(added->GetHandle().GetIndex(), 2);
    EXPECT_EQ(gcStateMachine::Resolve(Ref(added)), added);
    OnDefault(mid, m_flee, "flee");
    On(x, m_attack, "attack");
    const struct {
        const cBase* object;
        const char* list;
        int index;
        const char* label;
    } labels[] = {
        {mid, "Default Handlers", 0, "Flee"},
        {x, "Handlers", 0, "Attack"},
    };
    for (const auto& l : labels) {
        const cPropertyDesc* const record = l.object->GetProperties()->FindProperty(l.list);
        ASSERT_NE(record, nullptr) << l.list;
        char label[cPropertyListParams::kLabelSize] = "";
        ASSERT_TRUE(record->GetElementLabel(*l.object, l.index, label));
        EXPECT_STREQ(label, l.label);
    }
}

TEST_F(gcStateMachineTest, AParentThatDerivesFromTheMachineIsRefused)
{
    const struct {
        gcStateMachine* machine;
        gcStateMachine* parent;
        // A refused parent leaves the machine with none, not with the one it had: Mid starts below
        // Base, and after being offered itself its parent is null. Top may skip Mid and derive
        // from Base directly.
        gcStateMachine* kept;
    } cases[] = {
        {base, top, nullptr}, {base, mid, nullptr}, {base, base, nullptr}, {mid, mid, nullptr}, {top, base, base},
    };
    for (const auto& c : cases) {
        // The parent is put back after each case, so the next one starts from the full family.
        gcStateMachine* const before = c.machine->GetParent();
        c.machine->SetParent(c.parent);
        EXPECT_EQ(c.machine->GetParent(), c.kept) << c.machine->cObject::GetName() << " " << c.parent->cObject::GetName();
        c.machine->SetParent(before);
    }
    // The question is put to the ancestor: the answer is true when the machine passed in derives
    // from the one that is asked.
    EXPECT_TRUE(base->HasParent(top));
    EXPECT_FALSE(top->HasParent(base));
    // The direction is the other way round here: the state is asked whether the given machine is
    // an ancestor of its own machine.
    EXPECT_TRUE(z->IsParentStateMachine(base));
    EXPECT_FALSE(x->IsParentStateMachine(top));
}

TEST_F(gcStateMachineTest, ResetPointsParentStatesAtTheOverridesOfTheParentMachine)
{
    z->SetParent(Ref(x)); // Mid has overridden X since
    gcState* const loose = State(top, "Loose");
    // A pair that has an id but no machine, which Reset has to complete from the family.
    loose->SetParent(gcStateRef({}, x->GetHandle()));
    top->Reset(&m_pool, false);
    // Z pointed at X, past Mid's override. Reset looks X up in Top's parent machine, where that
    // slot belongs to Y.
    EXPECT_EQ(z->GetParent(), Ref(y));
    EXPECT_EQ(loose->GetParent(), gcStateRef(mid, x->GetHandle())) << "the machine's parent, the id kept";

    // Base has no parent machine, so a parent state in it cannot mean anything, and the Reset
    // below empties it.
    x->SetParent(Ref(v));
    base->Reset(&m_pool, false);
    EXPECT_EQ(x->GetParent(), gcStateRef()) << "no parent machine: no parent state";
    // The search goes down from X through Y to Z. V has no override in Top, so it is its own
    // answer.
    EXPECT_EQ(top->FindDerivedState(Ref(x)), Ref(z));
    EXPECT_EQ(top->FindDerivedState(Ref(v)), Ref(v));
    EXPECT_EQ(top->FindDerivedState(gcStateRef(top, {})), gcStateRef());
    // The derived state is the first argument and the one it should derive from the second.
    EXPECT_TRUE(gcStateMachine::IsDerivedFrom(Ref(z), Ref(x)));
    EXPECT_FALSE(gcStateMachine::IsDerivedFrom(Ref(x), Ref(z)));
}

TEST_F(gcStateMachineTest, AMachineReadBeforeItsParentBuildsItsTableWhenFirstNeeded)
{
    // Base and Mid were made here, never loaded: a Top read now cannot build its table.
    gcStateMachine* const read = Machine("Read");
    ASSERT_TRUE(RoundTrip(*top, *read));
    EXPECT_EQ(read->GetParent(), mid);
    // The parent is already known by name at this point, but its slots could not be laid out while
    // reading.
    EXPECT_FALSE(read->HasVTable());

    // Slot 0 of the machine read back holds its own copy of Z, a different object from z in Top.
    gcState* const copyOfZ = read->Get(0);
    On(copyOfZ, Sys(M::kStateEnter), "Z enter");
    gcStateInfo info;
    // W belongs to Base and has no override, so the change to X below is a real change of state.
    Start(info, read, w);
    info.ChangeState(Ref(x), m_params, m_data, cTimeValue(gcStateInfo::kNoTimer), false);
    // X can only lead to the copy through the table, so the table must have been built by now
    // although nobody called BuildVTable.
    EXPECT_EQ(info.GetPendingState(), Ref(copyOfZ));
    info.Send(m_attack, m_params, m_data);
    EXPECT_EQ(info.GetCurState(), Ref(copyOfZ));
    EXPECT_TRUE(read->HasVTable());
}

TEST_F(gcStateMachineTest, ATableThatNamesAReleasedParentMapsItsSlotsToNothing)
{
    // This parent is not made with Machine because the test deletes it itself halfway through. Its
    // GUID is set before it is added to the manager.
    gcStateMachine* const parent = gcStateMachine::New(&m_pool, nullptr);
    parent->SetGUID(cGUID(0xD1Eu, 1u));
    ASSERT_TRUE(cManager::Add(parent));
    gcState* const kept = State(parent, "Kept");
    gcStateMachine* const child = Machine("Child", parent);
    State(child, "Own");
    const gcStateRef keptRef = Ref(kept);
    // The lookup also makes sure that the child's table exists and names the parent's state before
    // the parent goes.
    ASSERT_EQ(child->GetVirtualState(keptRef), keptRef);

    delete parent;
    EXPECT_EQ(child->GetVirtualState(keptRef), gcStateRef());
    // Slot 0 is the first of the parent's slots. The table keeps the slot after the deletion, but
    // it is no longer valid and gives an empty pair.
    EXPECT_FALSE(child->GetVTable()[0].IsValid());
    EXPECT_EQ(child->GetVTable()[0].Get(), gcStateRef());
}

TEST_F(gcStateMachineTest, AMachineReadsBackWithItsSlotsHandlersAndFamily)
{
    gcStateFunction* const alert = gcStateFunction::New(&m_pool, mid);
    alert->SetName("Alert");
    mid->AddFunction(alert);
    mid->GetStates().Add(nullptr); // an empty slot stays empty
    mid->SetInitialStateRef(Ref(v));
    ChangeOn(v, m_attack, y)->SetNextTimer(tConstant::Make(&m_pool, 2.0f));
    OnDefault(mid, m_flee, "flee");
    m_lastDefault->GetExceptIn().SetSize(1, Ref(y));
    // The table is built before writing, after all the slots are in place.
    mid->BuildVTable();

    gcStateMachine* const read = Machine("Read");
    ASSERT_TRUE(RoundTrip(*mid, *read));
    // Y, V and the empty slot: the empty one is stored as well, or the indices inside the ids of
    // later states would no longer fit.
    ASSERT_EQ(read->GetStates().GetSize(), 3);
    EXPECT_EQ(read->GetStates().Get(2), nullptr);
    // The ids are stored with the states and not given out anew, so pairs written elsewhere still
    // resolve.
    EXPECT_EQ(read->Get(0)->GetHandle(), y->GetHandle());
    EXPECT_EQ(read->Get(0)->GetParent(), Ref(x));
    EXPECT_EQ(read->GetParent(), base);
    EXPECT_EQ(read->GetInitialStateRef(), Ref(v)) << "names the source, as written";
    ASSERT_EQ(read->GetFunctions().GetSize(), 1);
    EXPECT_STREQ(read->GetFunctions().Get(0)->GetName(), "Alert");
    ASSERT_EQ(read->GetDefaultHandlers().GetSize(), 1);
    EXPECT_EQ(read->GetDefaultHandlers().Get(0)->GetExceptIn().GetSize(), 1);
    const gcStateHandler* const change = read->Get(1)->GetHandlers().Get(0);
    ASSERT_NE(change, nullptr);
    char line[gcText::kLineSize] = "";
    gcText text(line);
    change->GetText(text);
    // The target still names Mid, the machine that was written, and not the one read into. Y is
    // shown under the name of its root, X.
    EXPECT_STREQ(line, "ChangeState: Attack: Mid.X");
}

// A handler's own level is an empty block around the handler base's, which it does not
// store a second time.
TEST_F(gcStateMachineTest, AHandlerStoresItsBaseOnce)
{
    const gcStateHandler* const change = ChangeOn(x, m_attack, w);
    const Bytes written = WriteDataFile(m_folder.Path("handler.dat"), [&](cFile& file) { change->Write(file); });
    // The expected bytes are put together by hand: one block with the handler's version, and
    // inside it what the base writes.
    const Bytes expected = WriteDataFile(m_folder.Path("expected.dat"), [&](cFile& file) {
        // The block stays open until the lambda ends, so the base's data lands inside it.
        const cWriteBlock block(file, gcStateHandler::kVersion);
        change->gcStateHandlerBase::Write(file);
    });
    EXPECT_EQ(written, expected);
}

TEST_F(gcStateMachineTest, ACopyNamesItsOwnStatesAndBuildsItsOwnTable)
{
    top->SetInitialStateRef(Ref(z));
    gcState* const u = State(top, "U");
    ChangeOn(z, m_attack, u);
    // The source has its table when it is copied, so the missing table checked below shows that it
    // is not taken over.
    top->BuildVTable();

    gcStateMachine* const copy = Machine("Copy");
    *copy = *top;
    // A pair that named a state of the source now names the copy, with the same id. The target of
    // the change below is moved over in the same way.
    EXPECT_EQ(copy->GetInitialStateRef(), gcStateRef(copy, z->GetHandle()));
    EXPECT_EQ(copy->Get(0)->GetHandlers().Get(0)->GetState(), gcStateRef(copy, u->GetHandle()));
    EXPECT_FALSE(copy->HasVTable());
    // X is a state of Base and belongs to neither machine, but looked up in the copy it leads to
    // the copy's Z.
    EXPECT_EQ(copy->GetVirtualState(Ref(x)), gcStateRef(copy, z->GetHandle()));

    gcStateInfo info;
    // No state is given, so the copy starts in its own initial state, its Z, and the handler there
    // takes the Attack.
    Start(info, copy);
    Send(info, m_attack);
    EXPECT_EQ(info.GetCurState(), gcStateRef(copy, u->GetHandle()));
}

TEST_F(gcStateMachineTest, PairsAndHandlersAsScriptsShowThem)
{
    // Flipping a bit in the upper half changes the id but keeps the slot index 1 of W. The slot is
    // occupied by a state with another id, so the text shows the slot number.
    const cSubHandleT<gcState> moved(w->GetHandle().GetValue() ^ 0x00020000u);
    const struct {
        gcStateRef pair;
        bool any;
        const char* text;
    } cases[] = {
        {Ref(z), false, "Top.X"},
        {Ref(v), false, "Mid.V"},
        {gcStateRef(base, {}), false, "Base.<none>"},
        {gcStateRef(base, {}), true, "Base.<any>"},
        {gcStateRef(base, moved), false, "Base.<1>"},
        {gcStateRef(base, cSubHandleT<gcState>(0x00030009u)), false, "Base.?\?\?"},
        {gcStateRef({}, x->GetHandle()), false, "<none>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextOf(c.pair, c.any), c.text);
    }

    gcStateHandler* const change = ChangeOn(x, m_attack, w);
    // No action is set, so this is a trap, as its text below says.
    gcStateHandler* const trap = gcStateHandler::New(&m_pool, x);
    x->GetHandlers().Add(trap);
    trap->SetMessage(m_flee);
    const struct {
        const gcStateHandlerBase* handler;
        const char* text;
        const char* name;
    } handlers[] = {
        {change, "ChangeState: Attack: Base.W", "Attack"},
        {trap, "Trap: Flee", "Flee"},
    };
    for (const auto& h : handlers) {
        char line[gcText::kLineSize] = "";
        gcText text(line);
        h.handler->GetText(text);
        EXPECT_STREQ(line, h.text);
        char name[gcEvent::kNameSize] = "";
        h.handler->GetName(name);
        EXPECT_STREQ(name, h.name);
    }
    char name[gcEvent::kNameSize] = "";
    x->GetHandlerName(1, name);
    EXPECT_STREQ(name, "Flee");
    x->GetHandlerName(5, name);
    EXPECT_STREQ(name, "<none>");
}

TEST_F(gcStateMachineTest, AHandlerKeepsOnlyWhatItsActionUses)
{
    gcStateHandler* const handler = gcStateHandler::New(&m_pool, x);
    x->GetHandlers().Add(handler);
    handler->SetAction(gcStateHandlerBase::kEvent);
    gcEvent* const first = handler->GetEvent();
    first->GetExpressions().AddExpression(tProbe::Make(&m_pool, 1));
    // A trap uses no event, so the change of action drops the event with its probe, and first must
    // not be used from here on.
    handler->SetAction(gcStateHandlerBase::kTrap);
    EXPECT_FALSE(handler->HasEventObject());
    handler->SetAction(gcStateHandlerBase::kEvent);
    ASSERT_TRUE(handler->HasEventObject());
    // Going back to kEvent gives a new, empty event; the probe added before does not come back.
    EXPECT_TRUE(handler->GetEvent()->IsEmpty());

    handler->SetAction(gcStateHandlerBase::kFunction);
    handler->SetFunction(gcStateFunctionRef(base, cSubHandleT<gcStateFunction>(0x00010000u)));
    // The function goes when the new action has no use for it. Setting the action therefore comes
    // before setting what it uses.
    handler->SetAction(gcStateHandlerBase::kChangeState);
    EXPECT_EQ(handler->GetFunction(), gcStateFunctionRef());
    handler->SetState(Ref(w));
    // Plain and forced changes both use a target state, so switching between them keeps it. The
    // switch to a trap below empties it.
    handler->SetAction(gcStateHandlerBase::kForceChangeState);
    EXPECT_EQ(handler->GetState(), Ref(w));
    handler->SetAction(gcStateHandlerBase::kTrap);
    EXPECT_EQ(handler->GetState(), gcStateRef());

    // The editor's record runs the same rule.
    const cPropertyDesc* const action = handler->GetProperties()->FindProperty("Action");
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->SetValue(*handler, int32_t {gcStateHandlerBase::kEvent}));
    // SetValue on the record only stores the number. The checks follow the notification, after
    // which the handler has its event.
    action->NotifyChanged(*handler);
    EXPECT_TRUE(handler->HasEventObject());
}

} // namespace
