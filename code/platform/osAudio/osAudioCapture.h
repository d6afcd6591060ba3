#pragma once

// osAudioCapture: keeps what an engine mixes, in memory, and paces its mixer: while attached
// the engine mixes only the frames asked for with Mix, so tests and benchmarks read back an
// exact stretch of output whatever SDL's driver. Attached to one engine from construction
// until its destruction or the engine's release. Mix and the queries on one thread; the
// passes run on the engine's mixing thread.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

struct FAudio;
class osAudioEngine;

class osAudioCapture {
public:
    // keepSamples false only counts the frames mixed.
    explicit osAudioCapture(osAudioEngine& engine, bool keepSamples = true);
    ~osAudioCapture();
    osAudioCapture(const osAudioCapture&) = delete;
    osAudioCapture& operator=(const osAudioCapture&) = delete;

    // Lets the engine mix at least `frames` frames, in whole passes, and waits until it has;
    // false when the mixer did not get there within a few seconds.
    bool Mix(uint32_t frames);
    // The interleaved samples mixed since the last take; the capture starts over empty.
    std::vector<float> TakeSamples();
    uint64_t GetFramesMixed() const;
    uint32_t GetChannels() const { return m_channels; }
    uint32_t GetFramesPerPass() const { return m_framesPerPass; }

private:
    friend class osAudioEngine;
    using MixFunction = void (*)(FAudio*, float*);

    // On the mixing thread: waits for frames to be asked for, then mixes one pass.
    void Pass(MixFunction mix, FAudio* audio, float* output);
    // The engine is being released: passes run freely and the engine is forgotten.
    void Disown();

    osAudioEngine* m_engine; // null once the engine is released; guarded by m_mutex
    const bool m_keepSamples;
    const uint32_t m_channels;
    const uint32_t m_framesPerPass;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int64_t m_framesWanted = 0; // frames asked for and not yet mixed
    bool m_open = false;        // passes no longer wait
    uint64_t m_framesMixed = 0;
    std::vector<float> m_samples;
};
