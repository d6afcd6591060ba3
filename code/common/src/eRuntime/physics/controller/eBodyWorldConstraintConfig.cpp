#include "eRuntime/physics/controller/eBodyWorldConstraintConfig.h"

#include "eRuntime/physics/controller/eBodyWorldConstraint.h"

template class cReflected<eBodyWorldConstraintConfig, ePhysicsConstraintConfig>;

const cPropertyGroup* eBodyWorldConstraintConfig::Properties()
{
    using C = eBodyWorldConstraintConfig;
    static const cPropertyTable s_general("General", ePhysicsConstraintConfig::Properties(), {
        cPropertyDesc::Field<&C::m_nBodyIndex>(cPropertyKind_Int, "Body Index", "Index of the body to be constrained")
            .Range(0.0, 32.0),
    });
    static const cPropertyTable s_position("Position", &s_general, {
        cPropertyDesc::Field<&C::m_bConstrainPosition>(cPropertyKind_Bool, "Constrain Position",
            "If set the position will be constrained."),
        cPropertyDesc::Field<&C::m_allowedDistance>(cPropertyKind_Vec3, "Allowed Distance", "Allowed Distance")
            .Range(-32.0, 32.0, 2)
            .ApplicableIf<&C::ConstrainsPosition>(),
        cPropertyDesc::Field<&C::m_positionOffset>(cPropertyKind_Vec3, "Position Offset", "Position Offset")
            .Range(-32.0, 32.0, 2)
            .ApplicableIf<&C::ConstrainsPosition>(),
    });
    static const cPropertyTable s_rotation("Rotation", &s_position, {
        cPropertyDesc::Field<&C::m_bConstrainRotation>(cPropertyKind_Bool, "Constrain Rotation",
            "If set the rotation will be constrained."),
        cPropertyDesc::Field<&C::m_axis>(cPropertyKind_Vec3, "Axis", "Axis")
            .Range(-1.0, 1.0, 2)
            .ApplicableIf<&C::ConstrainsRotation>(),
        cPropertyDesc::Field<&C::m_fMaxAngle>(cPropertyKind_Float, "Maximum Angle", "Maximum Angle")
            .Range(0.0, 180.0, 2)
            .ApplicableIf<&C::ConstrainsRotation>(),
    });
    return &s_rotation;
}

void eBodyWorldConstraintConfig::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_axis.Write(block);
        block.Write(m_fMaxAngle);
        m_positionOffset.Write(block);
        m_allowedDistance.Write(block);
        block.Write(m_nBodyIndex);
        block.Write(m_bConstrainPosition);
        block.Write(m_bConstrainRotation);
    });
}

bool eBodyWorldConstraintConfig::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        m_axis.Read(block);
        block.Read(m_fMaxAngle);
        m_positionOffset.Read(block);
        m_allowedDistance.Read(block);
        block.Read(m_nBodyIndex);
        block.Read(m_bConstrainPosition);
        block.Read(m_bConstrainRotation);
        return true;
    });
}

const cType* eBodyWorldConstraintConfig::GetInstanceType() const
{
    return eBodyWorldConstraint::Type();
}
