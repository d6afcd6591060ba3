#pragma once

// The notification interfaces of the audio layer, in XAudio2's slot order. The engine calls
// them on its mixing thread; an implementation returns quickly and takes no lock that a
// caller of the engine may hold while it waits for the mixer.

#include <cstdint>

class osAudioVoiceCallback {
public:
    virtual void OnVoiceProcessingPassStart(uint32_t bytesRequired) = 0;
    virtual void OnVoiceProcessingPassEnd() = 0;
    virtual void OnStreamEnd() = 0;
    virtual void OnBufferStart(void* bufferContext) = 0;
    virtual void OnBufferEnd(void* bufferContext) = 0;
    virtual void OnLoopEnd(void* bufferContext) = 0;
    virtual void OnVoiceError(void* bufferContext, uint32_t error) = 0;

protected:
    ~osAudioVoiceCallback() = default;
};

class osAudioEngineCallback {
public:
    virtual void OnProcessingPassStart() = 0;
    virtual void OnProcessingPassEnd() = 0;
    virtual void OnCriticalError(uint32_t error) = 0;

protected:
    ~osAudioEngineCallback() = default;
};

// Changes of the output devices; called on whichever thread SDL reports them.
class osAudioDeviceListener {
public:
    virtual void OnDeviceAdded() = 0;
    virtual void OnDeviceRemoved() = 0;
    virtual void OnDefaultDeviceChanged() = 0;

protected:
    ~osAudioDeviceListener() = default;
};
