/*
 * Declares the editable and stored properties of one sky effect entry, which eSky::Reset reads to
 * scale and place the geometry made from its template. Position, heading and pitch apply only to a
 * world-relative entry, matching the one branch of Reset that uses them.
 */
#include "eRuntime/world/eSkyGeomTemplate.h"

#include "eRuntime/geom/eStaticGeomTemplate.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eSkyGeomTemplate, cBase>;

const cFields& eSkyGeomTemplate::Fields()
{
    using T = eSkyGeomTemplate;
    // Table order and StoredAt numbers are independent: the scale is listed second but numbered 5,
    // after the pitch at 4. Keep each number with its field when rearranging the table, since data
    // already stored depends on them.
    static const cFieldTable<6> s_fields("General", cBase::Properties(), {
        cField<&T::m_geomTemplate>(cPropertyKind_FirstReference, "Geom Template", "Geom Template")
            .Shown([](cPropertyDesc& d) { d.Accepts(eStaticGeomTemplate::Type()); })
            .StoredAt(0),
        cField<&T::m_fScale>(cPropertyKind_Float, "Scale", "Scale applied to the geoms. ")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 100.0, 2); })
            .StoredAt(5),
        cField<&T::m_bWorldRelative>(cPropertyKind_Bool, "World Relative",
            "If checked, geometry will be placed at a location rather than being camera relative")
            .StoredAt(1),
        cField<&T::m_position>(cPropertyDesc::Accessors<&T::SetPosition, &T::GetPosition>(
                                   cPropertyKind_Vec3, "Position", "Position of the geometry")
                                   .Range(-2000.0, 2000.0, 2)
                                   .ApplicableIf<&T::IsWorldRelative>())
            .StoredAt(2),
        cField<&T::m_fHeading>(cPropertyKind_Float, "Heading", "Heading of the geometry")
            .Shown([](cPropertyDesc& d) { d.Range(-180.0, 180.0, 2).ApplicableIf<&T::IsWorldRelative>(); })
            .StoredAt(3),
        cField<&T::m_fPitch>(cPropertyKind_Float, "Pitch", "Pitch of the geometry")
            .Shown([](cPropertyDesc& d) { d.Range(-90.0, 90.0, 2).ApplicableIf<&T::IsWorldRelative>(); })
            .StoredAt(4),
    });
    return s_fields;
}
