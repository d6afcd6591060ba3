#include "eRuntime/physics/controller/eSimpleMotorConfig.h"

#include "eRuntime/physics/controller/eSimpleMotor.h"

template class cReflected<eSimpleMotorConfig, ePhysicsMotorConfig>;

namespace {

// The block versions from which each boolean is stored.
constexpr unsigned int kInitiallyActiveVersion = 2;
constexpr unsigned int kNoAccelerationVersion = 3;

} // namespace

const cPropertyGroup* eSimpleMotorConfig::Properties()
{
    using C = eSimpleMotorConfig;
    static const cPropertyTable s_general("General", ePhysicsMotorConfig::Properties(), {
        cPropertyDesc::Field<&C::m_nBodyIndex>(cPropertyKind_Int, "Body Index", "Index of the body to be constrained")
            .Range(0.0, 32.0),
        cPropertyDesc::Field<&C::m_axis>(cPropertyKind_Vec3, "Axis", "Axis").Range(-1.0, 1.0, 2),
        cPropertyDesc::Field<&C::m_fMaxVelocity>(cPropertyKind_Float, "Maximum Velocity", "Maximum Velocity")
            .Range(0.0, 5000.0, 2),
        cPropertyDesc::Field<&C::m_fAcceleration>(cPropertyKind_Float, "Acceleration", "Acceleration")
            .Range(0.0, 99999.0, 2)
            .ApplicableIf<&C::HasAcceleration>(),
        cPropertyDesc::Field<&C::m_bInitiallyActive>(cPropertyKind_Bool, "Initially Active", ""),
        cPropertyDesc::Field<&C::m_bNoAcceleration>(cPropertyKind_Bool, "No Acceleration", ""),
    });
    return &s_general;
}

void eSimpleMotorConfig::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_axis.Write(block);
        block.Write(m_fMaxVelocity);
        block.Write(m_fAcceleration);
        block.Write(m_nBodyIndex);
        block.Write(m_bInitiallyActive);
        block.Write(m_bNoAcceleration);
    });
}

bool eSimpleMotorConfig::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        m_axis.Read(block);
        block.Read(m_fMaxVelocity);
        block.Read(m_fAcceleration);
        block.Read(m_nBodyIndex);
        if (block.GetVersion() >= kInitiallyActiveVersion) {
            block.Read(m_bInitiallyActive);
        }
        if (block.GetVersion() >= kNoAccelerationVersion) {
            block.Read(m_bNoAcceleration);
        }
        return true;
    });
}

const cType* eSimpleMotorConfig::GetInstanceType() const
{
    return eSimpleMotor::Type();
}
