#include "eRuntime/view/eCameraEffectMgr.h"

void eCameraEffectMgr::EnableEffect(int slot, bool enable, cTimeValue fadeTime, cHandleT<eCameraEffect> effect)
{
    if (slot < 0 || slot >= kNumSlots) {
        return;
    }
    eCameraEffectMgrEntry& entry = m_slots[slot];
    entry.fadeTime = fadeTime;
    if (enable) {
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

void eCameraEffectMgr::Cull(unsigned int /*cullId*/, const eCamera& /*camera*/, eCameraBins* /*bins*/) const {}
