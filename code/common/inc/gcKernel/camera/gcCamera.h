#pragma once

// gcCamera: the game camera of one viewport. It decides each frame where the viewport's
// engine camera stands and looks: scripts push camera modes (look from a point, look at an
// entity, look from an entity's node, follow an entity) onto a stack of at most six records,
// each blending in over the records below; the camera runs them bottom up, adds shake and
// places the engine camera. It also blends the field of view, the orthographic zoom, fog,
// weather and ambient colour towards their targets, holds the viewport's interface, and
// can be flown as the debug free camera in pause mode. Each of the five viewports owns one
// for the whole run. Main thread only.

#include "gcKernel/camera/gcCameraModeRecord.h"
#include "gcKernel/camera/gcCameraSpring.h"
#include "gcKernel/script/gcStateMessages.h"
#include "gcKernel/ui/gcUI.h"

#include "eRuntime/view/eColor.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/object/cHandle.h"
#include "cFoundation/text/cName.h"
#include "cFoundation/system/cTimeValue.h"

#include "mAlgebra/mVec3.h"

#include <algorithm>
#include <cstdint>

class gcEntity;

class gcCamera {
public:
    static constexpr int kMaxModes = 6;
    using gcModeType = gcCameraModeType;

    // uiOwner owns the camera's interface: the viewport that holds the camera. Ends with
    // Reset, so a constructed camera holds one record.
    explicit gcCamera(cBase* uiOwner);

    // The start state: the springs snapped to their start values with factors 0.5 and 0.85,
    // the masks all ones, no shake, the flags clear, one look-from-point record at the
    // origin; then the engine camera's reset and the interface's.
    void Reset();
    // The per-frame entry for an active viewport: the free-camera step, the stack update and
    // the atmosphere (unless the map is paused), then the engine camera's effects, the
    // projection, the engine camera and the interface. Nothing for a dt that is not positive.
    void UpdateView(cTimeValue dt);
    // The stack update: every record run and blended bottom up, shake added, the engine
    // camera placed. Also run by the action "Camera Force Motion Update".
    void Update(cTimeValue dt);
    // A cut: the stack collapses to its top mode and restarts it.
    void Snap();

    // The stack operation under every Set: adds, replaces or merges, fills the record's
    // defaults and sends "CameraModeSet". The record is the caller's to finish setting up.
    gcCameraModeRecord& PushMode(gcModeType type, cTimeValue blendLength, cHandleT<gcEntity> target);
    void SetLookFromPoint(cTimeValue blendLength, const mVec3& position, const gcCameraHPR& hpr);
    void SetLookFromPointAtEntity(cTimeValue blendLength, const mVec3& position, cHandleT<gcEntity> target);
    void SetLookFromEntityNode(cTimeValue blendLength, cHandleT<gcEntity> target, cName node, bool offsetByNear);
    // The follow modes keep the camera out of the target's bounds (its radius about its
    // origin), and the one with avoidance no nearer than MinFollowDistance: where the world
    // holds it closer, it rises around the target and looks down at it.
    void SetFollowEntity(cTimeValue blendLength, cHandleT<gcEntity> target);
    void SetFollowEntityWithAvoidance(cTimeValue blendLength, cHandleT<gcEntity> target);

    // The camera settings of the camera op action. SetOrtho acts only on a change; SetFOV
    // switches to perspective and drops the old speed of a field of view that turns back;
    // SetOrthoZoom switches to orthographic; SetFarCull moves the engine camera's far
    // distance at once. A time of 0 (or less) is a cut.
    void SetOrtho(bool ortho);
    void SetFOV(float fov, cTimeValue time);
    void SetOrthoZoom(float zoom, cTimeValue time);
    void SetFarCull(float farDistance);
    void SetAmbientColor(eColor color, cTimeValue time);

    // The debug free camera's step: true when it placed the camera this frame.
    bool UpdateFreeCamera();
    // The debug step inputs that let a free camera's frame (and a paused world) run: "R1"
    // held or "R2" just pressed, on any controller.
    static bool IsDebugStepHeld();

    // The camera whose Update or PushMode is sending its message right now, else null.
    static gcCamera* GetCurrent() { return s_pCurrent; }

    // Whether the top record follows entity (type 4 or above with entity as its target).
    bool IsFollowing(const gcEntity* entity) const;

    const mVec3& GetPosition() const { return m_position; }
    const gcCameraHPR& GetHPR() const { return m_hpr; }
    int GetModeCount() const { return m_nModes; }
    // index: 0 (the bottom) to GetModeCount() - 1.
    const gcCameraModeRecord& GetMode(int index) const { return m_modes[index]; }
    gcCameraModeRecord& GetTopMode() { return m_modes[m_nModes - 1]; }
    const gcCameraModeRecord& GetTopMode() const { return m_modes[m_nModes - 1]; }

    uint32_t GetCollisionMask() const { return m_nCollisionMask; }
    void SetCollisionMask(uint32_t mask) { m_nCollisionMask = mask; }
    uint32_t GetCollisionAvoidanceMask() const { return m_nCollisionAvoidanceMask; }
    void SetCollisionAvoidanceMask(uint32_t mask) { m_nCollisionAvoidanceMask = mask; }

    // The shake to apply at the next update, which clears it.
    float GetShakeIntensity() const { return m_fShakeIntensity; }
    void SetShakeIntensity(float intensity) { m_fShakeIntensity = intensity; }
    // Raises the shake by amount, never above 1 (an entity's rumble).
    void AddShake(float amount) { m_fShakeIntensity = std::min(m_fShakeIntensity + amount, 1.0f); }

    gcCameraSpring& GetFOV() { return m_fov; }
    const gcCameraSpring& GetFOV() const { return m_fov; }
    gcCameraSpring& GetOrthoZoom() { return m_orthoZoom; }
    const gcCameraSpring& GetOrthoZoom() const { return m_orthoZoom; }
    const gcCameraSpring& GetFogNear() const { return m_fogNear; }
    const gcCameraSpring& GetFogFar() const { return m_fogFar; }
    const gcCameraVecSpring& GetFogColor() const { return m_fogColor; }
    const gcCameraSpring& GetWeather() const { return m_weather; }
    const gcCameraVecSpring& GetAmbientColor() const { return m_ambientColor; }

    bool IsFreeCamera() const { return m_bFreeCamera; }
    void SetFreeCamera(bool on) { m_bFreeCamera = on; }
    bool IsCinematicChannel() const { return m_bCinematicChannel; }
    void SetCinematicChannel(bool on) { m_bCinematicChannel = on; }
    bool IsOrtho() const { return m_bOrtho; }
    bool IsSnapping() const { return m_bSnap; }

    // Whether the viewport's full-screen interface waits: kept as the viewports use it.
    bool IsPaused() const { return m_bPaused; }
    void SetPaused(bool paused) { m_bPaused = paused; }

    cHandleT<gcEntity> GetManagerEntity() const { return m_hManagerEntity; }
    void SetManagerEntity(cHandleT<gcEntity> entity) { m_hManagerEntity = entity; }

    eCamera& GetEngineCamera() { return m_engineCamera; }
    const eCamera& GetEngineCamera() const { return m_engineCamera; }
    gcUI& GetUI() { return m_ui; }
    const gcUI& GetUI() const { return m_ui; }

    // Process-wide switches of the free camera: pause mode, which is the map's pause-step
    // switch the console's "EnablePauseMode" sets (gcMap::s_bPauseStepMode), and the hold
    // that keeps a free camera in place while the regular camera runs.
    static bool IsPauseModeEnabled();
    static void SetPauseModeEnabled(bool on);
    static bool IsFreeCameraHeld() { return s_bFreeCameraHold; }
    static void SetFreeCameraHeld(bool on) { s_bFreeCameraHold = on; }

private:
    // The entity modes (gcCameraModes.cpp). The per-frame function of record's type, with
    // dt; nothing for the point modes.
    void RunMode(gcCameraModeRecord& record, cTimeValue dt);
    // The snap function of record's type: the follow modes push themselves again as a cut.
    void SnapMode(const gcCameraModeRecord& record);
    // Places record's Pivot and BaseHPR from its follow state, the position turned by the
    // offset angles (degrees) around the target.
    void PlaceFollowCamera(gcCameraModeRecord& record, float offsetHeading, float offsetPitch) const;

    // Makes a camera current for its lifetime and restores the one before (gcCamera.cpp).
    class gcCurrentScope;

    // The slot a push of blendLength fills: record 0 for a cut, the top record when it has
    // not started, a new top, or, on a full stack, the top after the bottom two merged.
    gcCameraModeRecord& TakePushSlot(cTimeValue blendLength);
    // lower with upper blended over it by upper's progress: a tracking blend into upper's
    // target, or a pose blend. Keeps upper's angle accumulators.
    gcCameraModeRecord Blend(const gcCameraModeRecord& lower, gcCameraModeRecord& upper, float nearDistance) const;
    // The records below index leave the stack; index becomes the bottom.
    void RemoveBelow(int index);
    // The pending shake added to hpr, then cleared.
    void ApplyShake(gcCameraHPR& hpr);
    // message to the manager entity, else to record's target, with <Param1> = param and
    // this camera current while it is handled; nothing when neither resolves, or while
    // this camera is already sending (a handler that pushes or updates it sends no more).
    void Send(gcStateMessages::gcSystemMessage message, const gcCameraModeRecord& record, float param);

    // The view update (gcCameraView.cpp): fog and weather towards the room's environment
    // (from the room change, or at once while snapping), then the springs written into the
    // engine camera.
    void UpdateAtmosphere(cTimeValue dt, bool roomChanged);
    // The fog and weather targets of the engine camera's room: its environment's, over the
    // environment's fade time or as a cut; fog off and no weather, at once, without a room
    // or environment.
    void RetargetEnvironment(bool cut);
    void UpdateProjection(cTimeValue dt);

    mVec3 m_position {0.0f, 0.0f, 0.0f};
    gcCameraHPR m_hpr;
    int m_nModes = 0; // 1 to kMaxModes after Reset
    gcCameraModeRecord m_modes[kMaxModes];
    uint32_t m_nCollisionMask = 0xFFFFFFFFu;
    uint32_t m_nCollisionAvoidanceMask = 0xFFFFFFFFu;
    float m_fShakeIntensity = 0.0f;
    gcCameraSpring m_fov; // degrees
    gcCameraSpring m_orthoZoom; // width of the orthographic view
    gcCameraSpring m_fogNear; // distances
    gcCameraSpring m_fogFar;
    gcCameraVecSpring m_fogColor; // red, green, blue in 0 to 1
    gcCameraSpring m_weather; // 0 or 1 targets
    gcCameraVecSpring m_ambientColor;
    bool m_bFreeCamera = false;
    bool m_bCinematicChannel = false;
    bool m_bOrtho = false;
    bool m_bSnap = false; // the next engine-camera placement is a cut
    bool m_bPaused = false;
    bool m_bSending = false; // a message of this camera is being handled
    eCamera m_engineCamera;
    cHandleT<gcEntity> m_hManagerEntity;
    gcUI m_ui;

    static gcCamera* s_pCurrent;
    static bool s_bFreeCameraHold;
};
