#pragma once

// gcValFireContHumanVariable: one reading of the heat sensor (gcFireContHuman) of an
// entity: the heat it senses in total and from each of its eight directions, its detection
// radius and active mode, which scripts may set, and its template's insulation. An entity
// without a sensor reads 0 and takes nothing. Main thread, between fire updates.

#include "gcKernel/value/gcValControllerVariableBase.h"

#include <cstdint>

class gcFireContHuman;

namespace gcValFireContHumanVariableDetail {
enum EVar : int32_t {
    kHeat = 0,
    kDetectionRadius = 1,
    kActiveDetection = 2,
    kRoInsulation = 3,
    kRoHeatFront = 4, // to kRoHeatFrontRight, one per direction of the sensor
    kRoHeatFrontLeft = 5,
    kRoHeatLeft = 6,
    kRoHeatBackLeft = 7,
    kRoHeatBack = 8,
    kRoHeatBackRight = 9,
    kRoHeatRight = 10,
    kRoHeatFrontRight = 11,
};
// "Fire Cont Variable"; found by argument-dependent lookup, as the field tables ask for it.
const cEnum* cGetEnum(EVar);
} // namespace gcValFireContHumanVariableDetail

class gcValFireContHumanVariable
    : public gcValControllerVariableBase<gcValFireContHumanVariable, gcValFireContHumanVariableDetail::EVar,
                                         gcValFireContHumanVariableDetail::kHeat> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValFireContHumanVariable",
        .friendlyName = "FireController Human Variable", .id = 640};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    using EVar = gcValFireContHumanVariableDetail::EVar;
    using enum gcValFireContHumanVariableDetail::EVar;

    explicit gcValFireContHumanVariable(cBase* owner) : gcValControllerVariableBase(owner) {}

    float Evaluate() const override;
    // The detection radius takes the value as it is; active detection is on for exactly 1.
    void Set(float value) override;
    // The entity's text, then ".FireContHuman[%s]" with the variable's name.
    void GetText(gcText& out) const override;

    static const cFields& Fields();

private:
    // The entity's sensor; null without the entity or a container of this kind.
    gcFireContHuman* FindSensor() const;
};

extern template class cReflected<gcValFireContHumanVariable, gcLValue>;
