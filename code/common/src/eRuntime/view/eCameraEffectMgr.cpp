/*
 * Fades camera effects in and out, one per slot. EnableEffect sets a slot's direction and fade
 * time, and Update then moves its opacity each frame until it reaches 0 or 1. A slot that fades
 * out stays enabled until its opacity is 0. Write and Read carry the slots but not the additional
 * effects.
 */
#include "eRuntime/view/eCameraEffectMgr.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

namespace {

// Opacity and fade direction in the streamed form: 2 integer and 10 fraction bits.
constexpr int kIntegerBits = 2;
// Ten fraction bits give steps of 1/1024. Write and Read have to use the same bit counts.
constexpr int kFractionBits = 10;

} // namespace

void eCameraEffectMgr::EnableEffect(int slot, bool enable, cTimeValue fadeTime, cHandleT<eCameraEffect> effect)
{
    if (slot < 0 || slot >= kNumSlots) {
        return;
    }
    eCameraEffectMgrEntry& entry = m_slots[slot];
    entry.fadeTime = fadeTime;
    if (enable) {
        // A different effect starts from 0, while the same one continues from its present opacity:
        // caught at 0.4 while fading out, it climbs again from 0.4. The test has to precede the
        // assignment of effect.
        if (effect != entry.effect) {
            entry.opacity = 0.0f;
        }
        entry.fadeDirection = 1.0f;
        entry.enabled = true;
        entry.effect = effect;
        if (fadeTime == 0) {
            entry.opacity = 1.0f;
        }
        return;
    }
    entry.fadeDirection = -1.0f;
    if (fadeTime == 0) {
        entry.opacity = 0.0f;
        entry.enabled = false;
    }
}

void eCameraEffectMgr::Reset()
{
    for (eCameraEffectMgrEntry& entry : m_slots) {
        entry.enabled = false;
    }
}

void eCameraEffectMgr::Update(cTimeValue frameTime)
{
    for (eCameraEffectMgrEntry& entry : m_slots) {
        // A zero fade time was already applied in full by EnableEffect, and it would divide by
        // zero below.
        if (!entry.enabled || entry.fadeTime == 0) {
            continue;
        }
        // With a fade time of 2 seconds, a frame of 0.5 seconds moves the opacity by 0.25.
        entry.opacity += entry.fadeDirection * (frameTime.GetSeconds() / entry.fadeTime.GetSeconds());
        if (entry.opacity <= 0.0f) {
            entry.opacity = 0.0f;
            entry.enabled = false;
        } else if (entry.opacity > 1.0f) {
            entry.opacity = 1.0f;
        }
    }
}

void eCameraEffectMgr::SetAdditionalEffect(int index, cHandleT<eCameraEffect> effect)
{
    if (index >= 0 && index < kNumAdditionalEffects) {
        m_additionalEffects[index] = effect;
    }
}

void eCameraEffectMgrEntry::Write(cOutStream& stream) const
{
    // Read takes the fields in this same order.
    stream.Write(enabled);
    stream.Write(opacity, kIntegerBits, kFractionBits, true);
    stream.Write(fadeDirection, kIntegerBits, kFractionBits, true);
    fadeTime.Write(stream);
    effect.Write(stream);
}

void eCameraEffectMgrEntry::Read(cInStream& stream)
{
    stream.Read(enabled);
    stream.Read(opacity, kIntegerBits, kFractionBits, true);
    stream.Read(fadeDirection, kIntegerBits, kFractionBits, true);
    fadeTime.Read(stream);
    effect.Read(stream);
}

void eCameraEffectMgr::Write(cOutStream& stream) const
{
    for (const eCameraEffectMgrEntry& entry : m_slots) {
        entry.Write(stream);
    }
}

void eCameraEffectMgr::Read(cInStream& stream)
{
    for (eCameraEffectMgrEntry& entry : m_slots) {
        entry.Read(stream);
    }
}
