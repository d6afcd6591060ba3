#pragma once

// gcDoCameraOp: "Camera Op", the action that changes one setting of a viewport's game camera:
// ambient colour, field of view, orthographic zoom, far distance, material override, the two
// collision masks, the cinematic channel, an effect slot, near fade or the manager entity.
// It acts only on a camera whose cinematic-channel flag equals its own Cinematic Channel, so
// "EnableCinematicChannel" works from an action written for normal play and
// "DisableCinematicChannel" from one written for the cinematic channel. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/camera/gcDesiredCamera.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "eRuntime/view/eColor.h"

#include "cFoundation/container/cBitmask.h"
#include "cFoundation/object/cHandle.h"

#include <cstdint>

class eCameraEffect;

class gcDoCameraOp : public cReflected<gcDoCameraOp, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoCameraOp", .friendlyName = "Camera Op", .id = 589};
    static constexpr unsigned int kVersion = 2;
    static constexpr unsigned int kOldestVersion = 1; // without the Entity

    // "Op".
    enum gcOp : int32_t {
        kAmbientColor = 0, // Color over Blend Time
        kFoV = 1, // perspective; Value degrees over Blend Time
        kOrthoZoom = 2, // orthographic; Value over Blend Time
        kFarCull = 3, // Value, at once
        kMaterialOverride = 4, // the integer part of Value
        kCollisionMask = 5, // Mask
        kEnableCinematicChannel = 6,
        kDisableCinematicChannel = 7,
        kEnableEffect = 8, // slot Value with Effect, fading over Blend Time
        kDisableEffect = 9, // slot Value, fading over Blend Time
        kCollisionAvoidanceMask = 10, // Mask
        kManagerEntity = 11, // Entity
        kEnableNearFade = 12,
        kDisableNearFade = 13,
    };

    explicit gcDoCameraOp(cBase* owner) : cReflected(owner) {}

    // 0.0 when the camera does not resolve or is on the other channel; else the operation
    // carried out (nothing for an Op outside the table) and 1.0.
    float Evaluate() const override;
    // "<camera>.SetFoV( <value>, <blend> )" and the like, each Op with the operands it uses;
    // "Set" before the Ops below EnableCinematicChannel.
    void GetText(gcText& out) const override;

    gcDesiredCamera& GetCamera() { return m_Camera; }
    const gcDesiredCamera& GetCamera() const { return m_Camera; }
    gcOp GetOp() const { return m_Op; }
    void SetOp(gcOp op) { m_Op = op; }
    bool IsCinematicChannel() const { return m_CinematicChannel; }
    void SetCinematicChannel(bool on) { m_CinematicChannel = on; }
    gcDesiredValue& GetValue() { return m_Value; }
    const gcDesiredValue& GetValue() const { return m_Value; }
    gcDesiredValue& GetBlendTime() { return m_BlendTime; }
    const gcDesiredValue& GetBlendTime() const { return m_BlendTime; }
    const cBitmask& GetMask() const { return m_Mask; }
    void SetMask(const cBitmask& mask) { m_Mask = mask; }
    eColor GetColor() const { return m_Color; }
    void SetColor(eColor color) { m_Color = color; }
    const cHandleT<eCameraEffect>& GetEffect() const { return m_Effect; }
    void SetEffect(const cHandleT<eCameraEffect>& effect) { m_Effect = effect; }
    gcDesiredEntity& GetEntity() { return m_Entity; }
    const gcDesiredEntity& GetEntity() const { return m_Entity; }

    static const cFields& Fields();

private:
    // Shown-when tests of the editor's records.
    bool UsesValue() const;
    bool UsesBlendTime() const;
    bool UsesColor() const { return m_Op == kAmbientColor; }
    bool UsesMask() const { return m_Op == kCollisionMask || m_Op == kCollisionAvoidanceMask; }
    bool UsesEffect() const { return m_Op == kEnableEffect; }
    bool UsesEntity() const { return m_Op == kManagerEntity; }
    void GetArgumentsText(gcCallText& call) const;

    gcDesiredCamera m_Camera {this}; // Entity, "<Initiator>"
    gcOp m_Op = kAmbientColor;
    bool m_CinematicChannel = false;
    gcDesiredValue m_Value {this};
    gcDesiredValue m_BlendTime {this}; // seconds
    cBitmask m_Mask {0xFFFFFFFFu};
    eColor m_Color {0u};
    cHandleT<eCameraEffect> m_Effect; // not owned
    gcDesiredEntity m_Entity {this}; // "<Initiator>"
};

const cEnum* cGetEnum(gcDoCameraOp::gcOp);

extern template class cReflected<gcDoCameraOp, gcAction>;
