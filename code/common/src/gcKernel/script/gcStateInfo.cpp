#include "gcKernel/script/gcStateInfo.h"

#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcStateMachine.h"

gcStateInfo* gcStateInfo::s_pCurStateInfo = nullptr;
gcState* gcStateInfo::s_pCurState = nullptr;
gcEnumEntryRef gcStateInfo::s_hCurMessage;

namespace {

// Machines a dispatch walks up at most, so that a parent cycle in the data ends it.
constexpr int kMaxFamilyDepth = 64;

// The dispatch statics of the send that runs, put back when it ends.
class gcDispatchScope {
public:
    gcDispatchScope(gcStateInfo* info, const gcEnumEntryRef& message)
        : m_info(gcStateInfo::s_pCurStateInfo), m_state(gcStateInfo::s_pCurState), m_message(gcStateInfo::s_hCurMessage)
    {
        gcStateInfo::s_pCurStateInfo = info;
        gcStateInfo::s_hCurMessage = message;
    }
    ~gcDispatchScope()
    {
        gcStateInfo::s_pCurStateInfo = m_info;
        gcStateInfo::s_pCurState = m_state;
        gcStateInfo::s_hCurMessage = m_message;
    }
    gcDispatchScope(const gcDispatchScope&) = delete;
    gcDispatchScope& operator=(const gcDispatchScope&) = delete;

private:
    gcStateInfo* m_info;
    gcState* m_state;
    gcEnumEntryRef m_message;
};

} // namespace

void gcStateInfo::Reset(cHandleT<gcStateMachine> machine)
{
    m_pMachine = machine.Get();
    m_nSendDepth = 0;
    m_CurState.Empty();
    m_NextTimer = cTimeValue(kNoTimer);
}

void gcStateInfo::SetNextTimer(cTimeValue timer)
{
    m_NextTimer = static_cast<int>(timer) == 0 ? cTimeValue(1) : timer;
}

float gcStateInfo::Send(gcState* start, const gcEnumEntryRef& message, gcEventParams& params,
                        const gcEventStackData& data)
{
    const uint8_t handled = params.eventHandled;
    const gcDispatchScope scope(this, message);
    ++m_nSendDepth;
    float result = 0.0f;
    bool found = false;
    gcState* chain = start;
    gcStateMachine* level = m_pMachine;
    for (int depth = 0; level != nullptr && depth < kMaxFamilyDepth; ++depth, level = level->GetParent()) {
        s_pCurState = chain;
        if (chain == nullptr || chain->GetStateMachine() != level) {
            continue;
        }
        const bool done = chain->ProcessMessage(message, *this, params, data, &result, &found);
        params.eventHandled = done ? 1 : 0;
        if (done) {
            break;
        }
        chain = chain->GetParentState();
    }
    --m_nSendDepth;
    params.eventHandled = handled;
    return result;
}
