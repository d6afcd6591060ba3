#pragma once

// gcValEntitySoundFrequency: the pitch, frequency or volume offset of a sound channel of the
// entity, which this platform does not keep: it reads 0 and takes nothing, while its fields
// are edited, stored and shown. Main thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredValue.h"
#include "gcKernel/value/gcLValue.h"

class gcValEntitySoundFrequency : public cReflected<gcValEntitySoundFrequency, gcLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEntitySoundFrequency",
        .friendlyName = "Entity SoundFrequencyOffset", .id = 482};
    static constexpr unsigned int kVersion = 3; // written, and the newest read
    static constexpr unsigned int kOldestVersion = 1; // Entity and Channel alone
    static constexpr unsigned int kSetVolumeSince = 2;
    static constexpr unsigned int kSemitonesAndFadeSince = 3;

    explicit gcValEntitySoundFrequency(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override { return 0.0f; }
    void Set(float /*value*/) override {}
    // The entity's text, ".Sound%sOffset[" with "Volume", "Pitch" (semitones) or
    // "Frequency", the channel's text ("0" without one), "]".
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredValue& GetChannel() { return m_Channel; }
    bool IsSetVolume() const { return m_SetVolume; }
    bool UsesSemitones() const { return m_UseSemitones; }
    bool Fades() const { return m_Fade; }
    void SetSetVolume(bool volume) { m_SetVolume = volume; }
    void SetUseSemitones(bool semitones) { m_UseSemitones = semitones; }
    void SetFade(bool fade) { m_Fade = fade; }

    static const cFields& Fields();

private:
    bool OffersSemitones() const { return !m_SetVolume; }

    gcDesiredEntity m_Entity {this}; // "Entity"
    gcDesiredValue m_Channel {this}; // "Channel": the sound channel, truncated
    bool m_SetVolume = false; // the volume, not the frequency
    bool m_UseSemitones = true; // a pitch offset in semitones
    bool m_Fade = true;
};

extern template class cReflected<gcValEntitySoundFrequency, gcLValue>;
