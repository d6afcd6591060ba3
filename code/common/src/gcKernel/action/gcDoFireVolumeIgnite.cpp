/*
 * Starts fires of five kinds inside one volume. The edited numbers are arranged as one request per
 * kind, each with four count slots, and evaluation passes these to the global fire manager in
 * turn. The meaning of a slot depends on the kind, so the order in the request table and the order
 * of the manager's arguments must stay in step.
 */
#include "gcKernel/action/gcDoFireVolumeIgnite.h"

#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoFireVolumeIgnite, gcAction>;

namespace {

// Applied through Shown to each number below, so the range belongs to the property description;
// Evaluate passes the stored values on without clamping them.
void Counted(cPropertyDesc& d)
{
    d.Range(0, gcDoFireVolumeIgnite::kMaxCount);
}

} // namespace

// Six groups, each the parent of the next; the class's is the last, "Surfaces".
const cFields& gcDoFireVolumeIgnite::Fields()
{
    using T = gcDoFireVolumeIgnite;
    constexpr cPropertyKind kInt = cPropertyKind_Int;
    // The 15 counts the group starts as well as the fields: ten fields and five starts. The 6 is
    // those five groups plus the opening "General".
    static const cFieldTable<15, 6> s_fields("General", gcAction::Properties(), {
        cField<&T::m_FireVolume>(gcPropertyKind_DesiredFireVolume, "Fire Volume", "Specifies the volume to use."),
        cGroupStart("Dynamic Objects"),
        cField<&T::m_ANodes>(kInt, "A Nodes", "The number of flames to spawn on A nodes.").Shown(Counted),
        cField<&T::m_BNodes>(kInt, "B Nodes", "The number of flames to spawn on B nodes.").Shown(Counted),
        cField<&T::m_CNodes>(kInt, "C Nodes", "The number of flames to spawn on C nodes.").Shown(Counted),
        cField<&T::m_DNodes>(kInt, "D Nodes", "The number of flames to spawn on D nodes.").Shown(Counted),
        cGroupStart("Explodeables"),
        cField<&T::m_Immediate>(kInt, "Immediate", "The number of objects to explode immediately.").Shown(Counted),
        cField<&T::m_Delayed>(kInt, "Delayed", "The number of objects to explode after the objects normal delay.")
            .Shown(Counted),
        cGroupStart("Fire Paths"),
        cField<&T::m_FirePathCount>(kInt, "Count", "The number of fire paths to ignite.").Shown(Counted),
        cGroupStart("Gas Jets"),
        cField<&T::m_GasJetCount>(kInt, "Count", "The number of gas jets to ignite.").Shown(Counted),
        cGroupStart("Surfaces"),
        cField<&T::m_MaxLevel>(kInt, "Max Level", "The largest flame size.  Set to zero for none.").Shown(Counted),
    });
    return s_fields;
}

gcDoFireVolumeIgnite::sRequests gcDoFireVolumeIgnite::GetRequests() const
{
    // Slots a kind has no use for are zero. For surfaces the first slot is the largest flame size,
    // not a number of fires.
    return {{
        {gcFireCont::kDynamicObject, {m_ANodes, m_BNodes, m_CNodes, m_DNodes}},
        {gcFireCont::kExplodeable, {m_Immediate, m_Delayed, 0, 0}},
        {gcFireCont::kFirePath, {m_FirePathCount, 0, 0, 0}},
        {gcFireCont::kGasJet, {m_GasJetCount, 0, 0, 0}},
        {gcFireCont::kSurface, {m_MaxLevel, 0, 0, 0}},
    }};
}

float gcDoFireVolumeIgnite::Evaluate() const
{
    if (const gcFireVolume* const volume = m_FireVolume.Get(true)) {
        // A request goes out for each kind even when its counts are all zero.
        for (const sRequest& r : GetRequests()) {
            g_FireMgr.Ignite(r.kind, volume, r.counts[0], r.counts[1], r.counts[2], r.counts[3]);
        }
    }
    return 1.0f;
}

void gcDoFireVolumeIgnite::GetText(gcText& out) const
{
    m_FireVolume.GetText(out);
    out.Append(".Ignite()");
}
