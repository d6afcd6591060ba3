/*
 * Describes the settings of one simulated body to the reflection system and reads them from blocks
 * of every stored version. Fields() lists the flags, mass, damping, fluid drag and buoyancy with
 * their ranges and version gates. ReadConfigFlags() turns the separate booleans of older blocks
 * into the same flags word that newer blocks store directly. OnRead() then deals with the old
 * collision mask. The inverse mass and inertia are not in the table:
 * eSimulatedControllerTemplate::DeriveInvMass() works them out and hands them in through
 * SetInvMassAndInertia().
 */
#include "eRuntime/physics/controller/eSimulatedControllerConfig.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<eSimulatedControllerConfig, ePhysicsControllerConfig>;

namespace {

// The block versions from which each part is stored.
constexpr unsigned int kBooleanFlagsVersion = 2; // "Generate Contacts", "Hit Soft Contacts"
constexpr unsigned int kNoRotationVersion = 3;
constexpr unsigned int kFluidDampingVersion = 4; // also fluid drag Z and "Seperate Fluid Drag"
constexpr unsigned int kNoPositionVersion = 5;
// Below this version the flags are separate booleans, so the flag gates above matter only for such
// blocks. kFluidDampingVersion also gates three float fields in Fields().
constexpr unsigned int kFlagsWordVersion = 6;
constexpr unsigned int kNoMaskVersion = 7;

// The flags word, or before it was one, the booleans in the order they were added; those a
// version lacks count as false.
bool ReadConfigFlags(uint32_t& flags, cReadBlock& block)
{
    using C = eSimulatedControllerConfig;
    const unsigned int version = block.GetVersion();
    if (version >= kFlagsWordVersion) {
        block.Read(flags);
        return true;
    }
    struct eOldFlag {
        unsigned int since;
        int bit;
    };
    // Row order is read order, so moving a row would make an old block's booleans land on the
    // wrong bits. A version-4 block, for example, yields four reads: contacts, soft contacts, no
    // rotation and fluid drag; the kNoPosition row needs version 5 and reads nothing.
    static constexpr eOldFlag kOldFlags[] = {
        {kBooleanFlagsVersion, C::kGenerateContacts},
        {kBooleanFlagsVersion, C::kHitSoftContacts},
        {kNoRotationVersion, C::kNoRotation},
        {kNoPositionVersion, C::kNoPosition},
        {kFluidDampingVersion, C::kSeperateFluidDrag},
    };
    // The loop only sets bits, so whatever the word held before has to be cleared first.
    flags = 0;
    for (const eOldFlag& flag : kOldFlags) {
        // Starts false for each row, so a row that reads nothing cannot inherit the value of the
        // row before.
        bool on = false;
        if (version >= flag.since) {
            block.Read(on);
        }
        if (on) {
            flags |= static_cast<uint32_t>(flag.bit);
        }
    }
    return true;
}

} // namespace

// The unnamed parameter only selects this overload, so the enumerator passed makes no difference;
// Fields() passes kGenerateContacts. The table is a function-local static, so the returned pointer
// stays valid after the call.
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

// The list order differs from the StoredAt numbers: the flags come first in the list but have 9,
// while the mass, listed after them, has 0. The numbers run from 0 to 9 without gaps or repeats.
// The table size of 12 counts the ten fields and the two group starts, so a new entry of either
// sort must raise it.
const cFields& eSimulatedControllerConfig::Fields()
{
    using C = eSimulatedControllerConfig;
    const auto fraction = [](cPropertyDesc& d) { d.Range(0.0, 1.0, 4); };
    const auto drag = [](cPropertyDesc& d) { d.Range(0.0, 2.0, 4); };
    static const cFieldTable<12, 3> s_fields("General", ePhysicsControllerConfig::Properties(), {
        cField<&C::m_flags>(cPropertyDesc::Accessors<&C::SetFlag, &C::GetFlag>(cPropertyKind_Bool, "Flags", nullptr)
                                .Enum(cGetEnum(kGenerateContacts)))
            .ReadBy<&ReadConfigFlags>()
            .StoredAt(9),
        cField<&C::m_oldCollisionMask>()
            .ReadBy<&C::ReadOldCollisionMask<kNoMaskVersion>>().StoredAt(8),
        cGroupStart("Movement Properties"),
        cField<&C::m_fMass>(cPropertyKind_Float, "Mass (kG)", "Mass of the object in kilogrames.")
            .Shown([](cPropertyDesc& d) { d.Range(0.1, 10000.0, 2); })
            .StoredAt(0),
        cField<&C::m_fLinearDamping>(cPropertyKind_Float, "Linear Damping", "Damping applied to linear movement.")
            .Shown(fraction)
            .StoredAt(1),
        cField<&C::m_fAngularDamping>(cPropertyKind_Float, "Angular Damping", "Damping applied to angular movement.")
            .Shown(fraction)
            .StoredAt(2),
        cGroupStart("Fluid Properties"),
        cField<&C::m_fLinearDampingInFluid>(cPropertyKind_Float, "Linear Damping in Fluid",
            "Damping applied to linear movement.")
            .Shown(fraction)
            .Since(kFluidDampingVersion)
            .StoredAt(3),
        cField<&C::m_fAngularDampingInFluid>(cPropertyKind_Float, "Angular Damping in Fluid",
            "Damping applied to angular movement.")
            .Shown(fraction)
            .Since(kFluidDampingVersion)
            .StoredAt(4),
        cField<&C::m_fFluidDrag>(cPropertyKind_Float, "Fluid Drag", "Drag applied while in fluids.")
            .Shown(drag)
            .StoredAt(5),
        cField<&C::m_fFluidDragZ>(cPropertyKind_Float, "Fluid Drag Z", "Drag applied while in fluids.")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 2.0, 4).ApplicableIf<&C::SeperateFluidDrag>(); })
            .Since(kFluidDampingVersion)
            .StoredAt(6),
        cField<&C::m_fBuoyancy>(cPropertyKind_Float, "Buoyancy",
            "How well an object floats. Less than 1.0 will sink, greater than 1.0 will come to the surface faster")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 10.0, 4); })
            .StoredAt(7),
    });
    return s_fields;
}

bool eSimulatedControllerConfig::OnRead(unsigned int /*version*/)
{
    TakeOldCollisionMask();
    return true;
}

// The bits argument may hold several flags: all of them are set or cleared together and the others
// keep their state. With flags 0101, clearing 0100 leaves 0001, and clearing it again changes
// nothing.
void eSimulatedControllerConfig::SetFlag(int bits, bool on)
{
    m_flags = on ? (m_flags | static_cast<uint32_t>(bits)) : (m_flags & ~static_cast<uint32_t>(bits));
}

// Takes inverses, not the mass and inertia themselves, and stores them unchecked. Zero stands for
// a motion that is held, which is how DeriveInvMass() expresses a fixed position or a locked axis.
void eSimulatedControllerConfig::SetInvMassAndInertia(float invMass, const mVec3& invInertia)
{
    m_fInvMass = invMass;
    m_invInertia = invInertia;
}
