#pragma once

// gcValEventVar: one number of the running event: a parameter (<Param1> to <Param4>) or a
// temporary (<Temp1> to <Temp5>) of its stack data, or its parameters' handled flag, which
// it reads and assigns. Without a running event it gives 0 and assigns nothing. The index
// is kept inside the range of the chosen kind after every read and every change of kind.

#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/value/gcLValue.h"

class gcValEventVar : public cReflected<gcValEventVar, gcLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEventVar", .friendlyName = "Event Variable", .id = 159};
    static constexpr unsigned int kVersion = 1;

    enum gcVar : int32_t {
        kEventParameter = 0,
        kEventTemporary = 1,
        kEventHandled = 2,
    };

    explicit gcValEventVar(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // The handled flag is set for any number but 0 (NaN too).
    void Set(float value) override;
    bool Compile(gcCompiler& compiler) const override;
    bool CompileSet(gcCompiler& compiler, gcCombineFn combine) const override;
    bool HasCompiledSet() const override { return IsParameter() || IsTemporary(); }
    // "[Param%i]", "[Temp%i]" (counted from 1), "[EventHandled]"; nothing for another kind.
    void GetText(gcText& out) const override;

    // index is clamped as the kind requires.
    void Select(gcVar var, int32_t index);

    bool OnRead(unsigned int version);
    static const cFields& Fields();

private:
    // The frame's number the value names; null without a running event or for a kind that
    // names none.
    float* Target() const;
    void ClampIndex();
    bool IsParameter() const { return m_Var == kEventParameter; }
    bool IsTemporary() const { return m_Var == kEventTemporary; }
    gcEventStackData::gcParam GetParam() const { return static_cast<gcEventStackData::gcParam>(m_nIndex); }
    void SetParam(gcEventStackData::gcParam param);
    gcEventStackData::gcTemp GetTemp() const { return static_cast<gcEventStackData::gcTemp>(m_nIndex); }
    void SetTemp(gcEventStackData::gcTemp temp);

    gcVar m_Var = kEventParameter;
    int32_t m_nIndex = 0;
};

const cEnum* cGetEnum(gcValEventVar::gcVar);

extern template class cReflected<gcValEventVar, gcLValue>;
