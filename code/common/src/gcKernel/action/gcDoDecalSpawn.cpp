/*
 * Spawns a decal at the location of the event being handled. Evaluate takes the place from the
 * current event parameters and the size, roll and material from the action's own fields, then
 * passes them to the running map's decal system.
 */
#include "gcKernel/action/gcDoDecalSpawn.h"

#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

#include "eRuntime/effect/eDecalSystem.h"
#include "eRuntime/render/material/eParticleSystemMtl.h"

template class cReflected<gcDoDecalSpawn, gcAction>;

// Shown as Size, Random Roll, Roll, Material; stored as Random Roll, Size, Material, Roll.
const cFields& gcDoDecalSpawn::Fields()
{
    using T = gcDoDecalSpawn;
    static const cFieldTable<4> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Size>(cPropertyKind_Float, "Size", "Size of the decal")
            .StoredAt(1)
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 20.0, 2); }),
        cField<&T::m_RandomRoll>(cPropertyKind_Bool, "Random Roll", "Applies random roll to the decals").StoredAt(0),
        cField<&T::m_Roll>(cPropertyKind_OwnedValue, "Roll", "Roll")
            .StoredAt(3)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsRoll>(); }),
        cField<&T::m_Material>(cPropertyKind_Material, "Material", "Material of the decal")
            .StoredAt(2)
            .Shown([](cPropertyDesc& d) { d.Accepts(eParticleSystemMtl::Type()); }),
    });
    return s_fields;
}

float gcDoDecalSpawn::Evaluate() const
{
    const gcEventParams* const params = gcEvent::GetCurParams();
    // Without an event, or with an event that carries no location, there is nowhere to put the
    // decal, and the action reports 0.
    if (params == nullptr || params->location == nullptr) {
        return 0.0f;
    }
    const gcMap* const map = gcMap::Get();
    // A missing or stopped map, or one without a decal system, skips the spawn but still yields 1;
    // only a missing location counts as failure.
    if (map != nullptr && map->IsRunning() && map->GetDecalSystem() != nullptr) {
        map->GetDecalSystem()->SpawnDecal(*params->location, m_Size, m_RandomRoll, m_Roll.Evaluate(), m_Material);
    }
    return 1.0f;
}

void gcDoDecalSpawn::GetText(gcText& out) const
{
    // The material may be unset, so a placeholder is printed instead of reading a name through a
    // null pointer.
    const eMaterial* const material = m_Material.Get();
    out.AppendF("DecalSpawn( %s )", material != nullptr ? material->GetName() : "<none>");
}
