#pragma once

// eCameraEffectMgr: the effect slots a camera carries by value: eight slots that scripts
// switch on and off with a fade, and four additional effects drawn at full opacity while
// set. Each frame fades the slots; each cull of the camera queues one draw record per layer
// of every shown effect. Saves and replication carry the slots in its streamed form. It
// holds handles only; the effects are data objects owned by their groups. Main thread only.

#include "cFoundation/object/cHandle.h"
#include "cFoundation/system/cTimeValue.h"

class cInStream;
class cOutStream;
class eCamera;
class eCameraBins;
class eCameraEffect;

// One slot of the manager.
struct eCameraEffectMgrEntry {
    // The streamed form: enabled, opacity and fade direction quantised to 2 integer and 10
    // fraction bits, fade time, effect handle.
    void Write(cOutStream& stream) const;
    void Read(cInStream& stream);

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
    // Fades every enabled slot with a fade time by frameTime; a slot fading out switches
    // itself off on reaching 0.
    void Update(cTimeValue frameTime);
    // Index 0 to 3; others are ignored.
    void SetAdditionalEffect(int index, cHandleT<eCameraEffect> effect);

    // The world cull's turn for the camera's effects, while the render flag "Camera
    // Effects" is on: one record per layer of each shown slot (at its opacity times the
    // effect's velocity scale), then of each additional effect, drawn with the bins'
    // orthographic twin of camera. Nothing when the bins hold no twin of it.
    void Cull(unsigned int cullId, const eCamera& camera, eCameraBins* bins) const;

    // The eight slots in order; the additional effects are not streamed.
    void Write(cOutStream& stream) const;
    void Read(cInStream& stream);

    // Slot 0 to 7; no bounds check.
    const eCameraEffectMgrEntry& GetEntry(int slot) const { return m_slots[slot]; }
    // Index 0 to 3; no bounds check.
    const cHandleT<eCameraEffect>& GetAdditionalEffect(int index) const { return m_additionalEffects[index]; }

private:
    // The records of effect's layers; sortGroupBase + layer index marks each.
    static void CullEffect(const eCameraEffect& effect, const eCamera& camera, float opacity, int sortGroupBase,
                           eCameraBins* bins);

    cHandleT<eCameraEffect> m_additionalEffects[kNumAdditionalEffects];
    eCameraEffectMgrEntry m_slots[kNumSlots];
};
