// State machine blocks: the bytes as a file holding an outer block of pairs, a word that picks
// a state machine or a message handler and that object's block, read into one object per
// class, so that a kept object is read again. The machines the seeds derive from are live,
// as loaded data would be. Versions, counts, slots and embedded objects that do not fit must
// fail the read; whatever reads must answer its family's questions for every state it holds
// (the table, the state list, the overrides, the names and texts), take state changes to
// each, reset, visit its references and copy itself, and nothing may stay behind once the
// objects are deleted. No script is run.

#include "support/FuzzDataFile.h"
#include "support/FuzzScript.h"

#include "gcKernel/script/gcMessageHandler.h"
#include "gcKernel/script/gcStateHandler.h"
#include "gcKernel/script/gcStateInfo.h"
#include "gcKernel/script/gcStateMachine.h"

#include "cFoundation/io/cReadBlock.h"

#include <vector>

namespace {

constexpr int kMaxObjects = 8;
constexpr unsigned int kMachine = 0;
constexpr unsigned int kClasses = 2;

void InspectHandler(gcStateHandlerBase& handler, cMemPool* pool)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    handler.GetText(text);
    char name[gcEvent::kNameSize] = "";
    handler.GetName(name);
    if (handler.HasEventObject()) {
        fuzz::InspectEvent(*handler.GetEvent(), pool);
    }
}

void InspectState(gcStateMachine& machine, gcState& state, cMemPool* pool)
{
    const gcStateRef pair(&machine, state.GetHandle());
    char line[gcText::kLineSize] = "";
    gcText text(line);
    gcStateMachine::AppendText(pair, text);
    gcStateMachine::AppendText(state.GetParent(), text, true);
    machine.GetVirtualState(pair);
    machine.GetVirtualState(state.GetParent());
    machine.FindDerivedState(state.GetParent());
    machine.IsParentState(pair);
    machine.IsDerived(pair);
    machine.IsInVTable(pair);
    state.GetParentState();
    for (int i = 0; i <= state.GetHandlers().GetSize(); ++i) {
        char name[gcEvent::kNameSize] = "";
        state.GetHandlerName(i, name);
        if (i < state.GetHandlers().GetSize() && state.GetHandlers().Get(i) != nullptr) {
            InspectHandler(*state.GetHandlers().Get(i), pool);
        }
    }
}

void InspectMachine(gcStateMachine& machine, cMemPool* pool)
{
    gcStateInfo info;
    info.Reset(&machine);
    for (int i = 0; i < machine.GetStates().GetSize(); ++i) {
        if (gcState* const state = machine.Get(i)) {
            InspectState(machine, *state, pool);
            info.ChangeState(gcStateRef(&machine, state->GetHandle()), gcEventParams(), gcEventStackData(), cTimeValue(1),
                             i % 2 == 0);
        }
    }
    for (int i = 0; i < machine.GetFunctions().GetSize(); ++i) {
        if (gcStateFunction* const function = machine.GetFunctions().Get(i)) {
            fuzz::InspectEvent(function->GetOnCalled(), pool);
        }
    }
    for (int i = 0; i < machine.GetDefaultHandlers().GetSize(); ++i) {
        if (gcStateDefaultHandler* const handler = machine.GetDefaultHandlers().Get(i)) {
            InspectHandler(*handler, pool);
            handler->Accepts(machine.GetInitialStateRef());
        }
    }
    std::vector<gcStateRef> states(gcStateMachine::kMaxStateList);
    machine.BuildStateList(states.data());
    machine.GetInitialState();
    std::vector<gcStateFunctionRef> functions(static_cast<size_t>(machine.GetFunctions().GetSize()) + 1);
    machine.BuildSubObjectList(functions.data());
    for (int i = 0; i < machine.GetVTable().GetSize(); ++i) {
        machine.GetVTable()[i].Get();
    }
    machine.Reset(pool, false);
    machine.VisitReferences(0, nullptr, nullptr, nullptr, 0);
    gcStateMachine* const copy = gcStateMachine::New(pool, nullptr);
    *copy = machine;
    copy->GetVirtualState(machine.GetInitialStateRef());
    delete copy;
}

void InspectMessageHandler(gcMessageHandler& handler, cMemPool* pool)
{
    char line[gcText::kLineSize] = "";
    gcText text(line);
    handler.GetText(text);
    char name[gcEvent::kNameSize] = "";
    handler.GetName(name);
    handler.IsEmpty();
    handler.VisitReferences(0, nullptr, nullptr, nullptr, 0);
    delete handler.Copy(pool, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScriptData s_named;
    static fuzz::DataFileScope scope("fuzz stateMachineBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.sm", data, size, [&](cFile& file) {
        gcStateMachine* machine = nullptr;
        gcMessageHandler* handler = nullptr;
        cReadBlock outer(file, 1, false);
        for (int i = 0; i < kMaxObjects && outer.GetBytesLeft() > 0; ++i) {
            unsigned int pick = 0;
            outer.Read(pick);
            if (pick % kClasses == kMachine) {
                machine = machine != nullptr ? machine : gcStateMachine::New(pool, nullptr);
                if (machine != nullptr && machine->Read(file, pool)) {
                    InspectMachine(*machine, pool);
                }
            } else {
                handler = handler != nullptr ? handler : gcMessageHandler::New(pool, nullptr);
                if (handler != nullptr && handler->Read(file, pool)) {
                    InspectMessageHandler(*handler, pool);
                }
            }
        }
        delete handler;
        delete machine;
    });
    return 0;
}
