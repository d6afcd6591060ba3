/*
 * Reads and writes variables of a gcFireContHuman: received heat as a whole and by direction,
 * detection settings, and the insulation from its template. FindSensor checks the entity, its fire
 * container and the container's type before anything is touched, and a failure gives 0 on reading
 * and no effect on writing. Only the detection radius and the active detection flag can be set.
 */
#include "gcKernel/value/gcValFireContHumanVariable.h"

#include "gcKernel/fire/gcFireContHuman.h"
#include "gcKernel/fire/gcFireContHumanTemplate.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValFireContHumanVariable, gcLValue>;

const cEnum* gcValFireContHumanVariableDetail::cGetEnum(EVar)
{
    using V = gcValFireContHumanVariable;
    static const cEnumTable s_table("Fire Cont Variable", {
        {"Heat", V::kHeat},
        {"DetectionRadius", V::kDetectionRadius},
        {"ActiveDetection", V::kActiveDetection},
        {"RoInsulation", V::kRoInsulation},
        {"RoHeatFront", V::kRoHeatFront},
        {"RoHeatFrontLeft", V::kRoHeatFrontLeft},
        {"RoHeatLeft", V::kRoHeatLeft},
        {"RoHeatBackLeft", V::kRoHeatBackLeft},
        {"RoHeatBack", V::kRoHeatBack},
        {"RoHeatBackRight", V::kRoHeatBackRight},
        {"RoHeatRight", V::kRoHeatRight},
        {"RoHeatFrontRight", V::kRoHeatFrontRight},
    });
    return &s_table;
}

const cFields& gcValFireContHumanVariable::Fields()
{
    static const cFieldTable<2> s_fields("General", gcLValue::Properties(), {
        ReferenceField(),
        VariableField(),
    });
    return s_fields;
}

gcFireContHuman* gcValFireContHumanVariable::FindSensor() const
{
    const gcEntity* const entity = FindEntity();
    gcFireCont* const container = entity != nullptr ? entity->GetFireCont() : nullptr;
    return container != nullptr && container->IsA(gcFireContHuman::Type()) ? static_cast<gcFireContHuman*>(container)
                                                                           : nullptr;
}

float gcValFireContHumanVariable::Evaluate() const
{
    const gcFireContHuman* const sensor = FindSensor();
    if (sensor == nullptr) {
        return 0.0f;
    }
    switch (m_Variable) {
    case kHeat:
        return sensor->GetReceivedHeat();
    case kDetectionRadius:
        return sensor->GetDetectionRadius();
    case kActiveDetection:
        return Truth(sensor->IsActiveDetection());
    case kRoInsulation: {
        const gcFireContHumanTemplate* const humanTemplate = sensor->GetHumanTemplate();
        // Insulation comes from the template, not from the sensor itself, and a sensor without a
        // template reads 0.
        return humanTemplate != nullptr ? humanTemplate->GetInsulation() : 0.0f;
    }
    case kRoHeatFront:
    case kRoHeatFrontLeft:
    case kRoHeatLeft:
    case kRoHeatBackLeft:
    case kRoHeatBack:
    case kRoHeatBackRight:
    case kRoHeatRight:
    case kRoHeatFrontRight:
        // The direction index is the distance from kRoHeatFront: the front is 0, and an enumerator
        // three places after it asks for direction 3. The eight must therefore stay consecutive
        // and in the order GetReceivedHeatDir counts its directions; inserting a variable among
        // them would shift the rest.
        return sensor->GetReceivedHeatDir(m_Variable - kRoHeatFront);
    }
    return 0.0f;
}

void gcValFireContHumanVariable::Set(float value)
{
    gcFireContHuman* const sensor = FindSensor();
    if (sensor == nullptr) {
        return;
    }
    // Other variables, heat included, match neither test and the write is dropped.
    if (m_Variable == kDetectionRadius) {
        sensor->SetDetectionRadius(value);
    } else if (m_Variable == kActiveDetection) {
        // Active detection goes on only for exactly 1; any other number turns it off.
        sensor->SetActiveDetection(value == 1.0f);
    }
}

void gcValFireContHumanVariable::GetText(gcText& out) const
{
    m_Reference.GetText(out);
    out.AppendF(".FireContHuman[%s]", GetVariableName());
}
