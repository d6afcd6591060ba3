/*
 * Flies a camera with a gamepad while pause-step mode is on. UpdateFreeCamera starts from the
 * engine camera's present frame, handles the toggle buttons, adds the stick movement and writes
 * the result to both the engine camera and the gcCamera's own position and angles. It returns true
 * only when it has placed the camera in that call. On request it also drops player 0 at the camera
 * and ends the flight.
 */
#include "gcKernel/camera/gcCamera.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/value/gcValControllerState.h"

#include "mAlgebra/mOCS.h"

namespace {

using eButton = eInputJoystick::eButton;

// The rates apply per call and no time step enters, so flying speed follows the update rate. Half
// deflection with L2 held moves 0.1 * 10 * 0.5 = 0.5 units.
constexpr float kMovePerFrame = 0.1f; // units at full deflection
constexpr float kHeadingPerFrame = -2.0f; // degrees at full deflection
constexpr float kPitchPerFrame = -1.0f;
constexpr float kFastMoveScale = 10.0f; // while L2 has a value
constexpr float kFastTurnScale = 2.0f;

// The controller that flies a camera: that of the player looking through it, else 0.
class gcFreeCameraPad {
public:
    explicit gcFreeCameraPad(const gcCamera* camera)
    {
        int slot = 0;
        const gcPlayer* const player = gcPlayer::FindByCamera(camera, &slot);
        m_nController = player != nullptr ? player->GetController() : 0;
    }

    float Value(eButton button) const { return Read(gcValControllerState::kValue, button); }
    bool Pressed(eButton button) const { return Read(gcValControllerState::kPressed, button) != 0.0f; }
    bool HasValue(eButton button) const { return Value(button) != 0.0f; }

private:
    float Read(gcValControllerState::gcState state, eButton button) const
    {
        return gcValControllerState::GetJoystickValueEx(m_nController, state, button, 0.0f);
    }

    int m_nController;
};

bool IsFullscreenCinematicPlaying()
{
    const gcMap* const map = gcMap::Get();
    return map != nullptr && map->IsFullscreenStreamedCinematicPlaying();
}

// Player 0's entity, or the outermost entity it is attached to, snapped to the camera's
// position facing the camera's heading.
void PutPlayerDownAt(const mOCS& camera)
{
    gcEntity* entity = gcEntity::Cast(gcPlayer::Get(0)->GetEntity().Get());
    if (entity == nullptr) {
        return;
    }
    while (entity->GetParent() != nullptr) {
        entity = entity->GetParent();
    }
    mOCS frame;
    frame.origin = camera.origin;
    // Only the heading is taken over, so a camera looking down does not tilt the entity.
    frame.basis.SetH(camera.basis.GetH());
    entity->SnapTo(frame, true);
}

} // namespace

bool gcCamera::IsPauseModeEnabled()
{
    // The flag lives in gcMap, so it is one switch for all cameras.
    return gcMap::s_bPauseStepMode;
}

void gcCamera::SetPauseModeEnabled(bool on)
{
    gcMap::s_bPauseStepMode = on;
}

bool gcCamera::UpdateFreeCamera()
{
    // m_bFreeCamera is left as it was, so a flight interrupted by leaving pause mode resumes when
    // the mode returns.
    if (!IsPauseModeEnabled()) {
        return false;
    }
    const mOCS& frame = m_engineCamera.GetCameraToWorld();
    gcCameraHPR hpr;
    frame.basis.GetHPR(&hpr.heading, &hpr.pitch, &hpr.roll);
    const gcFreeCameraPad pad(this);

    if (pad.Pressed(eInputJoystick::kSelect) || pad.Pressed(eInputJoystick::kButton5)) {
        m_bFreeCamera = !m_bFreeCamera;
        // Switching on during a fullscreen cinematic starts on hold: the camera counts as free but
        // stays where it is until L1 lifts the hold.
        if (m_bFreeCamera && IsFullscreenCinematicPlaying()) {
            s_bFreeCameraHold = true;
        }
    }
    if (!m_bFreeCamera) {
        return false;
    }

    const bool fast = pad.HasValue(eInputJoystick::kL2);
    const float move = kMovePerFrame * (fast ? kFastMoveScale : 1.0f);
    const float turn = fast ? kFastTurnScale : 1.0f;
    const float sideways = pad.Value(eInputJoystick::kLThumbX) * move;
    const float ahead = pad.Value(eInputJoystick::kLThumbY) * move;
    // Button1 redirects the forward stick from the camera's basis[1] axis to its basis[2] axis;
    // sideways movement is unaffected.
    const bool rising = pad.HasValue(eInputJoystick::kButton1);
    mOCS placed;
    placed.origin = frame.origin;
    placed.origin.AddScaled(frame.basis[0], sideways);
    placed.origin.AddScaled(frame.basis[1], rising ? 0.0f : ahead);
    placed.origin.AddScaled(frame.basis[2], rising ? ahead : 0.0f);
    hpr.heading += pad.Value(eInputJoystick::kRThumbX) * kHeadingPerFrame * turn;
    hpr.pitch = gcCameraAngles::ClampPitch(hpr.pitch + pad.Value(eInputJoystick::kRThumbY) * kPitchPerFrame * turn);

    if (pad.Pressed(eInputJoystick::kL1)) {
        s_bFreeCameraHold = !s_bFreeCameraHold;
    }
    // On hold, the movement worked out above is discarded. Since L1 is handled first, the call
    // that lifts the hold already applies its movement.
    if (s_bFreeCameraHold) {
        return false;
    }

    placed.basis.SetHPR(hpr.heading, hpr.pitch, hpr.roll);
    m_engineCamera.SetCameraToWorld(placed, true);
    // Position and angles are mirrored here so the gcCamera agrees with the engine camera it just
    // moved.
    m_position = placed.origin;
    m_hpr = hpr;
    // This still returns true, because the camera was placed in this call; the next one finds free
    // flight off.
    if (pad.Pressed(eInputJoystick::kDPadLeft)) {
        PutPlayerDownAt(placed);
        m_bFreeCamera = false;
    }
    return true;
}
