#pragma once

// State machine families for the tests: machines filed in the object table, states that
// override their parents' states, handlers whose events log a tag and then handle the
// message, pass it on, ask for a change of state or send the message again; the game's
// system-message enumeration (entry n is message n) and an enumeration of orders of the
// tests' own.

#include "ScriptDataTestSupport.h"

#include "gcKernel/script/gcStateHandler.h"
#include "gcKernel/script/gcStateInfo.h"
#include "gcKernel/script/gcStateMachine.h"
#include "gcKernel/script/gcStateMessages.h"

#include "mAlgebra/mOCS.h"

#include <string>
#include <vector>

struct tFrame {
    cBase* participant = nullptr; // <Participant1>
    float param = 0.0f; // <Param1>
    const mOCS* location = nullptr;
    float locationX = 0.0f;
};

// An action of the tests: logs its tag, then does what it is told; its event answers
// result.
class tStep : public cReflected<tStep, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tStep", .friendlyName = "Step", .id = 706};
    static constexpr unsigned int kVersion = 1;
    enum tDoes {
        kHandle, // leaves the message handled
        kPass, // "[EventHandled]" = 0
        kChange, // asks the state info being dispatched for a change to target
        kSendAgain, // sends the message being dispatched to the same state info again
    };

    explicit tStep(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;

    const char* tag = "";
    tDoes does = kHandle;
    float result = 0.0f;
    gcStateRef target; // kChange
    cTimeValue timer {gcStateInfo::kNoTimer}; // kChange
    bool force = false; // kChange

    static inline std::vector<std::string> s_log;
    static inline tFrame s_last; // what the frame of the last run held
};

class StateMachineTest : public ScriptDataTest {
protected:
    StateMachineTest();
    ~StateMachineTest() override;

    gcStateMachine* Machine(const char* name, gcStateMachine* parent = nullptr);
    // A state of machine named name, overriding overrides (a state of an ancestor) when given.
    gcState* State(gcStateMachine* machine, const char* name, const gcState* overrides = nullptr);
    static gcStateRef Ref(const gcState* state);

    // A handler of state (or a default handler of machine) whose event runs a step tagged
    // tag; the step, to be told what to do.
    tStep* On(gcState* state, const gcEnumEntryRef& message, const char* tag, tStep::tDoes does = tStep::kHandle);
    tStep* OnDefault(gcStateMachine* machine, const gcEnumEntryRef& message, const char* tag,
                     tStep::tDoes does = tStep::kHandle);
    // A handler of state that changes (or, with force, force-changes) to target.
    gcStateHandler* ChangeOn(gcState* state, const gcEnumEntryRef& message, const gcState* target, bool force = false);

    static gcEnumEntryRef Sys(gcStateMessages::gcSystemMessage message)
    {
        return gcStateMessages::GetSystemMessage(message);
    }
    // Runs machine from initial: Reset, then the StateMachineEnter send that enters it.
    void Start(gcStateInfo& info, gcStateMachine* machine, const gcState* initial = nullptr);
    float Send(gcStateInfo& info, const gcEnumEntryRef& message) { return info.Send(message, m_params, m_data); }
    static std::vector<std::string> TakeLog();

    gcEnumeration* m_systemMessages = nullptr;
    gcEnumEntryRef m_attack; // of the tests' orders
    gcEnumEntryRef m_flee;
    gcStateDefaultHandler* m_lastDefault = nullptr;
};
