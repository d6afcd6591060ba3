/*
 * Describes what the flame templates have in common: particle geoms, a steam geom, the heat given
 * off per second and its radius. It also reads older data, in which an obsolete list came before
 * the heat and the radius was stored elsewhere.
 */
#include "gcKernel/fire/gcFlameTemplate.h"

#include "gcKernel/script/gcPropertyKind.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cNamed.h"
#include "eRuntime/system/eReadHandles.h"

template class cReflected<gcFlameTemplate, cObject>;

namespace {

constexpr uint32_t kMaxFlameGeoms = 4; // entries an editor offers

// Versions 1 and 2 store an object list before the heat, read and dropped.
bool ReadHeatAfterOldList(float& heat, cReadBlock& block)
{
    // The old list has to be consumed first, or the heat would be read from the list's bytes.
    if (block.GetVersion() <= 2) {
        cArray<cHandle> obsolete;
        if (!eReadHandles(block, &heat, "gcFlameTemplate", &obsolete)) {
            return false;
        }
    }
    block.Read(heat);
    return true;
}

} // namespace

bool gcFlameTemplate::ReadVersionOneRadius(float& radius, cReadBlock& block)
{
    // Later versions must consume nothing here, since their radius is read through the base
    // table's own entry.
    if (block.GetVersion() == 1) {
        block.Read(radius);
    }
    return true;
}

const cFields& gcFlameTemplate::Fields()
{
    using T = gcFlameTemplate;
    // The table order is for display, while StoredAt gives the order in the data: heat 0, radius
    // 1, flame list 2, steam 3. That follows the versions, with the radius added in 2, the list in
    // 3 and steam in 4, so a new field belongs at the end of the stored order.
    static const cFieldTable<5, 2> s_fields("Particles", cNamed::Properties(), {
        cField<&T::m_fireParticleSysTemplates>(
            cPropertyDesc::List<&T::m_fireParticleSysTemplates>(gcPropertyKind_Handle, "Flame",
                "Particle system for the main flame.", kMaxFlameGeoms)
                .Accepts(eGeomTemplate::Type()))
            .Since(3)
            .StoredAt(2),
        cField<&T::m_steam>(gcPropertyKind_Handle, "Steam", "Particle system for the steam effect.")
            .Shown([](cPropertyDesc& record) { record.Accepts(eGeomTemplate::Type()); })
            .Since(4)
            .StoredAt(3),
        cGroupStart("Heat"),
        cField<&T::m_fHeat>(cPropertyKind_Float, "Heat", "Amount of heat generated per second.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 10000.0, 2); })
            .ReadBy<&ReadHeatAfterOldList>()
            .StoredAt(0),
        cField<&T::m_fRadius>(cPropertyKind_Float, "Radius", "Size of the heat emitting sphere.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2); })
            .Since(2)
            .StoredAt(1),
    });
    return s_fields;
}
