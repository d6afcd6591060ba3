/*
 * Describes the settings of a burnable dynamic object and offers them to the editor: its material,
 * its health, whether fire damages it, and its flame templates. The container reads them when it
 * is reset and while it burns.
 */
#include "gcKernel/fire/gcFireContDynamicObjTemplate.h"

#include "gcKernel/fire/gcFireContDynamicObj.h"
#include "gcKernel/fire/gcFlameDynObjTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/object/cFieldTable.h"
#include "gcKernel/script/gcPropertyKind.h"

#include <cstdint>

template class cReflected<gcFireContDynamicObjTemplate, gcFireContTemplate>;

namespace {

constexpr uint32_t kMaxFlameTemplatesOffered = 8; // entries an editor offers

} // namespace

const cType* gcFireContDynamicObjTemplate::GetInstanceType() const { return gcFireContDynamicObj::Type(); }

const gcFlammableMaterial* gcFireContDynamicObjTemplate::GetFlammableMaterial() const
{
    return m_flammableMaterial.Get();
}

// The table is built on the first call and kept for the life of the program, so the returned
// reference stays valid. The parent's properties are passed in as its base.
const cFields& gcFireContDynamicObjTemplate::Fields()
{
    using T = gcFireContDynamicObjTemplate;
    // The size must agree with the entries listed. The order within the flame template list
    // matters to the container: the first matching name wins, and only the first four entries can
    // be lit by number.
    static const cFieldTable<4> s_fields("General", gcFireContTemplate::Properties(), {
        cField<&T::m_flammableMaterial>(gcPropertyKind_Handle, "Flammable Material",
            "Material that specifies how the object ignites and burns.")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcFlammableMaterial::Type()); }),
        cField<&T::m_fHealth>(cPropertyKind_Float, "Health",
            "Amount of fire damage an object can take before being destroyed.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 10000.0, 2).ApplicableIf<&T::IsDamagedByFire>(); }),
        cField<&T::m_bDamagedByFire>(cPropertyKind_Bool, "Damaged By Fire",
            "Fire will decrease the object's health and eventually destroy it."),
        cField<&T::m_flameTemplates>(cPropertyDesc::List<&T::m_flameTemplates>(gcPropertyKind_Handle,
            "Flame Templates", "List of flame templates spawned on this object.", kMaxFlameTemplatesOffered)
                                         .Accepts(gcFlameDynObjTemplate::Type())),
    });
    return s_fields;
}
