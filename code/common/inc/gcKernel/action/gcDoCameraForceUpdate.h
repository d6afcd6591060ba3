#pragma once

// gcDoCameraForceUpdate: "Camera Force Motion Update", the action that advances a camera's
// motion at once by one frame of 1/30 s (its mode stack, blends, mode springs and shake),
// whatever its channel, without the view update's atmosphere, projection, effects and
// interface steps. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/camera/gcDesiredCamera.h"

class gcDoCameraForceUpdate : public cReflected<gcDoCameraForceUpdate, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoCameraForceUpdate", .friendlyName = "Camera Force Motion Update",
        .id = 408};
    static constexpr unsigned int kVersion = 2;
    static constexpr unsigned int kOldestVersion = 1; // the same form
    static constexpr int kUpdateTicks = cTimeValue::TICKS_PER_SECOND / 30;

    explicit gcDoCameraForceUpdate(cBase* owner) : cReflected(owner) {}

    // 0.0 when the camera does not resolve; else the camera updated and 1.0.
    float Evaluate() const override;
    // "<camera>.ForceMotionUpdate".
    void GetText(gcText& out) const override;

    gcDesiredCamera& GetCamera() { return m_Camera; }
    const gcDesiredCamera& GetCamera() const { return m_Camera; }

    static const cFields& Fields();

private:
    gcDesiredCamera m_Camera {this}; // Entity, "<Initiator>"
};

extern template class cReflected<gcDoCameraForceUpdate, gcAction>;
