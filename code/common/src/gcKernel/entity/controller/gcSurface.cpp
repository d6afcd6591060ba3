/*
 * Extends eSurface with events that are applied when something touches the surface, one for each
 * kind of contact. Fields exposes the inherited surface flags and these events to the property
 * system, and FromHandle lets callers such as gcRigidBodyController get from a general surface
 * handle to the events.
 */
#include "gcKernel/entity/controller/gcSurface.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cPropertyDesc.h"

template class cReflected<gcSurface, eSurface>;

// The argument serves only to select this overload by type; Fields passes kSoftContact for that
// purpose.
const cEnum* cGetEnum(gcSurface::gcSurfaceFlags)
{
    static const cEnumTable s_table("Surface Flags", {
        {"Soft Contact", gcSurface::kSoftContact},
        {"No Wall Walking", gcSurface::kNoWallWalking},
        {"Force slide", gcSurface::kForceSlide},
        {"ApplyPositionedForce", gcSurface::kApplyPositionedForce},
        {"Force Relative", "Force Heading relative to owner orientation", gcSurface::kForceRelative},
    });
    return &s_table;
}

gcSurface::gcSurface(cBase* owner) : cReflected(owner) {}

// Copies the base part and then each event by hand, so an event added to the class must be added
// here too or copies will lack it.
gcSurface& gcSurface::operator=(const gcSurface& source)
{
    eSurface::operator=(source);
    m_onTouched = source.m_onTouched;
    m_onTouchedCastRay = source.m_onTouchedCastRay;
    m_onTouchedAttack = source.m_onTouchedAttack;
    m_onTouchedProjectile = source.m_onTouchedProjectile;
    m_onTouchedRigidBody = source.m_onTouchedRigidBody;
    return *this;
}

// Gives null both for a handle that resolves to nothing and for a surface of another type, so
// callers need one test.
gcSurface* gcSurface::FromHandle(const cHandleT<eSurface>& surface)
{
    eSurface* const found = surface.Get();
    return found != nullptr && found->IsA(Type()) ? static_cast<gcSurface*>(found) : nullptr;
}

const cFields& gcSurface::Fields()
{
    using T = gcSurface;
    // The 7 counts the group heading as well as the flags and the five events. Since marks the
    // version in which an event joined the stored data; OnTouched has none.
    static const cFieldTable<7, 2> s_fields("General", eSurface::Properties(), {
        cProperty(cPropertyDesc::Accessors<&eSurface::SetSurfaceFlag, &eSurface::GetSurfaceFlag>(cPropertyKind_Bool,
            "Flags", nullptr)
                       .Enum(cGetEnum(kSoftContact))),
        cGroupStart("Events"),
        cField<&T::m_onTouched>(gcPropertyKind_Event, "OnTouched",
            "Applied when a surface is touched (Biped or GeomCurve)"),
        cField<&T::m_onTouchedCastRay>(gcPropertyKind_Event, "OnTouchedCastRay",
            "Applied when a surface is touched by EntityCastRay action")
            .Since(3),
        cField<&T::m_onTouchedAttack>(gcPropertyKind_Event, "OnTouchedAttack",
            "Applied when a surface is touched an attack")
            .Since(4),
        cField<&T::m_onTouchedProjectile>(gcPropertyKind_Event, "OnTouchedProjectile",
            "Applied when a surface is touched by a projectile")
            .Since(4),
        cField<&T::m_onTouchedRigidBody>(gcPropertyKind_Event, "OnTouchedRigidBody",
            "Applied when a surface is touched by a rigid-body")
            .Since(5),
    });
    return s_fields;
}
