#include "gcKernel/fire/gcFireContExplodeableTemplate.h"

#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/fire/gcFireContExplodeable.h"
#include "gcKernel/fire/gcFlameExplosionTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cLog.h"
#include "gcKernel/script/gcPropertyKind.h"

template class cReflected<gcFireContExplodeableTemplate, gcFireContTemplate>;

// The projectile fields are declared with "Count" first; the group shows the template first.
const cPropertyGroup* gcFireContExplodeableTemplate::Properties()
{
    using T = gcFireContExplodeableTemplate;
    static const cPropertyTable s_general("General", gcFireContTemplate::Properties(), {
        cPropertyDesc::Field<&T::m_flammableMaterial>(gcPropertyKind_Handle, "Flammable Material",
            "Material that specifies how the object ignites and burns.")
            .Accepts(gcFlammableMaterial::Type()),
        cPropertyDesc::Field<&T::m_flameTemplate>(gcPropertyKind_Handle, "Flame Template", "Template for an explosion flame.")
            .Accepts(gcFlameExplosionTemplate::Type()),
        cPropertyDesc::Field<&T::m_fExplosionDelay>(cPropertyKind_Float, "Explosion Delay",
            "The time in seconds that the object delays its explosion after reaching its ignition temperature.")
            .Range(0.0, 1000.0, 2),
    });
    static const cPropertyTable s_projectiles("Projectiles", &s_general, {
        cPropertyDesc::Field<&T::m_projectileTemplate>(gcPropertyKind_Handle, "Projectile Template",
            "Template for spawned projectiles.")
            .Accepts(gcEntityTemplate::Type()),
        cPropertyDesc::Field<&T::m_nProjectileCount>(cPropertyKind_Int, "Count", "The number to spawn.")
            .Range(0.0, double(kMaxProjectiles)),
        cPropertyDesc::Field<&T::m_fMinHeading>(cPropertyKind_Float, "Min Heading", "Min heading clamp.")
            .Range(-180.0, 180.0, 2),
        cPropertyDesc::Field<&T::m_fMaxHeading>(cPropertyKind_Float, "Max Heading", "Max heading clamp.")
            .Range(-180.0, 180.0, 2),
        cPropertyDesc::Field<&T::m_fMinPitch>(cPropertyKind_Float, "Min Pitch", "Min pitch clamp.")
            .Range(-90.0, 90.0, 2),
        cPropertyDesc::Field<&T::m_fMaxPitch>(cPropertyKind_Float, "Max Pitch", "Max pitch clamp.")
            .Range(-90.0, 90.0, 2),
        cPropertyDesc::Field<&T::m_fMinSpeed>(cPropertyKind_Float, "Min Speed", "Min speed clamp.")
            .Range(-180.0, 180.0, 2),
        cPropertyDesc::Field<&T::m_fMaxSpeed>(cPropertyKind_Float, "Max Speed", "Max speed clamp.")
            .Range(-180.0, 180.0, 2),
    });
    return &s_projectiles;
}

const cType* gcFireContExplodeableTemplate::GetInstanceType() const { return gcFireContExplodeable::Type(); }

void gcFireContExplodeableTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        m_flammableMaterial.Write(block);
        m_flameTemplate.Write(block);
        block.Write(m_fExplosionDelay);
        block.Write(m_nProjectileCount);
        m_projectileTemplate.Write(block);
        for (const float clamp : {m_fMinHeading, m_fMaxHeading, m_fMinPitch, m_fMaxPitch, m_fMinSpeed, m_fMaxSpeed}) {
            block.Write(clamp);
        }
    });
}

// Read aside and taken whole, so a refused block leaves every field as it was.
bool gcFireContExplodeableTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        const unsigned int version = block.GetVersion();
        cHandleT<gcFlammableMaterial> material;
        cHandleT<gcFlameExplosionTemplate> flameTemplate;
        if (!material.ReadHeldBy(block, this) || !flameTemplate.ReadHeldBy(block, this)) {
            return false;
        }
        float delay = m_fExplosionDelay;
        if (version >= kDelayVersion) {
            block.Read(delay);
        }
        int count = m_nProjectileCount;
        cHandleT<gcEntityTemplate> projectile = m_projectileTemplate;
        float clamps[] = {m_fMinHeading, m_fMaxHeading, m_fMinPitch, m_fMaxPitch, m_fMinSpeed, m_fMaxSpeed};
        if (version >= kVersion) {
            block.Read(count);
            if (count < 0 || count > kMaxProjectiles) {
                cLogWarn_("gcFireContExplodeableTemplate: a projectile count of [%i] is outside 0 to [%i].", count,
                          kMaxProjectiles);
                return false;
            }
            if (!projectile.ReadHeldBy(block, this)) {
                return false;
            }
            block.Read(6, clamps);
        }
        m_flammableMaterial = material;
        m_flameTemplate = flameTemplate;
        m_fExplosionDelay = delay;
        m_nProjectileCount = count;
        m_projectileTemplate = projectile;
        m_fMinHeading = clamps[0];
        m_fMaxHeading = clamps[1];
        m_fMinPitch = clamps[2];
        m_fMaxPitch = clamps[3];
        m_fMinSpeed = clamps[4];
        m_fMaxSpeed = clamps[5];
        return true;
    });
}

void gcFireContExplodeableTemplate::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit,
                                                    void* context, unsigned int flags)
{
    cObject::VisitReferences(mask, referrer, visit, context, flags);
    cObject::VisitReferenced(m_flammableMaterial.Get(), mask, this, visit, context, flags);
    cObject::VisitReferenced(m_flameTemplate.Get(), mask, this, visit, context, flags);
    cObject::VisitReferenced(m_projectileTemplate.Get(), mask, this, visit, context, flags);
}

const gcFlammableMaterial* gcFireContExplodeableTemplate::GetFlammableMaterial() const
{
    return m_flammableMaterial.Get();
}

const gcFlameExplosionTemplate* gcFireContExplodeableTemplate::GetFlameTemplate() const
{
    return m_flameTemplate.Get();
}

gcEntityTemplate* gcFireContExplodeableTemplate::GetProjectileTemplate() const { return m_projectileTemplate.Get(); }
