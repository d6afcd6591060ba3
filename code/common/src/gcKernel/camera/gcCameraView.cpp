// The game camera's view update (gcCamera.h): the frame's order, fog and weather from the
// room's environment, the projection and the camera settings of the camera op.

#include "gcKernel/camera/gcCamera.h"

#include "gcKernel/script/gcRunningMap.h"
#include "gcKernel/ui/gcControllerInput.h"
#include "gcKernel/value/gcValControllerState.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eRoomEnvironment.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFogOffMargin = 0.001f; // fog near this close to the far distance is off

// One channel of 0 to 1, to the nearest step: the colour word's own float setters neither
// clamp (a spring that overshoots 1 would wrap to black) nor round (a channel read back as a
// float would lose one step).
uint8_t ToChannel(float value)
{
    // A value of 0.5 gives 127.5, which rounds away from zero to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

eColor ToColor(const mVec3& rgb)
{
    return eColor(0xFF, ToChannel(rgb.x), ToChannel(rgb.y), ToChannel(rgb.z));
}

mVec3 ToRGB(eColor color)
{
    float rgb[3];
    color.GetRGB(rgb);
    return mVec3(rgb[0], rgb[1], rgb[2]);
}

bool IsMapPaused()
{
    return gcRunningMap::Get().IsPaused();
}

// The near and far distances a perspective view returns to.
void GetConfiguredNearFar(float* outNear, float* outFar)
{
    if (const eConfigBase* const config = eConfigBase::Get()) {
        *outNear = config->GetNearCull();
        *outFar = config->GetFarCull();
    } else {
        *outNear = 0.05f;
        *outFar = 600.0f;
    }
}

template <class V>
void Step(gcCameraSpringOf<V>& spring, float s)
{
    // The division needs s above zero, which UpdateView ensures by returning early when dt is not
    // positive.
    spring.Update(s, 1.0f / s);
}

} // namespace

bool gcCamera::IsDebugStepHeld()
{
    constexpr int kAllControllers = -1;
    return gcGetControllerValue(gcValControllerState::kDown, eInputJoystick::kR1, kAllControllers, 0.0f) != 0.0f ||
           gcGetControllerValue(gcValControllerState::kPressed, eInputJoystick::kR2, kAllControllers, 0.0f) != 0.0f;
}

void gcCamera::UpdateView(cTimeValue dt)
{
    // The time test comes first, so a frame without time does not run UpdateFreeCamera either.
    // Both early returns leave m_bSnap set, so a requested snap waits for a later frame.
    if (dt <= 0 || UpdateFreeCamera()) {
        return;
    }
    if (m_bFreeCamera && !IsDebugStepHeld()) {
        return;
    }
    if (!IsMapPaused()) {
        // The room is read before Update, which may move the camera into another one; the
        // comparison afterwards detects the change. While the map is paused, fog, weather and
        // ambient colour hold still, but effects, projection and UI go on.
        const eRoom* const room = m_engineCamera.GetRoom();
        Update(dt);
        UpdateAtmosphere(dt, m_engineCamera.GetRoom() != room);
    }
    m_engineCamera.GetCameraEffectMgr().Update(dt);
    UpdateProjection(dt);
    m_engineCamera.Update(dt);
    m_ui.Update(dt);
    m_bSnap = false;
}

// ---- Atmosphere ----

void gcCamera::UpdateAtmosphere(cTimeValue dt, bool roomChanged)
{
    // When a snap and a room change fall in the same frame, the snap wins: the cut has already put
    // each value on its target, so the second retarget has no distance left to fade over.
    if (m_bSnap) {
        RetargetEnvironment(true);
    }
    if (roomChanged) {
        RetargetEnvironment(false);
    }

    const float s = dt.GetSeconds();
    Step(m_fogNear, s);
    Step(m_fogFar, s);
    Step(m_fogColor, s);
    Step(m_weather, s);
    Step(m_ambientColor, s);

    // A fade to no fog moves the near distance towards the far distance and may stop just short of
    // it, hence the margin. With a far distance of 600, a near distance of 599.9995 counts as off
    // and 599 as on.
    const float farDistance = m_engineCamera.GetFar();
    const bool fog = m_fogNear.current < farDistance - kFogOffMargin;
    m_engineCamera.SetFlags(fog ? eCamera::kCameraFlag_Fog : 0u, fog ? 0u : eCamera::kCameraFlag_Fog);
    m_engineCamera.SetFogInfo(m_fogNear.current, m_fogFar.current, ToColor(m_fogColor.current));
    m_engineCamera.SetWeatherAlpha(m_weather.current);
    m_engineCamera.SetAmbient(ToColor(m_ambientColor.current));
}

void gcCamera::RetargetEnvironment(bool cut)
{
    const float farDistance = m_engineCamera.GetFar();
    const eRoom* const room = m_engineCamera.GetRoom();
    const eRoomEnvironment* const environment = room != nullptr ? room->GetEnvironment(true) : nullptr;
    if (environment == nullptr) {
        // Without an environment, both fog distances cut to the far distance, which makes
        // UpdateAtmosphere clear the fog flag. The fog colour can stay as it is, since nothing
        // shows it.
        m_fogNear.SetTarget(farDistance, 0);
        m_fogFar.SetTarget(farDistance, 0);
        m_weather.SetTarget(0.0f, 0);
        return;
    }
    const cTimeValue time = cut ? cTimeValue(0) : environment->GetFadeTime();
    if (environment->IsFogEnabled()) {
        // This must be read before SetTarget, because a cut overwrites the current near distance.
        // Fog that was off takes its new colour at once; otherwise it would fade in showing the
        // colour of an earlier room.
        const bool fogWasOff = std::fabs(m_fogNear.current - farDistance) <= kFogOffMargin;
        m_fogNear.SetTarget(environment->GetFogNear(), time);
        m_fogFar.SetTarget(environment->GetFogFar(), time);
        m_fogColor.SetTarget(ToRGB(environment->GetFogColor()), fogWasOff ? cTimeValue(0) : time);
    } else {
        // The fog colour keeps its target here, so the fog recedes in the colour it had.
        m_fogNear.SetTarget(farDistance, time);
        m_fogFar.SetTarget(farDistance, time);
    }
    m_weather.SetTarget(environment->IsWeatherEnabled() ? 1.0f : 0.0f, time);
}

// ---- Projection ----

void gcCamera::UpdateProjection(cTimeValue dt)
{
    const float s = dt.GetSeconds();
    // Only the spring of the active projection advances; the other keeps its value and velocity
    // until its mode returns.
    if (m_bOrtho) {
        Step(m_orthoZoom, s);
        m_engineCamera.SetOrtho(m_orthoZoom.current);
    } else {
        Step(m_fov, s);
        m_engineCamera.SetFOV(m_fov.current, m_engineCamera.GetNear(), m_engineCamera.GetFar());
    }
}

void gcCamera::SetOrtho(bool ortho)
{
    if (ortho == m_bOrtho) {
        return;
    }
    m_bOrtho = ortho;
    // The engine camera is asked for its own state because it may already be in the wanted mode,
    // and then its settings are left alone.
    const bool engineOrtho = m_engineCamera.GetFrustum().IsOrtho();
    if (ortho && !engineOrtho) {
        m_engineCamera.SetOrtho(m_orthoZoom.current);
    } else if (!ortho && engineOrtho) {
        float nearDistance, farDistance;
        GetConfiguredNearFar(&nearDistance, &farDistance);
        m_engineCamera.SetFOV(m_fov.current, nearDistance, farDistance);
    }
}

// A retarget that reverses the field of view's motion drops its old speed.
void gcCamera::SetFOV(float fov, cTimeValue time)
{
    SetOrtho(false);
    m_fov.SetTarget(fov, time);
    // With a field of view of 60 moving at -10, a new target of 80 gives a difference of 20, so
    // the signs disagree and the speed becomes 0. A target of 50 would keep the -10.
    const bool towardsLess = m_fov.desired - m_fov.current < 0.0f;
    const bool movingLess = m_fov.velocity < 0.0f;
    if (towardsLess != movingLess) {
        m_fov.velocity = 0.0f;
    }
}

void gcCamera::SetOrthoZoom(float zoom, cTimeValue time)
{
    SetOrtho(true);
    m_orthoZoom.SetTarget(zoom, time);
}

void gcCamera::SetFarCull(float farDistance)
{
    m_engineCamera.SetNearFar(m_engineCamera.GetNear(), farDistance, m_engineCamera.GetProjectionFar());
}

void gcCamera::SetAmbientColor(eColor color, cTimeValue time)
{
    m_ambientColor.SetTarget(ToRGB(color), time);
}
