/*
 * Script action that copies one string value into another. Evaluate holds the whole behaviour, and
 * Compile emits either a constant or a call back into Evaluate, so both ways of running it give
 * the same answer. The setters hand their operands to gcTakeOperand.
 */
#include "gcKernel/action/gcDoSetStringValue.h"

#include "gcKernel/script/gcCompiler.h"
#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoSetStringValue, gcAction>;

const cFields& gcDoSetStringValue::Fields()
{
    static const cFieldTable<2> s_fields("General", gcAction::Properties(), {
        cField<&gcDoSetStringValue::m_Destination>(cPropertyKind_ObjectRelationship, "Destination",
            "String value to be assigned."),
        cField<&gcDoSetStringValue::m_Source>(cPropertyKind_ObjectRelationship, "Source", "String value to assign from."),
    });
    return s_fields;
}

float gcDoSetStringValue::Evaluate() const
{
    gcStringLValue* const destination = m_Destination.Get();
    if (destination == nullptr) {
        return 0.0f;
    }
    // A missing source empties the destination and leaves it changed, and the action still answers
    // 1.
    if (m_Source.Get() == nullptr) {
        destination->Set(u"");
    } else {
        destination->Set(m_Source.Get());
    }
    return 1.0f;
}

bool gcDoSetStringValue::Compile(gcCompiler& compiler) const
{
    // Without a destination Evaluate can only answer 0, so the constant replaces the call. The two
    // early exits must stay in step.
    if (m_Destination.Get() == nullptr) {
        compiler.Number(0.0f);
        return true;
    }
    compiler.Act([](const gcExpression* node) {
        return static_cast<const gcDoSetStringValue*>(node)->gcDoSetStringValue::Evaluate(); // no virtual call
    }, this);
    return true;
}

void gcDoSetStringValue::GetText(gcText& out) const
{
    gcStringValue::AppendName(out, m_Destination.Get());
    out.Append(" = ");
    gcStringValue::AppendName(out, m_Source.Get());
}

void gcDoSetStringValue::SetDestination(gcStringLValue* destination)
{
    gcTakeOperand(m_Destination, destination);
}

void gcDoSetStringValue::SetSource(gcStringValue* source)
{
    gcTakeOperand(m_Source, source);
}
