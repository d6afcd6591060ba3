#pragma once

// osAudioSourceVoice: a voice that plays submitted buffers of ADPCM or 16-bit PCM data into
// the voice it sends to, under XAudio2's call names, and tells its callback about them on the
// engine's mixing thread. Made by osAudioEngine::CreateSourceVoice; any thread may call it.

#include "osAudio/osAudioVoice.h"

#include <FAudio.h>

class osAudioVoiceCallback;

class osAudioSourceVoice : public osAudioVoice {
public:
    osAudioResult Start(uint32_t flags = 0, uint32_t operationSet = osAudio_CommitNow);
    osAudioResult Stop(uint32_t flags = 0, uint32_t operationSet = osAudio_CommitNow);
    // The data is read in place: it must stay until the buffer is played or flushed.
    osAudioResult SubmitSourceBuffer(const osAudioBuffer* buffer);
    osAudioResult FlushSourceBuffers();
    void GetState(osAudioVoiceState* outState, uint32_t flags = 0) const;

private:
    friend class osAudioEngine;

    // FAudio hands its callbacks the table it was given; the table leads this record, so
    // the record, and with it the callback of ours, is found from it.
    struct Bridge {
        FAudioVoiceCallback table;
        osAudioVoiceCallback* callback;
    };

    osAudioSourceVoice() : osAudioVoice(nullptr) {}
    // Points the bridge at callback (null: no notifications).
    void Bind(osAudioVoiceCallback* callback);

    static osAudioVoiceCallback* CallbackOf(FAudioVoiceCallback* table);
    static void OnVoiceProcessingPassStart(FAudioVoiceCallback* table, uint32_t bytesRequired);
    static void OnVoiceProcessingPassEnd(FAudioVoiceCallback* table);
    static void OnStreamEnd(FAudioVoiceCallback* table);
    static void OnBufferStart(FAudioVoiceCallback* table, void* context);
    static void OnBufferEnd(FAudioVoiceCallback* table, void* context);
    static void OnLoopEnd(FAudioVoiceCallback* table, void* context);
    static void OnVoiceError(FAudioVoiceCallback* table, void* context, uint32_t error);

    Bridge m_bridge {};
};
