#pragma once

// gcValControllerVariableBase<T, Var, kDefault, Ref>: what the assignable values of one
// object's state share (an entity's controllers or fire container, a fire detector, a fire
// volume): the reference of kind Ref to the object (an entity by default; the property is
// named as its rule, "Entity" say; by default the initiator), the selected quantity
// ("Variable", an enumerator of Var, kDefault at first), the object they resolve to, the
// variable's name in their text, and the single heading wrap and pitch clamp their
// assignments take. It is no block level of its own: T stores these fields in its own block,
// through its field table built from ReferenceField() and VariableField(). Main thread only.

#include "gcKernel/script/gcText.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/value/gcLValue.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "mAlgebra/mAngle.h"

#include <algorithm>

template <class T, class Var, Var kDefault, class Ref = gcDesiredEntity>
class gcValControllerVariableBase : public cReflected<T, gcLValue> {
public:
    Ref& GetReference() { return m_Reference; }
    const Ref& GetReference() const { return m_Reference; }
    // The entity values' name for the reference.
    Ref& GetEntityReference() { return m_Reference; }
    const Ref& GetEntityReference() const { return m_Reference; }
    Var GetVariable() const { return m_Variable; }
    void SetVariable(Var variable) { m_Variable = variable; }

    // A heading-like assignment: wrapped once by a turn toward -180..180 (600 gives 240).
    static float WrapHeading(float degrees) { return mAngle::WrapOnce(degrees); }
    // A pitch-like assignment: kept within -89.9..89.9.
    static float ClampPitch(float degrees)
    {
        return degrees <= -kPitchLimit ? -kPitchLimit : std::min(kPitchLimit, degrees);
    }

protected:
    static constexpr float kPitchLimit = 89.9f;

    explicit gcValControllerVariableBase(cBase* owner) : cReflected<T, gcLValue>(owner) {}

    // The object the reference names now; null when it names none.
    auto* FindObject() const { return m_Reference.Get(true); }
    // The entity the reference names now; null when it names none.
    gcEntity* FindEntity() const { return m_Reference.Get(true); }
    // The entity when it is also controlled on this machine: the one assignments write to.
    gcEntity* FindLocalEntity() const
    {
        gcEntity* const entity = FindEntity();
        return entity != nullptr && entity->IsLocallyControlled() ? entity : nullptr;
    }
    // The Variable's enumerator name, "???" for a number Var does not list.
    const char* GetVariableName() const { return cGetEnum(Var {})->GetEntryName(m_Variable); }
    // The reference's text, then suffixFormat with the variable's name for its "%s".
    void AppendReferenceAndVariable(gcText& out, const char* suffixFormat) const
    {
        m_Reference.GetText(out);
        out.AppendF(suffixFormat, GetVariableName());
    }

    static auto ReferenceField()
    {
        return cField<&gcValControllerVariableBase::m_Reference>(Ref::kRuleKind, Ref::kRuleName, "");
    }
    static auto VariableField()
    {
        return cField<&gcValControllerVariableBase::m_Variable>(cPropertyKind_Enum, "Variable", "");
    }

    Ref m_Reference {this};
    Var m_Variable = kDefault;
};
