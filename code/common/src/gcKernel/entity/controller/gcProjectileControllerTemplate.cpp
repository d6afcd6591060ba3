/*
 * Describes the tunable settings of projectile controllers to the property system and names
 * gcProjectileController as the type a template stands for. Fields builds a static table of eight
 * rows: editors show them in row order, while StoredAt gives each its place in stored data. The
 * Flags row goes through SetFlag and GetFlag, one mask at a time, with names from cGetEnum. OnRead
 * then fills in the settings that older stored data lacks, judging by the version it is given.
 */
#include "gcKernel/entity/controller/gcProjectileControllerTemplate.h"

#include "gcKernel/entity/controller/gcProjectileController.h"
#include "gcKernel/entity/gcEntityTemplate.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcProjectileControllerTemplate, gcEntityControllerTemplate>;

const cType* gcProjectileControllerTemplate::GetControllerType() const { return gcProjectileController::Type(); }

// Changes only the bits in mask and leaves the others as they were. With flags 0101 and mask 0100,
// turning it off gives 0101 & 1011 = 0001; turning it on again gives 0101. A mask of several bits
// sets or clears them together.
void gcProjectileControllerTemplate::SetFlag(int mask, bool on)
{
    const uint32_t bits = static_cast<uint32_t>(mask);
    m_nProjectileFlags = on ? (m_nProjectileFlags | bits) : (m_nProjectileFlags & ~bits);
}

// The rows stand in the editor's order; the block stores the mask first, then the flags.
const cFields& gcProjectileControllerTemplate::Fields()
{
    using T = gcProjectileControllerTemplate;
    // The StoredAt numbers use 0 to 7 once each, so a row can move in the editor without changing
    // the stored order, as long as it keeps its number.
    static const cFieldTable<8> s_fields("Projectile Controller", gcEntityControllerTemplate::Properties(), {
        cField<&T::m_surfaceMask>(cPropertyKind_Bitmask, "Surface Mask To Hit", "Surface Mask")
            .Shown([](cPropertyDesc& record) { record.BitCount(32); })
            .StoredAt(0),
        cField<&T::m_fGravityScale>(cPropertyKind_Float, "Gravity Scale",
            "Scales amount of influence gravity has on object.")
            .Shown([](cPropertyDesc& record) { record.Range(-10.0, 10.0); })
            .StoredAt(2),
        cField<&T::m_fRestitution>(cPropertyKind_Float, "Restitution",
            "Scales the amount of reflected velocity on collision.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 2.0); })
            .StoredAt(3),
        cField<&T::m_nProjectileFlags>(
            cPropertyDesc::Accessors<&T::SetFlag, &T::GetFlag>(cPropertyKind_Bool, "Flags", nullptr)
                .Enum(cGetEnum(kOrientToVelocity)))
            .StoredAt(1),
        cField<&T::m_fAttractorInfluence>(cPropertyKind_Float, "Attractor Influence",
            "Scales amount of attraction influence on object.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 50.0); })
            .StoredAt(4),
        cField<&T::m_fAttractorMaxSpeed>(cPropertyKind_Float, "Attractor Max Speed",
            "Maximum speed used in attract behavior.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 50.0); })
            .StoredAt(5),
        cField<&T::m_fRadius>(cPropertyKind_Float, "Radius", "Radius for sphere projectiles.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 128.0).ApplicableIf<&T::UsesSphereCollision>(); })
            .StoredAt(6),
        cField<&T::m_bHitSoft>(cPropertyKind_Bool, "Hit Soft surfaces",
            "If checked, the projectile will hit surfaces marked as soft.")
            .Since(kFirstHitSoftVersion)
            .StoredAt(7),
    });
    return s_fields;
}

bool gcProjectileControllerTemplate::OnRead(unsigned int version)
{
    // Data from before this version has no mask of its own, so the owning entity template's layer
    // mask takes its place. With no owner, or an owner of another type, m_surfaceMask keeps the
    // value it already has.
    if (version < kFirstOwnMaskVersion) {
        const cBase* const owner = GetOwner();
        if (owner != nullptr && owner->IsA(gcEntityTemplate::Type())) {
            m_surfaceMask = static_cast<const gcEntityTemplate*>(owner)->GetLayerMask();
        }
    }
    // Matches the Since on the Hit Soft row: older data has no such value, so the setting is
    // forced off whatever the member held before.
    if (version < kFirstHitSoftVersion) {
        m_bHitSoft = false;
    }
    return true;
}

// The argument's value is ignored; its type alone picks this overload, which is why Fields can
// pass any one flag. The table is built on the first call and shared afterwards.
const cEnum* cGetEnum(gcProjectileControllerTemplate::gcFlags)
{
    using T = gcProjectileControllerTemplate;
    static const cEnumTable s_table("Flags", {
        {"Orient To Velocity", "Orient projectile to velocity direction each frame", T::kOrientToVelocity},
        {"No Collision", "Do not collide", T::kNoCollision},
        {"Guided", "Orientation and trajectory are adjusted by script", T::kGuided},
        {"Use Sphere Collision", "Use sphere collision", T::kUseSphereCollision},
    });
    return &s_table;
}
