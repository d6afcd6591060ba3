#pragma once

// gcValEntityColor: one component of the object colour of the entity's model, 0 to 1 as
// its byte / 255; assigning the alpha also sets the model's opacity. Written on any
// machine. A component the table lacks reads 0 and takes nothing. Main thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/value/gcLValue.h"

#include <cstdint>

class gcValEntityColor : public cReflected<gcValEntityColor, gcLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEntityColor", .friendlyName = "Entity Color", .id = 738};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    // "Variable": the component.
    enum EVar : int32_t {
        kRed = 0,
        kGreen = 1,
        kBlue = 2,
        kAlpha = 3,
        kNumVars = 4,
    };

    explicit gcValEntityColor(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // The low 8 bits of value × 255, truncated, unclamped (1.5 stores 126).
    void Set(float value) override;
    // The entity's text and ".[%s]" with the component's name.
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    void SetVariable(EVar variable) { m_Variable = variable; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this}; // "Entity"
    EVar m_Variable = kRed; // "Variable"
};

const cEnum* cGetEnum(gcValEntityColor::EVar);

extern template class cReflected<gcValEntityColor, gcLValue>;
