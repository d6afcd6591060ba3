/*
 * Script action that calls a function of a state machine by running that function's OnCalled event
 * with the action's parameters. The reference holds a machine handle and a sub-object id, which
 * are resolved again on each Evaluate. Compile hands the compiler the event found now, together
 * with the means to find it again.
 */
#include "gcKernel/action/gcDoStateFunction.h"

#include "gcKernel/script/gcCompiler.h"
#include "gcKernel/script/gcStateMachine.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoStateFunction, gcAction>;

const cFields& gcDoStateFunction::Fields()
{
    static const cFieldTable<3> s_fields("General", gcAction::Properties(), {
        cField<&gcDoStateFunction::m_StateFunction>(gcPropertyKind_StateFunctionRef, "Function", "Select function")
            .Shown([](cPropertyDesc& d) { d.Accepts(gcStateFunction::Type(), 0, gcStateMachine::Type()); }),
        cField<&gcDoStateFunction::m_Params>(),
        cField<&gcDoStateFunction::m_OverrideParams>(cPropertyKind_ObjectRelationship, "Override Parameters",
            "Allows you to swizzle or specify advanced parameters"),
    });
    return s_fields;
}

// A reference to the source's own machine is moved to the machine that owns this copy, keeping the
// function id. Copied from machine A into B, a call to A's function 5 becomes a call to B's
// function 5, while a call to a third machine is left alone.
gcDoStateFunction& gcDoStateFunction::operator=(const gcDoStateFunction& source)
{
    gcCallAction::operator=(source);
    m_StateFunction = source.m_StateFunction;
    const cBase* const sourceMachine = source.GetFirstOwner(gcStateMachine::Type());
    if (sourceMachine != nullptr && source.m_StateFunction.Get() == sourceMachine) {
        m_StateFunction.handle = cHandleT<gcStateMachine>(
            static_cast<const gcStateMachine*>(GetFirstOwner(gcStateMachine::Type())));
    }
    return *this;
}

float gcDoStateFunction::Evaluate() const
{
    gcStateFunction* const function = gcStateMachine::Resolve(m_StateFunction);
    if (function == nullptr) {
        return 0.0f;
    }
    return Call(true, [function](gcEventParams& params, gcEventStackData& data) {
        return function->GetOnCalled().Apply(params, data);
    });
}

bool gcDoStateFunction::Compile(gcCompiler& compiler) const
{
    gcStateFunction* const function = gcStateMachine::Resolve(m_StateFunction);
    // Override parameters and an unresolved function are left to Evaluate's path: only the plain
    // argument list is compiled.
    if (function == nullptr || m_OverrideParams.Get() != nullptr) {
        return false;
    }
    const gcExpression* arguments[kNumParams];
    GetArguments(arguments);
    // The lambda captures nothing, so it looks the function up from the machine and id it is
    // given, and returns null if that id no longer exists.
    compiler.Call(this, &function->GetOnCalled(), m_StateFunction.Get(),
        [](cObject* machine, uint32_t id) -> gcEvent* {
            gcStateFunction* const found =
                static_cast<gcStateMachine*>(machine)->GetSubObject(cSubHandleT<gcStateFunction>(id), 0);
            return found != nullptr ? &found->GetOnCalled() : nullptr;
        },
        m_StateFunction.sub.GetValue(), arguments);
    return true;
}

void gcDoStateFunction::GetText(gcText& out) const
{
    gcStateMachine::AppendText(m_StateFunction, out);
    out.Append("( ");
    AppendOverrideText(out);
}
