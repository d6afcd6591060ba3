/*
 * Describes the template data of an explodeable container: its material, flame, explosion delay
 * and the projectiles it spawns. Fields builds one static table that ties each member to its
 * property kind, label, limits and stored position, and the accessors resolve the handles held in
 * those members. The projectile count has its own reader, so a stored value outside the limits is
 * turned down while loading.
 */
#include "gcKernel/fire/gcFireContExplodeableTemplate.h"

#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/fire/gcFireContExplodeable.h"
#include "gcKernel/fire/gcFlameExplosionTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "gcKernel/script/gcPropertyKind.h"

// Explicit instantiation emits the cReflected members for this pair of types in this translation
// unit.
template class cReflected<gcFireContExplodeableTemplate, gcFireContTemplate>;

namespace {

// "Count", refused (logged) outside 0 to 100.
bool ReadProjectileCount(int32_t& count, cReadBlock& block)
{
    // Reading into a local keeps count unchanged when the value is refused. With the limit at 100,
    // a stored 100 is accepted, while 101 or -1 returns false and leaves the earlier count in
    // place.
    int32_t stored = 0;
    block.Read(stored);
    if (stored < 0 || stored > gcFireContExplodeableTemplate::kMaxProjectiles) {
        cLogWarn_("gcFireContExplodeableTemplate: a projectile count of [%i] is outside 0 to [%i].", int(stored),
                  gcFireContExplodeableTemplate::kMaxProjectiles);
        return false;
    }
    count = stored;
    return true;
}

} // namespace

const cType* gcFireContExplodeableTemplate::GetInstanceType() const { return gcFireContExplodeable::Type(); }

const gcFlammableMaterial* gcFireContExplodeableTemplate::GetFlammableMaterial() const
{
    return m_flammableMaterial.Get();
}

const gcFlameExplosionTemplate* gcFireContExplodeableTemplate::GetFlameTemplate() const
{
    return m_flameTemplate.Get();
}

gcEntityTemplate* gcFireContExplodeableTemplate::GetProjectileTemplate() const { return m_projectileTemplate.Get(); }

const cFields& gcFireContExplodeableTemplate::Fields()
{
    using T = gcFireContExplodeableTemplate;
    // The returned lambda holds low and high by value, because both parameters are gone once range
    // has returned.
    const auto range = [](double low, double high) {
        return [low, high](cPropertyDesc& record) { record.Range(low, high, 2); };
    };
    // Row order and stored order differ: StoredAt fixes a field's stored place whatever its row.
    // Projectile Template stands before Count in the rows but is stored at 4, after Count at 3.
    // The group heading takes a row but no stored place, so 12 rows give places 0 to 10. Moving a
    // row must leave its StoredAt number alone, or existing data would land in the wrong member.
    // The table is built on the first call and shared by later ones.
    static const cFieldTable<12, 2> s_fields("General", gcFireContTemplate::Properties(), {
        cField<&T::m_flammableMaterial>(gcPropertyKind_Handle, "Flammable Material",
            "Material that specifies how the object ignites and burns.")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcFlammableMaterial::Type()); })
            .StoredAt(0),
        cField<&T::m_flameTemplate>(gcPropertyKind_Handle, "Flame Template", "Template for an explosion flame.")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcFlameExplosionTemplate::Type()); })
            .StoredAt(1),
        cField<&T::m_fExplosionDelay>(cPropertyKind_Float, "Explosion Delay",
            "The time in seconds that the object delays its explosion after reaching its ignition temperature.")
            .Shown(range(0.0, 1000.0))
            .Since(kDelayVersion)
            .StoredAt(2),
        cGroupStart("Projectiles"),
        cField<&T::m_projectileTemplate>(gcPropertyKind_Handle, "Projectile Template", "Template for spawned projectiles.")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcEntityTemplate::Type()); })
            .Since(kVersion)
            .StoredAt(4),
        cField<&T::m_nProjectileCount>(cPropertyKind_Int, "Count", "The number to spawn.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, double(kMaxProjectiles)); })
            .ReadBy<&ReadProjectileCount>()
            .Since(kVersion)
            .StoredAt(3),
        cField<&T::m_fMinHeading>(cPropertyKind_Float, "Min Heading", "Min heading clamp.")
            .Shown(range(-180.0, 180.0))
            .Since(kVersion)
            .StoredAt(5),
        cField<&T::m_fMaxHeading>(cPropertyKind_Float, "Max Heading", "Max heading clamp.")
            .Shown(range(-180.0, 180.0))
            .Since(kVersion)
            .StoredAt(6),
        cField<&T::m_fMinPitch>(cPropertyKind_Float, "Min Pitch", "Min pitch clamp.")
            .Shown(range(-90.0, 90.0))
            .Since(kVersion)
            .StoredAt(7),
        cField<&T::m_fMaxPitch>(cPropertyKind_Float, "Max Pitch", "Max pitch clamp.")
            .Shown(range(-90.0, 90.0))
            .Since(kVersion)
            .StoredAt(8),
        cField<&T::m_fMinSpeed>(cPropertyKind_Float, "Min Speed", "Min speed clamp.")
            .Shown(range(-180.0, 180.0))
            .Since(kVersion)
            .StoredAt(9),
        cField<&T::m_fMaxSpeed>(cPropertyKind_Float, "Max Speed", "Max speed clamp.")
            .Shown(range(-180.0, 180.0))
            .Since(kVersion)
            .StoredAt(10),
    });
    return s_fields;
}
