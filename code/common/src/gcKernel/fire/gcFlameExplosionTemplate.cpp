/*
 * Extends the flame template with the push an explosion gives and the rumble it causes. The linear
 * force and its radius carry no version mark, while the angular force and the rumble values are
 * tied to version 2 onward.
 */
#include "gcKernel/fire/gcFlameExplosionTemplate.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcFlameExplosionTemplate, gcFlameTemplate>;

const cFields& gcFlameExplosionTemplate::Fields()
{
    using T = gcFlameExplosionTemplate;
    // Makes a callback that limits a property to 0 up to the given bound. The bound is captured by
    // value because the callback is used after upTo has returned.
    const auto upTo = [](double high) { return [high](cPropertyDesc& record) { record.Range(0.0, high, 2); }; };
    // The 8 counts the Rumble group start along with the seven fields, so it has to change
    // whenever an entry is added or removed.
    static const cFieldTable<8, 2> s_fields("Impulse", gcFlameTemplate::Properties(), {
        cField<&T::m_fImpulseForce>(cPropertyKind_Float, "LinearForce", "The magnitude of the explosion's force.")
            .Shown(upTo(1000.0)),
        cField<&T::m_fImpulseRadius>(cPropertyKind_Float, "Radius",
            "The radius of the explosion's force.  This doesn't affect the visible flame particle.")
            .Shown(upTo(1000.0)),
        cField<&T::m_fMaxAngularForce>(cPropertyKind_Float, "Angular Force", "The maximum angular force applied.")
            .Shown(upTo(1000.0))
            .Since(2),
        cGroupStart("Rumble"),
        cField<&T::m_fRumbleLifeTime>(cPropertyKind_Float, "LifeTime", "Time in seconds to apply the rumble.")
            .Shown(upTo(60.0))
            .Since(2),
        cField<&T::m_fRumbleRadius>(cPropertyKind_Float, "Radius", "Radius from the entity center to emit the rumble.")
            .Shown(upTo(1000.0))
            .Since(2),
        cField<&T::m_fRumbleContIntensity>(cPropertyKind_Float, "Controller Intensity", "Intensity for joystick rumble.")
            .Shown(upTo(1.0))
            .Since(2),
        cField<&T::m_fRumbleCameraIntensity>(cPropertyKind_Float, "Camera Intensity", "Intensity for camera shake.")
            .Shown(upTo(1.0))
            .Since(2),
    });
    return s_fields;
}
