#pragma once

// gcCallAction<T>: what the actions that run another event and give its result share: four
// parameter expressions, the children, for the callee's <Param1> to <Param4> (always four
// entries, each may be empty), an optional override of the participants the callee sees,
// the listing "name( override, parameters )" and the building of the callee's records
// (gcCallArguments). T supplies its own text (which opens the bracket) and what it runs.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/ref/gcDesiredEventParams.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cBasePtr.h"

class gcEventParams;
class gcEventStackData;

// The records a call gives its callee, made from the calling frame (none outside a running
// event: default records).
class gcCallArguments {
public:
    using cCallee = float (*)(gcEventParams& params, gcEventStackData& data, void* context);

    // The callee's stack data is fresh (fresh) or a copy of the calling frame's; parameter i
    // becomes argument i's value, where argument i is present (fresh: 0 where it is not).
    // Without an override the callee gets the calling frame's event parameters; with one, a
    // copy the override fills, whose handled flag goes back to the caller afterwards.
    // Answers the callee's result.
    static float Call(const cBaseArrayT<gcExpression>& arguments, const gcDesiredEventParams* override, bool fresh,
                      cCallee callee, void* context);
    // As Call without an override, the arguments' values already taken: values[i] where bit
    // i of present is set.
    static float Call(const float* values, unsigned int present, bool fresh, cCallee callee, void* context);
    // Whether every argument is a value down to its last operand, so that evaluating them
    // leaves the calling frame as it was (no action among them).
    static bool AreValues(const cBaseArrayT<gcExpression>& arguments);
};

template <class T>
class gcCallAction : public cReflected<T, gcAction> {
public:
    static constexpr int kNumParams = 4;

    explicit gcCallAction(cBase* owner) : cReflected<T, gcAction>(owner) { m_Params.SetSize(kNumParams); }

    int GetMaxChildren() const override { return kNumParams; }
    // The entry as the tree edits it: owned by the array, not part of its constness.
    gcExpression* GetChild(int index) const override
    {
        return index >= 0 && index < kNumParams ? const_cast<gcExpression*>(m_Params.Get(index)) : nullptr;
    }
    // The entry before is let go, not deleted.
    void SetChild(int index, gcExpression* child) override
    {
        if (index >= 0 && index < kNumParams) {
            gcReplaceOperand(m_Params, index, child);
        }
    }
    // The own text opens the bracket; the parameters follow separated by ", ", then " )".
    unsigned int GetExprFlags() const override { return kExprFlag_CloseParen | kExprFlag_Function; }

    // override is owned from now on; null for none.
    void SetOverrideParams(gcDesiredEventParams* override)
    {
        gcExpression::NoteEdit();
        if (override != nullptr) {
            override->SetOwner(this);
        }
        m_OverrideParams = override;
    }

    // Stored arrays of another length read back with four entries.
    bool OnRead(unsigned int /*version*/)
    {
        m_Params.SetSize(kNumParams);
        return true;
    }

protected:
    // After the own text: the override's summary, when it has one, then ", " before a first
    // parameter or a blank without one.
    void AppendOverrideText(gcText& out) const
    {
        if (m_OverrideParams.Get() != nullptr && m_OverrideParams->GetText(out, false)) {
            out.Append(m_Params.Get(0) != nullptr ? ", " : " ");
        }
    }

    // gcCallArguments::Call with this action's parameters and override; callee is called
    // as callee(params, data).
    template <class Callee>
    float Call(bool fresh, Callee&& callee) const
    {
        return gcCallArguments::Call(m_Params, m_OverrideParams.Get(), fresh,
            [](gcEventParams& params, gcEventStackData& data, void* context) {
                return (*static_cast<Callee*>(context))(params, data);
            },
            &callee);
    }

    // As Call, the arguments' values already taken (gcCallArguments::Call) and no override.
    template <class Callee>
    static float CallWith(const float* values, unsigned int present, bool fresh, Callee&& callee)
    {
        return gcCallArguments::Call(values, present, fresh,
            [](gcEventParams& params, gcEventStackData& data, void* context) {
                return (*static_cast<Callee*>(context))(params, data);
            },
            &callee);
    }
    // The four parameter expressions as the compiler takes them.
    void GetArguments(const gcExpression* (&arguments)[kNumParams]) const
    {
        for (int i = 0; i < kNumParams; ++i) {
            arguments[i] = m_Params.Get(i);
        }
    }

    cBaseArrayT<gcExpression> m_Params {this};
    cBasePtrT<gcDesiredEventParams> m_OverrideParams {this};
};
