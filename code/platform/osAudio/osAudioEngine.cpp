/*
 * Carries the engine's calls over to FAudio and wraps the voices it makes. Each mixing pass comes
 * from FAudio through EngineProcedure into Pass, which mixes directly or hands the pass to an
 * attached capture. m_passMutex is held for the whole pass, while m_capture is atomic so that
 * Release can reach a capture whose pass is waiting under that lock. Engine notifications return
 * through one EngineBridge per registration, which leads from FAudio's table back to the callback
 * object.
 */
#include "osAudio/osAudioEngine.h"

#include "osAudio/osAudioCallbacks.h"
#include "osAudio/osAudioCapture.h"
#include "osAudio/osAudioMasteringVoice.h"
#include "osAudio/osAudioSourceVoice.h"

#include <FAudio.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Returned when SDL's audio subsystem does not start; FAudio's own failures are passed on
// unchanged.
constexpr osAudioResult kFailed = 0x80004005;

FAudioWaveFormatEx FAudioFormatOf(const osAudioWaveFormat& wave)
{
    return {wave.formatTag, wave.channels, wave.samplesPerSec, wave.avgBytesPerSec, wave.blockAlign,
        wave.bitsPerSample, wave.extraSize};
}

} // namespace

// FAudio hands its engine callbacks the table it was given; the table leads this record.
struct osAudioEngine::EngineBridge {
    // Must stay the first member, as Of casts the table's address to the record's.
    FAudioEngineCallback table;
    osAudioEngineCallback* callback;

    static osAudioEngineCallback* Of(FAudioEngineCallback* table)
    {
        static_assert(offsetof(EngineBridge, table) == 0);
        return reinterpret_cast<EngineBridge*>(table)->callback;
    }
    static void OnCriticalError(FAudioEngineCallback* table, uint32_t error) { Of(table)->OnCriticalError(error); }
    static void OnProcessingPassEnd(FAudioEngineCallback* table) { Of(table)->OnProcessingPassEnd(); }
    static void OnProcessingPassStart(FAudioEngineCallback* table) { Of(table)->OnProcessingPassStart(); }
};

osAudioResult osAudioCreate(osAudioEngine** outEngine, uint32_t flags, uint32_t processor)
{
    *outEngine = nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return kFailed;
    }
    FAudio* audio = nullptr;
    const osAudioResult result = FAudioCreate(&audio, flags, processor);
    if (result != osAudioResult_Ok) {
        // SDL counts the starts of a subsystem, so the one made above is given back when no engine
        // comes of it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return result;
    }
    *outEngine = new osAudioEngine(audio);
    return osAudioResult_Ok;
}

osAudioEngine::osAudioEngine(FAudio* audio) : m_audio(audio)
{
    // Installed before any device is open, so every pass of the mixer comes through here.
    FAudio_SetEngineProcedureEXT(m_audio, &osAudioEngine::EngineProcedure, this);
}

osAudioEngine::~osAudioEngine() = default;

void osAudioEngine::Release()
{
    // A capture still attached lets its waiting pass go and forgets the engine.
    if (osAudioCapture* const capture = m_capture.load()) {
        // Disown comes before Detach: Detach takes m_passMutex, which a waiting pass holds, and
        // Disown is what wakes that pass.
        capture->Disown();
        Detach();
    }
    // FAudio goes first, as its mixing thread still calls EngineProcedure with this object until
    // it is released. Only then may the subsystem and the object go.
    FAudio_Release(m_audio);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    delete this;
}

osAudioResult osAudioEngine::RegisterForCallbacks(osAudioEngineCallback* callback)
{
    const std::lock_guard<std::mutex> hold(m_callbackMutex);
    // FAudio keeps the table's address, so the bridge lives on the heap, where growth of
    // m_callbacks does not move it.
    auto bridge = std::make_unique<EngineBridge>();
    bridge->table = {&EngineBridge::OnCriticalError, &EngineBridge::OnProcessingPassEnd,
        &EngineBridge::OnProcessingPassStart};
    bridge->callback = callback;
    const osAudioResult result = FAudio_RegisterForCallbacks(m_audio, &bridge->table);
    // A refused registration is not stored, and its bridge is freed on return.
    if (result == osAudioResult_Ok) {
        m_callbacks.push_back(std::move(bridge));
    }
    return result;
}

void osAudioEngine::UnregisterForCallbacks(osAudioEngineCallback* callback)
{
    const std::lock_guard<std::mutex> hold(m_callbackMutex);
    // Finds the first match only: a callback registered twice needs two calls to be gone.
    const auto found = std::find_if(m_callbacks.begin(), m_callbacks.end(),
        [callback](const std::unique_ptr<EngineBridge>& bridge) { return bridge->callback == callback; });
    if (found != m_callbacks.end()) {
        // FAudio must let go of the table before the erase frees it.
        FAudio_UnregisterForCallbacks(m_audio, &(*found)->table);
        m_callbacks.erase(found);
    }
}

osAudioResult osAudioEngine::CreateMasteringVoice(osAudioMasteringVoice** outVoice, uint32_t inputChannels,
    uint32_t inputSampleRate, uint32_t flags, osAudioStreamCategory category)
{
    *outVoice = nullptr;
    FAudioMasteringVoice* voice = nullptr;
    const osAudioResult result = FAudio_CreateMasteringVoice8(m_audio, &voice, inputChannels, inputSampleRate,
        flags, nullptr, nullptr, static_cast<FAudioStreamCategory>(category));
    if (result != osAudioResult_Ok) {
        return result;
    }
    // The channel count is asked of the finished voice instead of being taken from the argument. A
    // capture copies it when constructed, so one made before this call would keep 0 channels and
    // store no samples.
    FAudioVoiceDetails details {};
    FAudioVoice_GetVoiceDetails(voice, &details);
    m_outputChannels = details.InputChannels;
    *outVoice = new osAudioMasteringVoice(voice);
    return osAudioResult_Ok;
}

osAudioResult osAudioEngine::CreateSourceVoice(osAudioSourceVoice** outVoice, const osAudioAdpcmFormat& format,
    uint32_t flags, float maxFrequencyRatio, osAudioVoiceCallback* callback, osAudioVoice* output)
{
    // FAudio reads the coefficient pairs straight after its packed header, as a file stores them.
    alignas(8) uint8_t adpcm[sizeof(FAudioADPCMWaveFormat) + sizeof(FAudioADPCMCoefSet) * osAudio_AdpcmCoefCount];
    FAudioADPCMWaveFormat header {};
    header.wfx = FAudioFormatOf(format.format);
    header.wSamplesPerBlock = format.samplesPerBlock;
    header.wNumCoef = format.coefCount;
    std::memcpy(adpcm, &header, sizeof(header));
    // Every pair of the fixed set is copied, whatever coefCount says. Pair i starts i pair sizes
    // after the header: with pairs of four bytes, pair 2 lies eight bytes behind it.
    for (int i = 0; i < osAudio_AdpcmCoefCount; ++i) {
        const FAudioADPCMCoefSet pair {format.coefs[i].coef1, format.coefs[i].coef2};
        std::memcpy(adpcm + sizeof(header) + sizeof(pair) * i, &pair, sizeof(pair));
    }
    return CreateSourceVoiceOf(outVoice, reinterpret_cast<const FAudioWaveFormatEx*>(adpcm), flags,
        maxFrequencyRatio, callback, output);
}

osAudioResult osAudioEngine::CreateSourceVoice(osAudioSourceVoice** outVoice, const osAudioWaveFormat& format,
    uint32_t flags, float maxFrequencyRatio, osAudioVoiceCallback* callback, osAudioVoice* output)
{
    const FAudioWaveFormatEx pcm = FAudioFormatOf(format);
    return CreateSourceVoiceOf(outVoice, &pcm, flags, maxFrequencyRatio, callback, output);
}

osAudioResult osAudioEngine::CreateSourceVoiceOf(osAudioSourceVoice** outVoice, const FAudioWaveFormatEx* format,
    uint32_t flags, float maxFrequencyRatio, osAudioVoiceCallback* callback, osAudioVoice* output)
{
    *outVoice = nullptr;
    // The voice object is made before FAudio's voice because the creation call needs the address
    // of the table inside it.
    auto* voice = new osAudioSourceVoice();
    voice->Bind(callback);
    FAudioSendDescriptor send {0, output != nullptr ? output->m_voice : nullptr};
    FAudioVoiceSends sends {1, &send};
    FAudioSourceVoice* handle = nullptr;
    // Without a callback FAudio gets no table, so the bridge never calls through null. Without an
    // output it gets no send list and sends to the mastering voice.
    const osAudioResult result = FAudio_CreateSourceVoice(m_audio, &handle, format, flags, maxFrequencyRatio,
        callback != nullptr ? &voice->m_bridge.table : nullptr, output != nullptr ? &sends : nullptr, nullptr);
    if (result != osAudioResult_Ok) {
        delete voice;
        return result;
    }
    // Set only on success; until then the object has no FAudio voice to act on.
    voice->m_voice = handle;
    *outVoice = voice;
    return osAudioResult_Ok;
}

osAudioResult osAudioEngine::StartEngine()
{
    return FAudio_StartEngine(m_audio);
}

void osAudioEngine::StopEngine()
{
    FAudio_StopEngine(m_audio);
}

void osAudioEngine::EngineProcedure(MixFunction mix, FAudio*, float* output, void* user)
{
    // user is the engine pointer the constructor installed.
    static_cast<osAudioEngine*>(user)->Pass(mix, output);
}

void osAudioEngine::Pass(MixFunction mix, float* output)
{
    // Held until the mix is done, so Attach and Detach take effect between passes only.
    const std::lock_guard<std::mutex> hold(m_passMutex);
    if (osAudioCapture* const capture = m_capture.load()) {
        capture->Pass(mix, m_audio, output);
    } else {
        mix(m_audio, output);
    }
}

void osAudioEngine::Attach(osAudioCapture* capture)
{
    const std::lock_guard<std::mutex> hold(m_passMutex);
    m_capture = capture;
}

// Waits for a running pass to end; once it returns no pass can still be using the capture, which
// may then be destroyed.
void osAudioEngine::Detach()
{
    const std::lock_guard<std::mutex> hold(m_passMutex);
    m_capture = nullptr;
}

uint32_t osAudioEngine::GetFramesPerPass() const
{
    uint32_t numerator = 0;
    uint32_t denominator = 0;
    // The quantum is the length of a pass in seconds, as a fraction. With the sample rate as
    // denominator the numerator is the frame count: 480 over 48000 is 480 frames.
    FAudio_GetProcessingQuantum(m_audio, &numerator, &denominator);
    return numerator;
}
