#pragma once

// gcValFireContExplodeableVariable: a script's view of an entity's explodeable fire container
// (gcFireContExplodeable): its temperature, the ignition temperature of its material, and the
// write that sets it off with no delay. An entity without an explodeable container reads 0
// and takes no writes. Main thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/value/gcLValue.h"

#include <cstdint>

class cEnum;
class gcFireContExplodeable;

class gcValFireContExplodeableVariable : public cReflected<gcValFireContExplodeableVariable, gcLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValFireContExplodeableVariable",
        .friendlyName = "FireController Explodeable Variable", .id = 635};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    enum EVar : int32_t {
        kCurTemp = 0,
        kRoExplodeTemp = 1,
        kExplode = 2,
    };

    explicit gcValFireContExplodeableVariable(cBase* owner) : cReflected(owner) {}

    // "CurTemp" the temperature, "RoExplodeTemp" the material's ignition temperature,
    // "Explode" and a number the table lacks 0.
    float Evaluate() const override;
    // "CurTemp" sets the temperature (arming at the ignition temperature after the delay);
    // "Explode" other than 0 arms with no delay; the others take nothing.
    void Set(float value) override;
    // The entity's text, then ".FireContExplodeable[%s]" with the variable's name, "???"
    // without one.
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntityReference() { return m_Entity; }
    const gcDesiredEntity& GetEntityReference() const { return m_Entity; }
    EVar GetVar() const { return m_Var; }
    void SetVar(EVar var) { m_Var = var; }

    static const cFields& Fields();

private:
    // The entity's explodeable container; null without one.
    gcFireContExplodeable* FindContainer() const;

    gcDesiredEntity m_Entity {this};
    EVar m_Var = kCurTemp;
};

// Found by argument-dependent lookup, as the field tables ask for it.
const cEnum* cGetEnum(gcValFireContExplodeableVariable::EVar);

extern template class cReflected<gcValFireContExplodeableVariable, gcLValue>;
