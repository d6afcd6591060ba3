#pragma once

// gcCamera: the game camera of one viewport: its stack of camera modes, the blended values
// of its view (field of view, orthographic zoom, fog and weather), its engine camera and the
// viewport's interface, which it holds for the viewport. Each of the five viewports owns one
// for the whole run. What lives here yet is what the viewports call: the reset to the start
// state and the per-frame view update of the engine camera and the interface; the modes'
// motion, the blends' steps and the atmosphere come with the camera actions. Main thread only.

#include "gcKernel/ui/gcUI.h"

#include "eRuntime/view/eCamera.h"

#include "mAlgebra/mVec3.h"

#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

// gcCameraSpringOf: a value that approaches its desired value with a limited speed and
// bounded acceleration. A plain value.
template <class V>
struct gcCameraSpringOf {
    V current {};
    V desired {};
    V velocity {};
    float acceleration = 1.0f; // factors of the approach
    float deceleration = 1.0f;
    float maxSpeed = 100000.0f; // units per second

    // A cut: value taken at once as current and desired, at rest.
    void Snap(const V& value)
    {
        current = desired = value;
        velocity = V {};
    }
    void SetFactors(float inAcceleration, float inDeceleration)
    {
        acceleration = inAcceleration;
        deceleration = inDeceleration;
    }
};
using gcCameraSpring = gcCameraSpringOf<float>;
using gcCameraVecSpring = gcCameraSpringOf<mVec3>;

class gcCamera {
public:
    static constexpr int kMaxModes = 6;

    enum gcModeType : int32_t {
        kNone = 0,
        kLookFromPoint = 1,
        kLookFromPointAtEntity = 2,
        kLookFromEntityNode = 3,
        kEntityRelative = 4,
        kFollowEntity = 5,
        kFollowEntityWithAvoidance = 6,
    };

    // One entry of the mode stack: which mode runs and the pose it places the camera at.
    struct gcCameraModeRecord {
        gcModeType type = kNone;
        mVec3 pivot {0.0f, 0.0f, 0.0f};
        float heading = 0.0f; // degrees
        float pitch = 0.0f;
        float roll = 0.0f;
    };

    // uiOwner owns the camera's interface: the viewport that holds the camera.
    explicit gcCamera(cBase* uiOwner);

    // The start state: every blended value snapped to its start (the configuration's initial
    // field of view, zoom 1, fog near and far at the engine camera's far distance, fog colour
    // black, no weather) with factors 0.5 and 0.85; not paused; one plain look-from-point
    // mode at the origin; then the engine camera's reset and the interface's (its faders).
    void Reset();
    // The per-frame view update, for an active viewport: the engine camera, then the
    // interface, with dt. Nothing for a dt that is not positive.
    void UpdateView(cTimeValue dt);
    // A cut: the mode stack collapses to its top mode. The entity-following modes' own snap
    // step comes with the modes.
    void Snap();

    bool IsPaused() const { return m_bPaused; }
    void SetPaused(bool paused) { m_bPaused = paused; }

    int GetModeCount() const { return m_nModes; }
    // index: 0 (the bottom) to GetModeCount() - 1.
    const gcCameraModeRecord& GetMode(int index) const { return m_modes[index]; }

    const gcCameraSpring& GetFOV() const { return m_fov; }
    const gcCameraSpring& GetOrthoZoom() const { return m_orthoZoom; }
    const gcCameraSpring& GetFogNear() const { return m_fogNear; }
    const gcCameraSpring& GetFogFar() const { return m_fogFar; }
    const gcCameraVecSpring& GetFogColor() const { return m_fogColor; }
    const gcCameraSpring& GetWeather() const { return m_weather; }

    eCamera& GetEngineCamera() { return m_engineCamera; }
    const eCamera& GetEngineCamera() const { return m_engineCamera; }
    gcUI& GetUI() { return m_ui; }
    const gcUI& GetUI() const { return m_ui; }

private:
    int m_nModes = 0; // 1 to kMaxModes after Reset
    gcCameraModeRecord m_modes[kMaxModes];
    gcCameraSpring m_fov; // degrees
    gcCameraSpring m_orthoZoom; // width of the orthographic view
    gcCameraSpring m_fogNear; // distances
    gcCameraSpring m_fogFar;
    gcCameraVecSpring m_fogColor; // red, green, blue in 0 to 1
    gcCameraSpring m_weather; // 0 or 1 targets
    bool m_bPaused = false;
    eCamera m_engineCamera;
    gcUI m_ui;
};
