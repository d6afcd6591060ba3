#pragma once

// gcTimer: a designer's timer of a map or region. Only the game-wide difficulty that scales
// timer lengths so far; the rest comes with the timers. Main thread only.

class gcTimer {
public:
    // 0 easy, 1 normal, 2 unscaled; any other behaves as normal.
    static void SetDifficulty(int difficulty) { sm_nDifficulty = difficulty; }
    static void SetDifficultyScaleEasy(float scale) { sm_fDifficultyScaleEasy = scale; }
    static void SetDifficultyScaleNormal(float scale) { sm_fDifficultyScaleNormal = scale; }

    static inline int sm_nDifficulty = 2;
    static inline float sm_fDifficultyScaleEasy = 1.0f; // of the base length at difficulty 0
    static inline float sm_fDifficultyScaleNormal = 1.0f; // of the base length at difficulty 1
};
