#pragma once

// gcViewport: the split-screen layout of the screen's viewports: the current layout, the
// rectangle of the screen each of the first four viewports covers and how many of them are
// active, and the full-screen mode. What lives here yet is the layout that the console action
// lays out again after a resolution change; the five viewports themselves, with their game
// cameras, interfaces and world drawing, come with the game interface. Main thread only.

#include "eRuntime/view/eViewport.h"

#include <cstdint>

class gcViewport {
public:
    static constexpr int kNumLayoutViewports = 4; // the fifth viewport has no place in layouts

    enum gcConfig : int32_t {
        k1x1 = 0,
        k2x1 = 1, // two bands, one above the other
        k1x2 = 2, // two columns
        k2x2 = 3,
        k1x3x1 = 4, // one large area and a column of three
    };

    // Remembers config as the current layout and lays the four viewports out for it at the
    // back buffer's size (eVideo::GetMaxWidthHeight). A value outside the table activates
    // none and gives default rectangles. Full-screen mode holds while at most one is active.
    static void SetConfig(gcConfig config);

    // The last layout given to SetConfig; "1 x 1" before any.
    static gcConfig GetConfig() { return s_config; }
    static int GetNumActive() { return s_nActive; }
    // index: 0 to kNumLayoutViewports - 1.
    static const eViewport& GetLayoutRect(int index) { return s_rects[index]; }
    static bool IsFullscreenMode() { return s_bFullscreenMode; }

private:
    static gcConfig s_config;
    static int s_nActive;
    static eViewport s_rects[kNumLayoutViewports]; // pixels of the back buffer
    static bool s_bFullscreenMode;
};
