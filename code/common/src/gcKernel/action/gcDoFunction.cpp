/*
 * Calls a script function, either directly through Evaluate or as a call emitted by the script
 * compiler. Both routes end in the function's OnCalled event. Compile turns down the cases that
 * need Evaluate's extra work, so a change to one of the two methods has to be matched in the
 * other.
 */
#include "gcKernel/action/gcDoFunction.h"

#include "gcKernel/script/gcCompiler.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"

template class cReflected<gcDoFunction, gcAction>;

namespace {

// Functions whose every call is logged.
constexpr const char* kLoggedFunctions[] = {"SPE_KeyMapChange", "SPE_KeyMapCheckUpda"};

bool IsLogged(const char* name)
{
    for (const char* const logged : kLoggedFunctions) {
        if (cStrCompare(name, logged, false) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

const cFields& gcDoFunction::Fields()
{
    static const cFieldTable<3> s_fields("General", gcAction::Properties(), {
        cField<&gcDoFunction::m_Function>(gcPropertyKind_Function, "Function", "Select function")
            .Shown([](cPropertyDesc& d) { d.Accepts(gcFunction::Type()); }),
        cField<&gcDoFunction::m_Params>(),
        cField<&gcDoFunction::m_OverrideParams>(cPropertyKind_ObjectRelationship, "Override Parameters",
            "Allows you to swizzle or specify advanced parameters"),
    });
    return s_fields;
}

float gcDoFunction::Evaluate() const
{
    // With no function selected the result is 0 and no parameters are handled.
    gcFunction* const function = m_Function.Get();
    if (function == nullptr) {
        return 0.0f;
    }
    if (IsLogged(function->GetName())) {
        cLogInfo_("Found function.");
    }
    // Call supplies the parameters and stack data; the lambda only says which event receives them.
    return Call(true, [function](gcEventParams& params, gcEventStackData& data) {
        return function->GetOnCalled().Apply(params, data);
    });
}

bool gcDoFunction::Compile(gcCompiler& compiler) const
{
    gcFunction* const function = m_Function.Get();
    // Returning false emits no call. Logged functions are refused because the log line is written
    // in Evaluate, which a compiled call would bypass; override parameters are refused because
    // only the plain child arguments are passed below.
    if (function == nullptr || m_OverrideParams.Get() != nullptr || IsLogged(function->GetName())) {
        return false;
    }
    const gcExpression* arguments[kNumParams];
    for (int i = 0; i < kNumParams; ++i) {
        // All kNumParams slots are passed by position, including any for which GetChild returns
        // null.
        arguments[i] = GetChild(i);
    }
    compiler.Call(this, &function->GetOnCalled(), function, nullptr, 0, arguments);
    return true;
}

void gcDoFunction::GetText(gcText& out) const
{
    const gcFunction* const function = m_Function.Get();
    out.AppendF("%s( ", function != nullptr ? function->GetName() : "???");
    AppendOverrideText(out);
}
