#pragma once

// osAudioEngine: the audio engine under XAudio2's call names, over FAudio on SDL2 audio.
// osAudioCreate starts SDL's audio subsystem, which the game's own start-up leaves out, and
// makes the engine; Release ends it and the subsystem. The engine owns FAudio's mixing
// thread; its voices are destroyed before it is released. Any thread may call it.

#include "osAudio/osAudioTypes.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

struct FAudio;
struct FAudioWaveFormatEx;
class osAudioCapture;
class osAudioEngineCallback;
class osAudioMasteringVoice;
class osAudioSourceVoice;
class osAudioVoice;
class osAudioVoiceCallback;

class osAudioEngine;

// Makes the engine (flags 0, processor osAudio_DefaultProcessor); *outEngine null on failure.
osAudioResult osAudioCreate(osAudioEngine** outEngine, uint32_t flags, uint32_t processor);

class osAudioEngine {
public:
    osAudioEngine(const osAudioEngine&) = delete;
    osAudioEngine& operator=(const osAudioEngine&) = delete;

    osAudioResult RegisterForCallbacks(osAudioEngineCallback* callback);
    void UnregisterForCallbacks(osAudioEngineCallback* callback);

    // Opens the default output device with the given channels and rate.
    osAudioResult CreateMasteringVoice(osAudioMasteringVoice** outVoice, uint32_t inputChannels,
        uint32_t inputSampleRate, uint32_t flags, osAudioStreamCategory category);
    // A voice of the given ADPCM format with one send to output; callback may be null. The
    // mixer decodes a whole block for every stretch it plays of one, so each block is
    // decoded again in every pass that reaches into it.
    osAudioResult CreateSourceVoice(osAudioSourceVoice** outVoice, const osAudioAdpcmFormat& format, uint32_t flags,
        float maxFrequencyRatio, osAudioVoiceCallback* callback, osAudioVoice* output);
    // The same for a format of 16-bit PCM (osAudio_FormatPcm), which the mixer reads as it is.
    osAudioResult CreateSourceVoice(osAudioSourceVoice** outVoice, const osAudioWaveFormat& format, uint32_t flags,
        float maxFrequencyRatio, osAudioVoiceCallback* callback, osAudioVoice* output);

    osAudioResult StartEngine();
    void StopEngine();
    // Ends the engine and this object.
    void Release();

private:
    friend osAudioResult osAudioCreate(osAudioEngine**, uint32_t, uint32_t);
    friend class osAudioCapture;

    struct EngineBridge;
    using MixFunction = void (*)(FAudio*, float*);

    explicit osAudioEngine(FAudio* audio);
    ~osAudioEngine();

    // Both formats' voices: format is FAudio's record, followed by its format-specific fields.
    osAudioResult CreateSourceVoiceOf(osAudioSourceVoice** outVoice, const FAudioWaveFormatEx* format,
        uint32_t flags, float maxFrequencyRatio, osAudioVoiceCallback* callback, osAudioVoice* output);

    static void EngineProcedure(MixFunction mix, FAudio* audio, float* output, void* user);
    // One mixing pass, handed to the capture while one is attached.
    void Pass(MixFunction mix, float* output);
    void Attach(osAudioCapture* capture);
    // Once the capture no longer waits for frames.
    void Detach();
    uint32_t GetFramesPerPass() const;
    uint32_t GetOutputChannels() const { return m_outputChannels; }

    FAudio* m_audio;
    uint32_t m_outputChannels = 0; // the mastering voice's, once made
    std::vector<std::unique_ptr<EngineBridge>> m_callbacks;
    std::mutex m_callbackMutex; // guards m_callbacks
    // Held by the mixing thread through each pass, so a capture is never detached mid-pass.
    std::mutex m_passMutex;
    // Written under m_passMutex; read without it only to let a waiting pass go.
    std::atomic<osAudioCapture*> m_capture {nullptr};
};
