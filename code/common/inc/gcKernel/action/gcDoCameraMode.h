#pragma once

// gcDoCameraMode: the abstract base of the actions that give a viewport's game camera a new
// mode (follow an entity, look from an entity's node, look from a point). It holds the camera
// reference, the blend length and the channel the action is written for: it acts only on a
// camera whose cinematic-channel flag equals its own. Never made itself; main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/camera/gcDesiredCamera.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/system/cTimeValue.h"

class gcCamera;

class gcDoCameraMode : public cReflected<gcDoCameraMode, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoCameraMode", .friendlyName = "Camera Mode", .id = 591,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    explicit gcDoCameraMode(cBase* owner) : cReflected(owner) {}

    // Its friendly name.
    void GetText(gcText& out) const override;

    // The Blend Length in seconds as a time; 0 (a cut) while it is empty.
    cTimeValue GetBlendTime() const;

    gcDesiredCamera& GetCamera() { return m_Camera; }
    const gcDesiredCamera& GetCamera() const { return m_Camera; }
    gcDesiredValue& GetBlendLength() { return m_BlendLength; }
    bool IsCinematicChannel() const { return m_CinematicChannel; }
    void SetCinematicChannel(bool on) { m_CinematicChannel = on; }

    static const cFields& Fields();

protected:
    // The camera named, when it is on this action's channel; else null.
    gcCamera* GetCameraOnChannel() const;
    // Whether camera's cinematic-channel flag equals this action's.
    bool IsOnChannel(const gcCamera& camera) const;

private:
    gcDesiredCamera m_Camera {this}; // Entity, "<Initiator>"
    gcDesiredValue m_BlendLength {this}; // seconds
    bool m_CinematicChannel = false;
};

extern template class cReflected<gcDoCameraMode, gcAction>;
