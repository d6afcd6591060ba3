/*
 * Describes one attack to the property system: its animation, the time window and helpers for
 * collision tests, the surfaces it can hit and the events it raises. gcEntityAttackState reads
 * these values while the attack runs, so an edit here changes which sweeps are made and what a hit
 * triggers.
 */
#include "gcKernel/entity/controller/gcEntityAttack.h"

#include "gcKernel/script/ref/gcDesiredEntity.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcEntityAttack, cBase>;

const cFields& gcEntityAttack::Fields()
{
    using T = gcEntityAttack;
    // Rows follow the display order while StoredAt gives the stored place, so the surface mask is
    // the second row but stored at 5. The three rows marked Since(6) take the last places, 6 to 8,
    // which leaves places 0 to 5 unaffected by them. The surface parameter applies only while
    // GeneratesSurfaceTouch holds, matching the test in RunHitEvents.
    static const cFieldTable<9> s_fields("General", cBase::Properties(), {
        cField<&T::m_animation>(cPropertyKind_SubObject, "Animation", "Animation played during this attack.")
            .StoredAt(0),
        cField<&T::m_surfaceMask>(cPropertyKind_Bitmask, "Surface Mask To Hit", "Collision Mask")
            .Shown([](cPropertyDesc& d) { d.BitCount(32); })
            .StoredAt(5),
        cField<&T::m_tStartCollide>(cPropertyKind_Time, "Start Collide Time",
            "Time when collisions will start being tested for.")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 10.0); })
            .StoredAt(1),
        cField<&T::m_tStopCollide>(cPropertyKind_Time, "Stop Collide Time",
            "Time when collisions will stop being tested for.")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 10.0); })
            .StoredAt(2),
        cField<&T::m_helpers>(cPropertyDesc::ListAccessors<&T::SetOwned<&T::m_helpers>, &T::GetOwned<&T::m_helpers>,
                                   &T::GetOwnedCount<&T::m_helpers>>(cPropertyKind_SubObject, "Attack Helpers",
                                   "Node names and radii of helpers used to query collisions.", kMaxHelpers)
                                   .Accepts(gcEntityAttackHelper::Type()))
            .StoredAt(3),
        cField<&T::m_onHit>(gcPropertyKind_Event, "On attack hit",
            "Event will be called when attack collides with other entities")
            .StoredAt(4),
        cField<&T::m_bHitSoftSurfaces>(cPropertyKind_Bool, "Hit Soft Surfaces",
            "If checked, the attack will hit surfaces marked as soft.")
            .Since(6)
            .StoredAt(6),
        cField<&T::m_bGenerateSurfaceTouch>(cPropertyKind_Bool, "Generate Surface Touch",
            "If checked, generate a surface Touch event")
            .Since(6)
            .StoredAt(7),
        cField<&T::m_surfaceParameter>(gcPropertyKind_EmbeddedEnumEntryRef, "Surface Parameter",
            "Enumeration to pass into surface Touch event")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::GeneratesSurfaceTouch>(); })
            .Since(6)
            .StoredAt(8),
    });
    return s_fields;
}
