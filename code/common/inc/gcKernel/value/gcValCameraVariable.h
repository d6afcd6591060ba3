#pragma once

// gcValCameraVariable: what a script reads and sets of a game camera: its orientation and
// pending shake as the camera holds them, and the fields of the mode on top of its stack
// (local, follow, additional and offset orientations, the follow distances and heights,
// the follow flags). Setting touches only the top record, with no clamp, and only a camera
// whose cinematic channel matches the value's; the current orientations and the shake are
// read only. Resolves its camera at each use; main thread only.

#include "gcKernel/camera/gcDesiredCamera.h"
#include "gcKernel/value/gcLValue.h"

#include <cstdint>

class gcValCameraVariable : public cReflected<gcValCameraVariable, gcLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValCameraVariable", .friendlyName = "Camera Variable", .id = 595};
    static constexpr unsigned int kVersion = 1;

    // "Var": the camera quantity read or set.
    enum gcVar : int32_t {
        Heading = 0,
        Pitch = 1,
        Roll = 2,
        DesiredLocalHeading = 3,
        DesiredLocalPitch = 4,
        DesiredLocalRoll = 5,
        DesiredAdditionalHeading = 6,
        DesiredAdditionalPitch = 7,
        UseFixedHeading = 8,
        DesiredFollowHeading = 9,
        DesiredFollowPitch = 10,
        DesiredZOffset = 11,
        DesiredFollowDistance = 12,
        CurrentLocalHeading = 13,
        CurrentLocalPitch = 14,
        CurrentLocalRoll = 15,
        MinColliderRadius = 16,
        LocalHPRMaxSpeed = 17,
        HPRMaxSpeed = 18,
        AdditionalHPRMaxSpeed = 19,
        FollowDistanceMaxSpeed = 20,
        SuspendReorient = 21,
        SuspendZ = 22,
        HPRAcceleration = 23,
        HPRDeceleration = 24,
        MinFollowDistance = 25,
        CurrentFollowHeading = 26,
        CurrentFollowPitch = 27,
        DesiredOffsetHeading = 28,
        DesiredOffsetPitch = 29,
        OffsetHPRMaxSpeed = 30,
        OffsetHPRAcceleration = 31,
        OffsetHPRDeceleration = 32,
        ShakeIntensity = 33,
        kNumVars = 34,
    };

    explicit gcValCameraVariable(cBase* owner) : cReflected(owner) {}

    // The Var of the named camera; flags give 1.0 or 0.0. 0.0 without a camera or for a Var
    // outside the table.
    float Evaluate() const override;
    // Writes value into the top record's field (a flag takes value != 0, NaN too), when the
    // camera's cinematic channel is the value's and the Var may be set.
    void Set(float value) override;
    // The camera reference's text, "." and the Var's name ("???" outside the table).
    void GetText(gcText& out) const override;

    gcDesiredCamera& GetCamera() { return m_Camera; }
    const gcDesiredCamera& GetCamera() const { return m_Camera; }
    bool IsCinematicChannel() const { return m_bCinematicChannel; }
    void SetCinematicChannel(bool on) { m_bCinematicChannel = on; }
    gcVar GetVar() const { return m_Var; }
    void SetVar(gcVar var) { m_Var = var; }

    static const cFields& Fields();

private:
    gcDesiredCamera m_Camera {this};
    bool m_bCinematicChannel = false; // sets only cameras whose cinematic channel is this
    gcVar m_Var = Heading;
};

// "Var".
const cEnum* cGetEnum(gcValCameraVariable::gcVar);

extern template class cReflected<gcValCameraVariable, gcLValue>;
