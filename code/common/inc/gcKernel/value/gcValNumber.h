#pragma once

// gcValNumber: a constant number of a script, shown with three decimals.

#include "gcKernel/value/gcValue.h"

class gcValNumber : public cReflected<gcValNumber, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValNumber", .friendlyName = "Number", .id = 114};
    static constexpr unsigned int kVersion = 1;

    explicit gcValNumber(cBase* owner, float number = 0.0f) : cReflected(owner), m_fNumber(number) {}
    // New with number; null when the pool refuses.
    static gcValNumber* Make(cMemPool* pool, float number, cBase* owner = nullptr);

    float Evaluate() const override { return m_fNumber; }
    bool Compile(gcCompiler& compiler) const override;
    void GetText(gcText& out) const override;

    float GetNumber() const { return m_fNumber; }
    void SetNumber(float number)
    {
        NoteEdit();
        m_fNumber = number;
    }

    static const cFields& Fields();

private:
    float m_fNumber; // the editor offers -1e7 to 1e7
};

extern template class cReflected<gcValNumber, gcValue>;
