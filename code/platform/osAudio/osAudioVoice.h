#pragma once

// osAudioVoice: what every voice of the audio layer offers, under XAudio2's call names:
// details, volume, the output matrix towards another voice, destruction. A voice belongs to
// the engine that made it and is destroyed before it; the calls may come from any thread,
// the engine orders them against its mixer.

#include "osAudio/osAudioTypes.h"

struct FAudioVoice;

class osAudioVoice {
public:
    osAudioVoice(const osAudioVoice&) = delete;
    osAudioVoice& operator=(const osAudioVoice&) = delete;

    void GetVoiceDetails(osAudioVoiceDetails* outDetails) const;
    osAudioResult SetVolume(float volume, uint32_t operationSet = osAudio_CommitNow);
    void GetVolume(float* outVolume) const;
    // levelMatrix[destinationChannel × sourceChannels + sourceChannel] is the gain from a
    // channel of this voice into a channel of destination.
    osAudioResult SetOutputMatrix(osAudioVoice* destination, uint32_t sourceChannels, uint32_t destinationChannels,
        const float* levelMatrix, uint32_t operationSet = osAudio_CommitNow);
    // Ends the voice and this object.
    void DestroyVoice();

protected:
    explicit osAudioVoice(FAudioVoice* voice) : m_voice(voice) {}
    virtual ~osAudioVoice() = default;

    FAudioVoice* GetHandle() const { return m_voice; }

private:
    friend class osAudioEngine;

    FAudioVoice* m_voice; // FAudio's voice, destroyed by DestroyVoice
};
