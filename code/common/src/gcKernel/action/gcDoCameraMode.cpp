/*
 * Holds what the camera mode actions share: the camera, the blend time and the channel test.
 * GetCameraOnChannel joins lookup and test, so a derived action needs a single null check.
 */
#include "gcKernel/action/gcDoCameraMode.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoCameraMode, gcAction>;

const cFields& gcDoCameraMode::Fields()
{
    using T = gcDoCameraMode;
    static const cFieldTable<3> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Camera>(gcPropertyKind_DesiredCamera, "Camera", "Camera to use"),
        cField<&T::m_BlendLength>(cPropertyKind_OwnedValue, "Blend Length",
            "Time used to transition camera to new mode. 0 = Snap"),
        cField<&T::m_CinematicChannel>(cPropertyKind_Bool, "Cinematic Channel",
            "Action should be applied only to cameras set to cinematic mode."),
    });
    return s_fields;
}

cTimeValue gcDoCameraMode::GetBlendTime() const
{
    // The length is in seconds and is evaluated at each call.
    return cTimeValue::FromSeconds(m_BlendLength.Evaluate());
}

bool gcDoCameraMode::IsOnChannel(const gcCamera& camera) const
{
    // The match works both ways: with the option off, a camera on the cinematic channel is refused
    // too.
    return camera.IsCinematicChannel() == m_CinematicChannel;
}

gcCamera* gcDoCameraMode::GetCameraOnChannel() const
{
    gcCamera* const camera = m_Camera.Get(true);
    return camera != nullptr && IsOnChannel(*camera) ? camera : nullptr;
}

void gcDoCameraMode::GetText(gcText& out) const
{
    out.Append(kTypeInfo.friendlyName);
}
