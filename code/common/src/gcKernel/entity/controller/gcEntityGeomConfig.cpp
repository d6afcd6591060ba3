/*
 * Describes one sub-geom attached to an entity's model: its template, where it attaches and how
 * long it waits before fading in. GetName builds the label, and Fields lists the properties.
 * GeomTemplateProperty is kept apart so that the curve and trail configs can show the same member
 * with a narrower template type.
 */
#include "gcKernel/entity/controller/gcEntityGeomConfig.h"

#include <cstdio>

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcEntityGeomConfig, cBase>;

void gcEntityGeomConfig::GetName(char* out) const
{
    if (out == nullptr) {
        return;
    }
    const char* const name = m_hGeomTemplate.GetName();
    // A template named "tail" gives "tail [Controllable]" when the flag is set and plain "tail"
    // when it is not.
    if (m_bControllable) {
        std::sprintf(out, "%s [Controllable]", name);
    } else {
        std::sprintf(out, "%s", name);
    }
}

cPropertyDesc gcEntityGeomConfig::GeomTemplateProperty(const cType* templateType)
{
    return cPropertyDesc::Field<&gcEntityGeomConfig::m_hGeomTemplate>(cPropertyKind_FirstReference,
        "Geom Template", "The dynamic geometry template used for this sub-geom.")
        .Accepts(templateType);
}

// The rows stand in the editor's order; the block stores "Controllable" last.
const cFields& gcEntityGeomConfig::Fields()
{
    using C = gcEntityGeomConfig;
    // The StoredAt numbers 0 to 5 are each used once. Rows can be moved to change what the editor
    // shows, but changing a number changes the stored layout: "Controllable" is shown second yet
    // stored at 5, after the HPR at 4.
    static const cFieldTable<6> s_fields("General", cBase::Properties(), {
        cField<&C::m_hGeomTemplate>(GeomTemplateProperty(eDynamicGeomTemplate::Type())).StoredAt(0),
        cField<&C::m_bControllable>(cPropertyKind_Bool, "Controllable", "Set to allow run-time control of sub-geom.")
            .Shown([](cPropertyDesc& record) { record.ApplicableIf<&C::HasControllerType>(); })
            .StoredAt(5),
        cField<&C::m_attachNode>(cPropertyKind_Name, "Attach Node",
            "The node under the primary model to attach to (empty for its mesh-root).")
            .StoredAt(1),
        cField<&C::m_tStartDelay>(cPropertyKind_Time, "Start Delay",
            "Delay in seconds before this geom's instance will start to fade in.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 60.0); })
            .StoredAt(2),
        cField<&C::m_offset>(cPropertyKind_Vec3, "Offset", "XYZ offset from the attachment point.")
            .Shown([](cPropertyDesc& record) { record.Range(-100.0, 100.0, 2); })
            .StoredAt(3),
        cField<&C::m_hpr>(cPropertyKind_Vec3, "HPR", "HPR relative to attachment point.")
            .Shown([](cPropertyDesc& record) { record.Range(-180.0, 180.0, 2); })
            .StoredAt(4),
    });
    return s_fields;
}
