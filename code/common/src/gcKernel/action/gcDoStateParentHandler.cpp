/*
 * Script action that passes the message now being handled on to the parent of the state handling
 * it. The target comes from gcStateInfo's current info, processing state and message, so the
 * action does nothing and answers 0 outside such a dispatch. Evaluate and the compiled call both
 * go through FindParent and then Send.
 */
#include "gcKernel/action/gcDoStateParentHandler.h"

#include "gcKernel/script/gcCompiler.h"
#include "gcKernel/script/gcStateInfo.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoStateParentHandler, gcAction>;

const cFields& gcDoStateParentHandler::Fields()
{
    static const cFieldTable<2> s_fields("General", gcAction::Properties(), {
        cField<&gcDoStateParentHandler::m_Params>(),
        cField<&gcDoStateParentHandler::m_OverrideParams>(cPropertyKind_ObjectRelationship, "Override Parameters",
            "Allows you to swizzle or specify advanced parameters"),
    });
    return s_fields;
}

// The result is null unless there is a current info, a processing state and a parent for it. Test
// the result and not out, which can be set even when no parent was found.
gcState* gcDoStateParentHandler::FindParent(gcStateInfo*& out)
{
    out = gcStateInfo::GetCurStateInfo();
    const gcState* const state = gcStateInfo::GetProcessingState();
    return out != nullptr && state != nullptr ? state->ResolveParent() : nullptr;
}

float gcDoStateParentHandler::Evaluate() const
{
    gcStateInfo* info = nullptr;
    gcState* const parent = FindParent(info);
    if (parent == nullptr) {
        return 0.0f;
    }
    // Held in a local because the lambda captures it by reference; it lives until Call returns.
    const gcEnumEntryRef message = gcStateInfo::GetCurMessage();
    return Call(false, [info, parent, &message](gcEventParams& params, gcEventStackData& data) {
        return info->Send(parent, message, params, data);
    });
}

bool gcDoStateParentHandler::Compile(gcCompiler& compiler) const
{
    // The compiled form carries its arguments as floats, so parameters that are not all plain
    // values, or that are overridden, cannot use it.
    if (m_OverrideParams.Get() != nullptr || !gcCallArguments::AreValues(m_Params)) {
        return false;
    }
    const gcExpression* arguments[kNumParams];
    GetArguments(arguments);
    compiler.CallWith(
        this,
        [](const gcExpression* /*node*/, float, float) {
            gcStateInfo* info = nullptr;
            return gcValue::Truth(FindParent(info) != nullptr);
        },
        [](const gcExpression* /*node*/, const float* values, unsigned int present) {
            // Values leave the dispatch as they found it: the same parent as before them.
            gcStateInfo* info = nullptr;
            gcState* const parent = FindParent(info);
            if (parent == nullptr) {
                return 0.0f;
            }
            const gcEnumEntryRef message = gcStateInfo::GetCurMessage();
            return CallWith(values, present, false, [info, parent, &message](gcEventParams& params, gcEventStackData& data) {
                return info->Send(parent, message, params, data);
            });
        },
        arguments);
    return true;
}

void gcDoStateParentHandler::GetText(gcText& out) const
{
    out.Append("ParentHandler( ");
    AppendOverrideText(out);
}
