/*
 * Forwards a source voice's calls to its FAudio handle and brings FAudio's notifications back to a
 * callback object. Bind fills the bridge before the FAudio voice is created; afterwards each
 * static handler gets the table's address and finds the callback through CallbackOf.
 */
#include "osAudio/osAudioSourceVoice.h"

#include "osAudio/osAudioCallbacks.h"

#include <cstddef>


osAudioResult osAudioSourceVoice::Start(uint32_t flags, uint32_t operationSet)
{
    return FAudioSourceVoice_Start(GetHandle(), flags, operationSet);
}

osAudioResult osAudioSourceVoice::Stop(uint32_t flags, uint32_t operationSet)
{
    return FAudioSourceVoice_Stop(GetHandle(), flags, operationSet);
}

osAudioResult osAudioSourceVoice::SubmitSourceBuffer(const osAudioBuffer* buffer)
{
    // The fields are matched by position, so their order must stay FAudioBuffer's. FAudio keeps
    // the pointer and not the samples: audioData must stay valid until the buffer has ended.
    const FAudioBuffer submitted {buffer->flags, buffer->audioBytes, buffer->audioData, buffer->playBegin,
        buffer->playLength, buffer->loopBegin, buffer->loopLength, buffer->loopCount, buffer->context};
    return FAudioSourceVoice_SubmitSourceBuffer(GetHandle(), &submitted, nullptr);
}

osAudioResult osAudioSourceVoice::FlushSourceBuffers()
{
    return FAudioSourceVoice_FlushSourceBuffers(GetHandle());
}

void osAudioSourceVoice::GetState(osAudioVoiceState* outState, uint32_t flags) const
{
    // Zeroed first, so a field FAudio does not fill reads as 0.
    FAudioVoiceState state {};
    FAudioSourceVoice_GetState(GetHandle(), &state, flags);
    *outState = {state.pCurrentBufferContext, state.BuffersQueued, state.SamplesPlayed};
}

void osAudioSourceVoice::Bind(osAudioVoiceCallback* callback)
{
    m_bridge.callback = callback;
    // The order is that of FAudio's table, not of osAudioVoiceCallback. Several entries share a
    // signature, so OnBufferEnd and OnBufferStart swapped would still compile.
    m_bridge.table = {&OnBufferEnd, &OnBufferStart, &OnLoopEnd, &OnStreamEnd, &OnVoiceError,
        &OnVoiceProcessingPassEnd, &OnVoiceProcessingPassStart};
}

osAudioVoiceCallback* osAudioSourceVoice::CallbackOf(FAudioVoiceCallback* table)
{
    // The table is the bridge's first member, so both share one address.
    static_assert(offsetof(Bridge, table) == 0);
    // Gives null if Bind was given null; the handlers do not test for it, because the engine
    // registers no table in that case.
    return reinterpret_cast<Bridge*>(table)->callback;
}

void osAudioSourceVoice::OnVoiceProcessingPassStart(FAudioVoiceCallback* table, uint32_t bytesRequired)
{
    CallbackOf(table)->OnVoiceProcessingPassStart(bytesRequired);
}

void osAudioSourceVoice::OnVoiceProcessingPassEnd(FAudioVoiceCallback* table)
{
    CallbackOf(table)->OnVoiceProcessingPassEnd();
}

void osAudioSourceVoice::OnStreamEnd(FAudioVoiceCallback* table)
{
    CallbackOf(table)->OnStreamEnd();
}

// context is the pointer submitted with the buffer, here and in the handlers below.
void osAudioSourceVoice::OnBufferStart(FAudioVoiceCallback* table, void* context)
{
    CallbackOf(table)->OnBufferStart(context);
}

void osAudioSourceVoice::OnBufferEnd(FAudioVoiceCallback* table, void* context)
{
    CallbackOf(table)->OnBufferEnd(context);
}

void osAudioSourceVoice::OnLoopEnd(FAudioVoiceCallback* table, void* context)
{
    CallbackOf(table)->OnLoopEnd(context);
}

void osAudioSourceVoice::OnVoiceError(FAudioVoiceCallback* table, void* context, uint32_t error)
{
    CallbackOf(table)->OnVoiceError(context, error);
}
