/*
 * Describes a rumble's delay, lifetime, radius and two intensities as editable properties, each
 * pairing a member with a label, help text and a range.
 */
#include "gcKernel/entity/gcEntityRumbleConfig.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcEntityRumbleConfig, cBase>;

namespace {

constexpr double kMaxTime = 60.0; // seconds, of the delay and the lifetime
constexpr double kMaxRadius = 1000.0;

} // namespace

// The table is a function-local static, so it is built on the first call and later calls return a
// reference to the same object.
const cFields& gcEntityRumbleConfig::Fields()
{
    using R = gcEntityRumbleConfig;
    // The template argument equals the number of entries, so adding or removing a field means
    // changing the 5 too.
    static const cFieldTable<5> s_fields("General", cBase::Properties(), {
        cField<&R::m_tStartDelay>(cPropertyKind_Time, "Start Delay", "Delay in seconds before the rumble begins.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, kMaxTime); }),
        cField<&R::m_tLifeTime>(cPropertyKind_Time, "LifeTime", "Time in seconds to apply the rumble.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, kMaxTime); }),
        cField<&R::m_fRadius>(cPropertyKind_Float, "Radius", "Radius from the entity center to emit the rumble.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, kMaxRadius); }),
        cField<&R::m_fControllerIntensity>(cPropertyKind_Float, "Controller Intensity",
            "Intensity for joystick rumble.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1.0, 2); }),
        cField<&R::m_fCameraIntensity>(cPropertyKind_Float, "Camera Intensity", "Intensity for camera shake.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1.0, 2); }),
    });
    return s_fields;
}
