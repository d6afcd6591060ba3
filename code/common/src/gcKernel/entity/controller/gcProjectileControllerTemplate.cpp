#include "gcKernel/entity/controller/gcProjectileControllerTemplate.h"

#include "gcKernel/entity/controller/gcProjectileController.h"
#include "gcKernel/entity/gcEntityTemplate.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cLog.h"

template class cReflected<gcProjectileControllerTemplate, gcEntityControllerTemplate>;

const cType* gcProjectileControllerTemplate::GetControllerType() const { return gcProjectileController::Type(); }

void gcProjectileControllerTemplate::SetFlag(int mask, bool on)
{
    const uint32_t bits = static_cast<uint32_t>(mask);
    m_nProjectileFlags = on ? (m_nProjectileFlags | bits) : (m_nProjectileFlags & ~bits);
}

void gcProjectileControllerTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_surfaceMask.Write(block);
        block.Write(m_nProjectileFlags);
        block.Write(m_fGravityScale);
        block.Write(m_fRestitution);
        block.Write(m_fAttractorInfluence);
        block.Write(m_fAttractorMaxSpeed);
        block.Write(m_fRadius);
        block.Write(m_bHitSoft);
    });
}

bool gcProjectileControllerTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) { return ReadFields(block); });
}

// A block too short for its version's fields fails and leaves the tuning as it was.
bool gcProjectileControllerTemplate::ReadFields(cReadBlock& block)
{
    const bool hasHitSoft = block.GetVersion() >= kFirstHitSoftVersion;
    const unsigned int needed = kStoredWords * sizeof(uint32_t) + (hasHitSoft ? 1u : 0u);
    if (block.GetBytesLeft() < needed) {
        cLogWarn_("gcProjectileControllerTemplate: a block of version %u holds %u bytes of the %u its fields take.",
                  block.GetVersion(), block.GetBytesLeft(), needed);
        return false;
    }
    m_surfaceMask.Read(block);
    if (block.GetVersion() < kFirstOwnMaskVersion) {
        const cBase* const owner = GetOwner();
        if (owner != nullptr && owner->IsA(gcEntityTemplate::Type())) {
            m_surfaceMask = static_cast<const gcEntityTemplate*>(owner)->GetLayerMask();
        }
    }
    block.Read(m_nProjectileFlags);
    block.Read(m_fGravityScale);
    block.Read(m_fRestitution);
    block.Read(m_fAttractorInfluence);
    block.Read(m_fAttractorMaxSpeed);
    block.Read(m_fRadius);
    m_bHitSoft = false;
    if (hasHitSoft) {
        block.Read(m_bHitSoft);
    }
    return true;
}

const cPropertyGroup* gcProjectileControllerTemplate::Properties()
{
    using T = gcProjectileControllerTemplate;
    static const cPropertyTable s_group("Projectile Controller", gcEntityControllerTemplate::Properties(), {
        cPropertyDesc::Field<&T::m_surfaceMask>(cPropertyKind_Bitmask, "Surface Mask To Hit", "Surface Mask")
            .BitCount(32),
        cPropertyDesc::Field<&T::m_fGravityScale>(cPropertyKind_Float, "Gravity Scale",
            "Scales amount of influence gravity has on object.")
            .Range(-10.0, 10.0),
        cPropertyDesc::Field<&T::m_fRestitution>(cPropertyKind_Float, "Restitution",
            "Scales the amount of reflected velocity on collision.")
            .Range(0.0, 2.0),
        cPropertyDesc::Accessors<&T::SetFlag, &T::GetFlag>(cPropertyKind_Bool, "Flags", nullptr)
            .Enum(cGetEnum(kOrientToVelocity)),
        cPropertyDesc::Field<&T::m_fAttractorInfluence>(cPropertyKind_Float, "Attractor Influence",
            "Scales amount of attraction influence on object.")
            .Range(0.0, 50.0),
        cPropertyDesc::Field<&T::m_fAttractorMaxSpeed>(cPropertyKind_Float, "Attractor Max Speed",
            "Maximum speed used in attract behavior.")
            .Range(0.0, 50.0),
        cPropertyDesc::Field<&T::m_fRadius>(cPropertyKind_Float, "Radius", "Radius for sphere projectiles.")
            .Range(0.0, 128.0)
            .ApplicableIf<&T::UsesSphereCollision>(),
        cPropertyDesc::Field<&T::m_bHitSoft>(cPropertyKind_Bool, "Hit Soft surfaces",
            "If checked, the projectile will hit surfaces marked as soft."),
    });
    return &s_group;
}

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
