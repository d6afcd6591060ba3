#include "eRuntime/physics/controller/eSimulatedControllerConfig.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/object/cEnum.h"

template class cReflected<eSimulatedControllerConfig, ePhysicsControllerConfig>;

namespace {

// The block versions from which each part is stored.
constexpr unsigned int kBooleanFlagsVersion = 2; // "Generate Contacts", "Hit Soft Contacts"
constexpr unsigned int kNoRotationVersion = 3;
constexpr unsigned int kFluidDampingVersion = 4; // also fluid drag Z and "Seperate Fluid Drag"
constexpr unsigned int kNoPositionVersion = 5;
constexpr unsigned int kFlagsWordVersion = 6;
constexpr unsigned int kNoMaskVersion = 7;

} // namespace

const cEnum* cGetEnum(eSimulatedControllerConfig::eSimulatedControllerConfigFlag)
{
    using C = eSimulatedControllerConfig;
    static const cEnumTable s_table("Flags", {
        {"Generate Contacts", "Generate contact events to send to script", C::kGenerateContacts},
        {"Hit Soft Contacts", "Record and hit soft contacts", C::kHitSoftContacts},
        {"No Rotation Change", "The object cannot rotate", C::kNoRotation},
        {"No X Axis Rotation", "The object cannot rotate in the x-axis", C::kNoRotationX},
        {"No Y Axis Rotation", "The object cannot rotate in the Y-axis", C::kNoRotationY},
        {"No Z Axis Rotation", "The object cannot rotate in the Z-axis", C::kNoRotationZ},
        {"No Position Change", "The object cannot change its position", C::kNoPosition},
        {"Seperate Fluid Drag", "Seperate drag into XY and Z directions", C::kSeperateFluidDrag},
        {"Never Sleep", "The rigid body will never reach the sleep state", C::kNeverSleep},
    });
    return &s_table;
}

const cPropertyGroup* eSimulatedControllerConfig::Properties()
{
    using C = eSimulatedControllerConfig;
    static const cPropertyTable s_general("General", ePhysicsControllerConfig::Properties(), {
        cPropertyDesc::Accessors<&C::SetFlag, &C::GetFlag>(cPropertyKind_Bool, "Flags", nullptr)
            .Enum(cGetEnum(kGenerateContacts)),
    });
    static const cPropertyTable s_movement("Movement Properties", &s_general, {
        cPropertyDesc::Field<&C::m_fMass>(cPropertyKind_Float, "Mass (kG)", "Mass of the object in kilogrames.")
            .Range(0.1, 10000.0, 2),
        cPropertyDesc::Field<&C::m_fLinearDamping>(cPropertyKind_Float, "Linear Damping",
            "Damping applied to linear movement.")
            .Range(0.0, 1.0, 4),
        cPropertyDesc::Field<&C::m_fAngularDamping>(cPropertyKind_Float, "Angular Damping",
            "Damping applied to angular movement.")
            .Range(0.0, 1.0, 4),
    });
    static const cPropertyTable s_fluid("Fluid Properties", &s_movement, {
        cPropertyDesc::Field<&C::m_fLinearDampingInFluid>(cPropertyKind_Float, "Linear Damping in Fluid",
            "Damping applied to linear movement.")
            .Range(0.0, 1.0, 4),
        cPropertyDesc::Field<&C::m_fAngularDampingInFluid>(cPropertyKind_Float, "Angular Damping in Fluid",
            "Damping applied to angular movement.")
            .Range(0.0, 1.0, 4),
        cPropertyDesc::Field<&C::m_fFluidDrag>(cPropertyKind_Float, "Fluid Drag", "Drag applied while in fluids.")
            .Range(0.0, 2.0, 4),
        cPropertyDesc::Field<&C::m_fFluidDragZ>(cPropertyKind_Float, "Fluid Drag Z", "Drag applied while in fluids.")
            .Range(0.0, 2.0, 4)
            .ApplicableIf<&C::SeperateFluidDrag>(),
        cPropertyDesc::Field<&C::m_fBuoyancy>(cPropertyKind_Float, "Buoyancy",
            "How well an object floats. Less than 1.0 will sink, greater than 1.0 will come to the surface faster")
            .Range(0.0, 10.0, 4),
    });
    return &s_fluid;
}

void eSimulatedControllerConfig::SetFlag(int bits, bool on)
{
    m_flags = on ? (m_flags | static_cast<uint32_t>(bits)) : (m_flags & ~static_cast<uint32_t>(bits));
}

void eSimulatedControllerConfig::SetInvMassAndInertia(float invMass, const mVec3& invInertia)
{
    m_fInvMass = invMass;
    m_invInertia = invInertia;
}

void eSimulatedControllerConfig::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        for (const float value : {m_fMass, m_fLinearDamping, m_fAngularDamping, m_fLinearDampingInFluid,
                 m_fAngularDampingInFluid, m_fFluidDrag, m_fFluidDragZ, m_fBuoyancy}) {
            block.Write(value);
        }
        block.Write(m_flags);
    });
}

bool eSimulatedControllerConfig::Read(cFile& file, cMemPool* pool)
{
    // A refused version or name block fails before any field is read; the fields themselves
    // cannot fail (a short block reads zeros).
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        ReadFields(block);
        return true;
    });
}

void eSimulatedControllerConfig::ReadFields(cReadBlock& block)
{
    const unsigned int version = block.GetVersion();
    block.Read(m_fMass);
    block.Read(m_fLinearDamping);
    block.Read(m_fAngularDamping);
    if (version >= kFluidDampingVersion) {
        block.Read(m_fLinearDampingInFluid);
        block.Read(m_fAngularDampingInFluid);
    }
    block.Read(m_fFluidDrag);
    if (version >= kFluidDampingVersion) {
        block.Read(m_fFluidDragZ);
    }
    block.Read(m_fBuoyancy);
    if (version >= kNoMaskVersion) {
        block.Read(m_flags);
        return;
    }
    uint32_t mask = 0;
    block.Read(mask);
    TakeOldCollisionMask(mask);
    if (version >= kFlagsWordVersion) {
        block.Read(m_flags);
        return;
    }
    // Booleans in the order they were added; those a version lacks count as false.
    struct eOldFlag {
        unsigned int since;
        int bit;
    };
    static constexpr eOldFlag kOldFlags[] = {
        {kBooleanFlagsVersion, kGenerateContacts},
        {kBooleanFlagsVersion, kHitSoftContacts},
        {kNoRotationVersion, kNoRotation},
        {kNoPositionVersion, kNoPosition},
        {kFluidDampingVersion, kSeperateFluidDrag},
    };
    m_flags = 0;
    for (const eOldFlag& flag : kOldFlags) {
        bool on = false;
        if (version >= flag.since) {
            block.Read(on);
        }
        SetFlag(flag.bit, on);
    }
}
