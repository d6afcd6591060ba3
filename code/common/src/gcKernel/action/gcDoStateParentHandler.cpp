#include "gcKernel/action/gcDoStateParentHandler.h"

#include "gcKernel/script/gcStateInfo.h"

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

float gcDoStateParentHandler::Evaluate() const
{
    gcStateInfo* const info = gcStateInfo::GetCurStateInfo();
    const gcState* const state = gcStateInfo::GetProcessingState();
    if (info == nullptr || state == nullptr) {
        return 0.0f;
    }
    gcState* const parent = state->ResolveParent();
    if (parent == nullptr) {
        return 0.0f;
    }
    const gcEnumEntryRef message = gcStateInfo::GetCurMessage();
    return Call(false, [info, parent, &message](gcEventParams& params, gcEventStackData& data) {
        return info->Send(parent, message, params, data);
    });
}

void gcDoStateParentHandler::GetText(gcText& out) const
{
    out.Append("ParentHandler( ");
    AppendOverrideText(out);
}
