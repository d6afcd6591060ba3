#pragma once

// eCameraEffectMgr: the effect slots a camera carries by value: eight slots that scripts
// switch on and off with a fade, and four additional effects. It holds handles only; the
// effects are data objects owned by their groups. Main thread only.
// So far the slot state and its switching; fading, culling and the streamed form come with
// the effects themselves.

#include "cFoundation/object/cHandle.h"
#include "cFoundation/system/cTimeValue.h"

class eCamera;
class eCameraBins;
class eCameraEffect;

// One slot of the manager.
struct eCameraEffectMgrEntry {
    bool enabled = false;
    float opacity = 1.0f; // 0 to 1
    float fadeDirection = 0.0f; // +1 fading in, -1 fading out
    cTimeValue fadeTime = 0;
    cHandleT<eCameraEffect> effect;
};

class eCameraEffectMgr {
public:
    static constexpr int kNumSlots = 8;
    static constexpr int kNumAdditionalEffects = 4;

    // Every slot disabled, at opacity 1, no effects.
    eCameraEffectMgr() = default;

    // Switches slot (0 to 7; others are ignored) on with effect, fading in over fadeTime,
    // or off, fading out. Another effect than the slot's starts from opacity 0, the same one
    // fades on from where it is; a zero fade time takes the end state at once.
    void EnableEffect(int slot, bool enable, cTimeValue fadeTime, cHandleT<eCameraEffect> effect);

    // Switches every slot off at once; opacities and handles stay.
    void Reset();

    // The world cull's turn for the camera's effects, while the render flag "Camera
    // Effects" is on. The effects' layers come with the effect class; until then no effect
    // resolves and nothing is added.
    void Cull(unsigned int cullId, const eCamera& camera, eCameraBins* bins) const;

    // Slot 0 to 7; no bounds check.
    const eCameraEffectMgrEntry& GetEntry(int slot) const { return m_slots[slot]; }

private:
    cHandleT<eCameraEffect> m_additionalEffects[kNumAdditionalEffects];
    eCameraEffectMgrEntry m_slots[kNumSlots];
};
