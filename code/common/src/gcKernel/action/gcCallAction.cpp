/*
 * Calls a callee with its own stack data, either fresh or copied from the calling frame, and fills
 * its parameters from expressions or plain floats. Both forms of the call hand over the current
 * event parameters, or a local default set when there are none.
 */
#include "gcKernel/action/gcCallAction.h"

#include "gcKernel/script/gcEvent.h"

namespace {

// The stack data a callee starts from: fresh, or a copy of the calling frame's.
gcEventStackData StartData(bool fresh)
{
    const gcEventStackData* const callerData = gcEvent::GetCurStackData();
    return fresh || callerData == nullptr ? gcEventStackData() : *callerData;
}

// Checks the whole tree below the expression: one action or branching node anywhere makes it fail,
// while a null child counts as a value.
bool IsValue(const gcExpression* expression)
{
    if (expression == nullptr) {
        return true;
    }
    if (expression->IsA(gcAction::Type()) || expression->GetMaxBranches() > 0) {
        return false;
    }
    for (int i = 0; i < expression->GetMaxChildren(); ++i) {
        if (!IsValue(expression->GetChild(i))) {
            return false;
        }
    }
    return true;
}

} // namespace

float gcCallArguments::Call(const cBaseArrayT<gcExpression>& arguments, const gcDesiredEventParams* override,
                            bool fresh, cCallee callee, void* context)
{
    gcEventParams none;
    gcEventParams* const current = gcEvent::GetCurParams();
    gcEventParams& caller = current != nullptr ? *current : none;
    gcEventStackData data = StartData(fresh);
    for (int i = 0; i < gcEventStackData::kNumParams && i < arguments.GetSize(); ++i) {
        if (const gcExpression* const argument = arguments.Get(i)) {
            // Results go into the callee's copy, so the caller's frame keeps its parameters. A
            // null argument leaves the starting value in place.
            data.params[i] = argument->Evaluate();
        }
    }
    if (override == nullptr) {
        return callee(caller, data, context);
    }
    // The override works on a copy of the caller's parameters; only eventHandled is carried back
    // after the call.
    gcEventParams params = caller;
    char16_t text[gcEventParams::kTextSize] = {};
    override->Get(&params, &data, text, gcEventParams::kTextSize);
    const float result = callee(params, data, context);
    caller.eventHandled = params.eventHandled;
    return result;
}

float gcCallArguments::Call(const float* values, unsigned int present, bool fresh, cCallee callee, void* context)
{
    gcEventParams none;
    gcEventParams* const current = gcEvent::GetCurParams();
    gcEventStackData data = StartData(fresh);
    for (int i = 0; i < gcEventStackData::kNumParams; ++i) {
        // Bit i marks values[i] as given: with present 0x5, parameters 0 and 2 are set and
        // parameter 1 keeps its starting value.
        if ((present & (1u << i)) != 0) {
            data.params[i] = values[i];
        }
    }
    return callee(current != nullptr ? *current : none, data, context);
}

bool gcCallArguments::AreValues(const cBaseArrayT<gcExpression>& arguments)
{
    for (int i = 0; i < arguments.GetSize(); ++i) {
        if (!IsValue(arguments.Get(i))) {
            return false;
        }
    }
    return true;
}
