/*
 * Forwards voice calls to the FAudio voice held in m_voice, translating only the details record
 * and the destination voice into FAudio's terms. FAudio's result codes go back to the caller
 * unchanged.
 */
#include "osAudio/osAudioVoice.h"

#include <FAudio.h>

void osAudioVoice::GetVoiceDetails(osAudioVoiceDetails* outDetails) const
{
    FAudioVoiceDetails details {};
    FAudioVoice_GetVoiceDetails(m_voice, &details);
    *outDetails = {details.CreationFlags, details.ActiveFlags, details.InputChannels, details.InputSampleRate};
}

osAudioResult osAudioVoice::SetVolume(float volume, uint32_t operationSet)
{
    return FAudioVoice_SetVolume(m_voice, volume, operationSet);
}

void osAudioVoice::GetVolume(float* outVolume) const
{
    FAudioVoice_GetVolume(m_voice, outVolume);
}

osAudioResult osAudioVoice::SetOutputMatrix(osAudioVoice* destination, uint32_t sourceChannels,
    uint32_t destinationChannels, const float* levelMatrix, uint32_t operationSet)
{
    return FAudioVoice_SetOutputMatrix(m_voice, destination != nullptr ? destination->m_voice : nullptr,
        sourceChannels, destinationChannels, levelMatrix, operationSet);
}

void osAudioVoice::DestroyVoice()
{
    // FAudio's voice ends first, while this object still exists; the object must have come from
    // new, and nobody may touch it afterwards.
    FAudioVoice_DestroyVoice(m_voice);
    delete this;
}
