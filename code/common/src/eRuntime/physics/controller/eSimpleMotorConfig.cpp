/*
 * Holds the settings of a simple motor: body index, axis, top velocity, acceleration and two
 * switches. The field table serves both editing and storage, and GetInstanceType names
 * eSimpleMotor as the class that a controller makes from it.
 */
#include "eRuntime/physics/controller/eSimpleMotorConfig.h"

#include "eRuntime/physics/controller/eSimpleMotor.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eSimpleMotorConfig, ePhysicsMotorConfig>;

namespace {

// The block versions from which each boolean is stored.
constexpr unsigned int kInitiallyActiveVersion = 2;
// A version 2 block thus has the initial activity but not this switch.
constexpr unsigned int kNoAccelerationVersion = 3;

} // namespace

const cFields& eSimpleMotorConfig::Fields()
{
    using C = eSimpleMotorConfig;
    // Fields are listed in the order shown, while StoredAt gives their place in the block: axis,
    // velocity, acceleration, body index, then the two switches. Changing a StoredAt number would
    // misread existing data. The ranges describe the edited values; eSimpleMotor::Initialize still
    // checks the index against the real number of bodies.
    static const cFieldTable<6> s_fields("General", ePhysicsMotorConfig::Properties(), {
        cField<&C::m_nBodyIndex>(cPropertyKind_Int, "Body Index", "Index of the body to be constrained")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 32.0); })
            .StoredAt(3),
        cField<&C::m_axis>(cPropertyKind_Vec3, "Axis", "Axis")
            .Shown([](cPropertyDesc& d) { d.Range(-1.0, 1.0, 2); })
            .StoredAt(0),
        cField<&C::m_fMaxVelocity>(cPropertyKind_Float, "Maximum Velocity", "Maximum Velocity")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 5000.0, 2); })
            .StoredAt(1),
        cField<&C::m_fAcceleration>(cPropertyKind_Float, "Acceleration", "Acceleration")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 99999.0, 2).ApplicableIf<&C::HasAcceleration>(); })
            .StoredAt(2),
        cField<&C::m_bInitiallyActive>(cPropertyKind_Bool, "Initially Active", "")
            .Since(kInitiallyActiveVersion)
            .StoredAt(4),
        cField<&C::m_bNoAcceleration>(cPropertyKind_Bool, "No Acceleration", "")
            .Since(kNoAccelerationVersion)
            .StoredAt(5),
    });
    return s_fields;
}

const cType* eSimpleMotorConfig::GetInstanceType() const
{
    return eSimpleMotor::Type();
}
