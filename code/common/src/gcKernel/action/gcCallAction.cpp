#include "gcKernel/action/gcCallAction.h"

#include "gcKernel/script/gcEvent.h"

float gcCallArguments::Call(const cBaseArrayT<gcExpression>& arguments, const gcDesiredEventParams* override,
                            bool fresh, cCallee callee, void* context)
{
    gcEventParams none;
    gcEventParams* const current = gcEvent::GetCurParams();
    gcEventParams& caller = current != nullptr ? *current : none;
    const gcEventStackData* const callerData = gcEvent::GetCurStackData();
    gcEventStackData data = fresh || callerData == nullptr ? gcEventStackData() : *callerData;
    for (int i = 0; i < gcEventStackData::kNumParams && i < arguments.GetSize(); ++i) {
        if (const gcExpression* const argument = arguments.Get(i)) {
            data.params[i] = argument->Evaluate();
        }
    }
    if (override == nullptr) {
        return callee(caller, data, context);
    }
    gcEventParams params = caller;
    char16_t text[gcEventParams::kTextSize] = {};
    override->Get(&params, &data, text, gcEventParams::kTextSize);
    const float result = callee(params, data, context);
    caller.eventHandled = params.eventHandled;
    return result;
}
