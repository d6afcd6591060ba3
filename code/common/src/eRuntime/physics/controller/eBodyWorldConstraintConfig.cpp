/*
 * Describes the settings that eBodyWorldConstraint reads: which body to hold, and separate
 * switches, offsets and limits for position and rotation. GetInstanceType links this configuration
 * to that runtime class, whose Initialize in turn accepts only configurations of this type.
 */
#include "eRuntime/physics/controller/eBodyWorldConstraintConfig.h"

#include "eRuntime/physics/controller/eBodyWorldConstraint.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eBodyWorldConstraintConfig, ePhysicsConstraintConfig>;

const cFields& eBodyWorldConstraintConfig::Fields()
{
    using C = eBodyWorldConstraintConfig;
    // Shared by the two position vectors, so both get the range -32 to 32 and apply only while
    // position is constrained.
    const auto whilePosition = [](cPropertyDesc& d) { d.Range(-32.0, 32.0, 2).ApplicableIf<&C::ConstrainsPosition>(); };
    // StoredAt numbers run from 0 to 6 in an order of their own: axis is 0, maximum angle 1 and
    // the rotation switch 6. Group starts have none. Regrouping the list must not renumber the
    // fields, and each number may be used once.
    static const cFieldTable<9, 3> s_fields("General", ePhysicsConstraintConfig::Properties(), {
        cField<&C::m_nBodyIndex>(cPropertyKind_Int, "Body Index", "Index of the body to be constrained")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 32.0); })
            .StoredAt(4),
        cGroupStart("Position"),
        cField<&C::m_bConstrainPosition>(cPropertyKind_Bool, "Constrain Position",
            "If set the position will be constrained.")
            .StoredAt(5),
        cField<&C::m_allowedDistance>(cPropertyKind_Vec3, "Allowed Distance", "Allowed Distance")
            .Shown(whilePosition)
            .StoredAt(3),
        cField<&C::m_positionOffset>(cPropertyKind_Vec3, "Position Offset", "Position Offset")
            .Shown(whilePosition)
            .StoredAt(2),
        cGroupStart("Rotation"),
        cField<&C::m_bConstrainRotation>(cPropertyKind_Bool, "Constrain Rotation",
            "If set the rotation will be constrained.")
            .StoredAt(6),
        cField<&C::m_axis>(cPropertyKind_Vec3, "Axis", "Axis")
            .Shown([](cPropertyDesc& d) { d.Range(-1.0, 1.0, 2).ApplicableIf<&C::ConstrainsRotation>(); })
            .StoredAt(0),
        cField<&C::m_fMaxAngle>(cPropertyKind_Float, "Maximum Angle", "Maximum Angle")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 180.0, 2).ApplicableIf<&C::ConstrainsRotation>(); })
            .StoredAt(1),
    });
    return s_fields;
}

const cType* eBodyWorldConstraintConfig::GetInstanceType() const
{
    return eBodyWorldConstraint::Type();
}
