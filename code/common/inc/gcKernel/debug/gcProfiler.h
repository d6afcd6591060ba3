#pragma once

// gcProfiler: how long the main phases of each frame take, in the high-resolution clock's
// ticks: per phase the last completed frame's time, a five-frame average and a maximum, which
// the maxima forget once, two seconds into each map run (loading hitches). The owners of the
// phases bracket them with BeginScope and EndScope; nested phases include the ones inside.
// A listener may be told of each frame as it closes, and the clock may be changed (a
// benchmark's record of every frame, in the main thread's CPU time).
// One instance, g_Profiler, made when the library loads; main thread only; allocates nothing.

#include <cstdint>

class gcProfiler {
public:
    enum gcScope : int {
        Draw = 0,
        Entities = 1, // includes Physics and FireParticles
        Fire = 2,
        Flame = 3,
        FullFrame = 4, // from one NewFrame to the next
        FrameUpdate = 5,
        GpuWait = 6,
        Physics = 7,
        FireParticles = 8,
        kNumScopes = 9,
    };
    static constexpr int kMaxDepth = 32; // phases open at once
    static constexpr int kHistory = 5; // frames averaged
    static constexpr double kMaximaSettle = 2.0; // seconds into a map run before maxima count

    using cTickSource = uint64_t (*)();
    // Told of each frame by NewFrame once its records are closed: GetCurrent answers for it.
    using cFrameListener = void (*)(const gcProfiler& profiler, void* context);

    // Every record zero, then FullFrame begun. now: the clock (a test's own, or the system's).
    explicit gcProfiler(cTickSource now = nullptr);
    // Ends the phase still open.
    ~gcProfiler();
    gcProfiler(const gcProfiler&) = delete;
    gcProfiler& operator=(const gcProfiler&) = delete;

    void BeginScope(gcScope id);
    // Ends the phase on top of the stack (id is the caller's note of which one it meant).
    void EndScope(gcScope id);
    // Once per frame: closes the frame's records and begins FullFrame again.
    void NewFrame();
    // A map has started running: its maxima are forgotten kMaximaSettle seconds from now.
    void SetMapRunStart();
    // The clock from now on, counting in the high-resolution clock's ticks (null: that clock);
    // the phases open now and the map run's settle time restart on it, so none spans both.
    void SetTickSource(cTickSource now);
    // Null stops the calls.
    void SetFrameListener(cFrameListener listener, void* context);

    // Seconds of the last completed frame, of the five-frame average, of the largest frame.
    float GetCurrent(gcScope id) const;
    float GetAverage(gcScope id) const;
    float GetMax(gcScope id) const;

private:
    struct gcRecord {
        uint64_t accumulator = 0; // this frame
        uint64_t history[kHistory] = {};
        uint64_t average = 0;
        uint64_t start = 0; // when last begun
        uint64_t maximum = 0;
    };

    static float Seconds(uint64_t ticks);
    const gcRecord* RecordOf(gcScope id) const;

    cTickSource m_now;
    cFrameListener m_listener = nullptr;
    void* m_listenerContext = nullptr;
    gcRecord m_records[kNumScopes];
    int m_stack[kMaxDepth];
    int m_depth = 0;
    int m_historyIndex = 0; // 0 to kHistory - 1
    bool m_bMaximaCleared = false;
    uint64_t m_mapRunStart = 0;
};

extern gcProfiler g_Profiler;
