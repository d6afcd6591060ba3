#pragma once

// eMovie: full-screen movie playback as the game sees it. No video is decoded on this
// platform: a playing movie is a clock that reports the time gone by, and closing shows
// the current frame and flushes the device (no empty frame follows). Owns its platform
// player; main thread only.

#include "eRuntime/render/device/eMoviePlatform.h"

#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class eMovie {
public:
    using DrawCallback = void (*)();

    // The movie volume that profiles keep; 1 at load.
    static float s_fVolume;
    // Called by OnDraw while a movie shows; null at load.
    static DrawCallback s_pDrawCallback;

    // Start-up and shut-down of the playback service of the main thread.
    static bool Initialize();
    static void Uninitialize();

    static void SetVolume(float volume) { s_fVolume = volume; }
    static float GetVolume() { return s_fVolume; }
    static void SetDrawCallback(DrawCallback callback) { s_pDrawCallback = callback; }
    static void OnDraw();

    eMovie() = default;
    // Closes the movie first.
    ~eMovie();
    eMovie(const eMovie&) = delete;
    eMovie& operator=(const eMovie&) = delete;

    // True whether or not name exists: nothing is opened.
    bool Open(const char* name);
    // The time since the previous update (since the first one at the first), through step.
    // Always true: the movie never ends by itself.
    bool Update(cTimeValue* step);
    // The player back to the start; then the current frame is shown, the device flushed
    // (eVideo::Flush) and the activation notification removed.
    void Close();

    cTimeValue GetElapsed() const { return m_elapsed; }
    const eMoviePlatform& GetPlatform() const { return m_platform; }

private:
    // The clock starts at its first call.
    cTimeValue UpdateTime();

    uint64_t m_nStartTicks = 0; // the renderer's clock at the first update; 0: not started
    cTimeValue m_elapsed;
    eMoviePlatform m_platform;
};
