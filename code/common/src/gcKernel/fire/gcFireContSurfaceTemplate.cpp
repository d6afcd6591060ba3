/*
 * Describes a surface that can burn: which container class to make for it, which material it has
 * and which flame template belongs to a level. GetInstanceType is the hook through which the
 * creation code in gcFireContTemplate gets its class, so this template yields a gcFireContSurface.
 * The Fields table extends the records of the parent template and keeps the order shown in an
 * editor apart from the order of the stored values.
 */
#include "gcKernel/fire/gcFireContSurfaceTemplate.h"

#include "gcKernel/fire/gcFireContSurface.h"
#include "gcKernel/fire/gcFlameSurfaceTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/collision/eSurface.h"
#include "gcKernel/script/gcPropertyKind.h"

template class cReflected<gcFireContSurfaceTemplate, gcFireContTemplate>;

namespace {

constexpr uint32_t kMaxLevelsOffered = 8; // entries an editor offers

} // namespace

const cType* gcFireContSurfaceTemplate::GetInstanceType() const { return gcFireContSurface::Type(); }

const gcFlammableMaterial* gcFireContSurfaceTemplate::GetFlammableMaterial() const
{
    return m_flammableMaterial.Get();
}

const gcFlameSurfaceTemplate* gcFireContSurfaceTemplate::GetFlameTemplate(int level) const
{
    // The level is checked against the list's real size, so with 3 templates levels 0 to 2 give an
    // entry, and -1 or 3 give null.
    return level >= 0 && level < m_flameTemplates.GetSize() ? m_flameTemplates[level].Get() : nullptr;
}

// The surface is shown third and visited last: its record stands in the group, its stored
// row after the levels.
const cFields& gcFireContSurfaceTemplate::Fields()
{
    using T = gcFireContSurfaceTemplate;
    // StoredAt fixes a value's place in the stored row whatever its place here: the flame list is
    // written above the last entry but stored at 3, after the surface type at 2.
    static const cFieldTable<5> s_fields("General", gcFireContTemplate::Properties(), {
        cField<&T::m_flammableMaterial>(gcPropertyKind_Handle, "Flammable Material",
            "Material that specifies how the object ignites and burns.")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcFlammableMaterial::Type()); })
            .StoredAt(0),
        cField<&T::m_fSpreadDelay>(cPropertyKind_Float, "Spread Delay",
            "Amount of time a flame burns before spawning another flame.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2); })
            .StoredAt(1),
        cProperty(cPropertyDesc::Field<&T::m_surfaceType>(ePropertyKind_Surface, "Brennic Surface",
            "Collision surface type that this surface will spawn flames from.")
                      .Accepts(eSurface::Type())),
        cField<&T::m_flameTemplates>(cPropertyDesc::List<&T::m_flameTemplates>(gcPropertyKind_Handle,
            "Flame Templates", "List of flame templates spawned on this object.", kMaxLevelsOffered)
                                         .Accepts(gcFlameSurfaceTemplate::Type()))
            .StoredAt(3),
        cField<&T::m_surfaceType>().StoredAt(2),
    });
    return s_fields;
}
