#include "gcKernel/camera/gcCamera.h"

gcCamera* gcCamera::s_pCurrent = nullptr;
bool gcCamera::s_bPauseMode = false;
bool gcCamera::s_bFreeCameraHold = false;

namespace {

constexpr float kResetAcceleration = 0.5f;
constexpr float kResetDeceleration = 0.85f;

template <class V>
void SnapForReset(gcCameraSpringOf<V>& spring, const V& value)
{
    spring.Snap(value);
    spring.SetFactors(kResetAcceleration, kResetDeceleration);
}

} // namespace

gcCamera::gcCamera(cBase* uiOwner) : m_ui(uiOwner)
{
    Reset();
}

void gcCamera::Reset()
{
    const float farDistance = m_engineCamera.GetFar();
    SnapForReset(m_fov, eCamera::GetInitialFOV());
    SnapForReset(m_orthoZoom, 1.0f);
    SnapForReset(m_fogNear, farDistance);
    SnapForReset(m_fogFar, farDistance);
    SnapForReset(m_fogColor, mVec3(0.0f, 0.0f, 0.0f));
    SnapForReset(m_weather, 0.0f);
    m_bPaused = false;

    m_nModes = 1;
    m_modes[0] = gcCameraModeRecord {};
    m_modes[0].type = kCameraMode_LookFromPoint;

    m_engineCamera.Reset();
    m_ui.Reset();
}

void gcCamera::Snap()
{
    if (m_nModes > 1) {
        m_modes[0] = m_modes[m_nModes - 1];
        m_nModes = 1;
    }
}

void gcCamera::UpdateView(cTimeValue dt)
{
    if (dt <= 0) {
        return;
    }
    m_engineCamera.Update(dt);
    m_ui.Update(dt);
}

void gcCamera::Update(cTimeValue /*dt*/) {}

gcCameraModeRecord& gcCamera::PushMode(gcModeType type, cTimeValue blendLength, cHandleT<gcEntity> target)
{
    m_nModes = 1;
    m_modes[0] = gcCameraModeRecord {};
    m_modes[0].type = type;
    m_modes[0].blendLength = blendLength;
    m_modes[0].follow.target = target;
    return m_modes[0];
}

void gcCamera::SetOrtho(bool ortho) { m_bOrtho = ortho; }
void gcCamera::SetFOV(float /*fov*/, cTimeValue /*time*/) {}
void gcCamera::SetOrthoZoom(float /*zoom*/, cTimeValue /*time*/) {}
void gcCamera::SetFarCull(float /*farDistance*/) {}
void gcCamera::SetAmbientColor(eColor /*color*/, cTimeValue /*time*/) {}

bool gcCamera::IsFollowing(const gcEntity* /*entity*/) const { return false; }
