#pragma once

// osAudioTypes: the records and constants of the audio layer. Numeric values and field
// orders are XAudio2's, so the sound code fills them as it would XAudio2's own; only what
// the sound code uses is named. Plain data, any thread.

#include <cstdint>

using osAudioResult = uint32_t;
constexpr osAudioResult osAudioResult_Ok = 0;
constexpr osAudioResult osAudioResult_InvalidCall = 0x88960001;

constexpr uint32_t osAudio_DefaultProcessor = 0xFFFFFFFF;
constexpr uint32_t osAudio_EndOfStream = 0x40;     // buffer flag: no more data after this buffer
constexpr uint32_t osAudio_LoopInfinite = 255;     // buffer loop count
constexpr uint32_t osAudio_VoiceUseFilter = 0x8;   // source voice flag
constexpr uint32_t osAudio_CommitNow = 0;          // operation set of immediate changes
constexpr uint16_t osAudio_FormatPcm = 1;          // integer PCM
constexpr uint16_t osAudio_FormatAdpcm = 2;        // Microsoft ADPCM
constexpr int osAudio_AdpcmCoefCount = 7;

// The stream category of a mastering voice (game effects is the only one used).
enum osAudioStreamCategory : uint32_t {
    osAudioStreamCategory_GameEffects = 6,
};

struct osAudioWaveFormat {
    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    uint16_t extraSize;
};

struct osAudioAdpcmCoef {
    int16_t coef1;
    int16_t coef2;
};

// The ADPCM format header: the format record, its samples per block and the coefficient pairs.
struct osAudioAdpcmFormat {
    osAudioWaveFormat format;
    uint16_t samplesPerBlock;
    uint16_t coefCount;
    osAudioAdpcmCoef coefs[osAudio_AdpcmCoefCount];
};

// One submitted block of sample data; the data is read in place until the voice is done with it.
struct osAudioBuffer {
    uint32_t flags;       // 0 or osAudio_EndOfStream
    uint32_t audioBytes;
    const uint8_t* audioData;
    uint32_t playBegin;   // sample frames
    uint32_t playLength;  // sample frames; 0 for the whole block
    uint32_t loopBegin;   // sample frames
    uint32_t loopLength;  // sample frames; 0 for the whole play region
    uint32_t loopCount;   // 0 … 254, or osAudio_LoopInfinite
    void* context;        // handed back to the buffer callbacks
};

struct osAudioVoiceState {
    void* currentBufferContext;
    uint32_t buffersQueued;
    uint64_t samplesPlayed;
};

struct osAudioVoiceDetails {
    uint32_t creationFlags;
    uint32_t activeFlags;
    uint32_t inputChannels;
    uint32_t inputSampleRate;
};
