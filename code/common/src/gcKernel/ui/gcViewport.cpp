#include "gcKernel/ui/gcViewport.h"

#include "eRuntime/render/device/eVideo.h"

gcViewport::gcConfig gcViewport::s_config = gcViewport::k1x1;
int gcViewport::s_nActive = 0;
eViewport gcViewport::s_rects[gcViewport::kNumLayoutViewports];
bool gcViewport::s_bFullscreenMode = true;

namespace {

// The active count of config and its four rectangles on a w × h screen; 0 and default
// rectangles for a value outside the table. Halves and thirds are cut toward zero.
int LayOut(gcViewport::gcConfig config, int w, int h, eViewport (&rects)[gcViewport::kNumLayoutViewports])
{
    switch (config) {
    case gcViewport::k1x1:
        rects[0] = rects[1] = rects[2] = rects[3] = eViewport(0, 0, w, h);
        return 1;
    case gcViewport::k2x1:
        rects[0] = rects[2] = eViewport(0, 0, w, h / 2);
        rects[1] = rects[3] = eViewport(0, h / 2, w, h / 2);
        return 2;
    case gcViewport::k1x2:
        rects[0] = rects[2] = eViewport(0, 0, w / 2, h);
        rects[1] = rects[3] = eViewport(w / 2, 0, w / 2, h);
        return 2;
    case gcViewport::k2x2:
        rects[0] = eViewport(0, 0, w / 2, h / 2);
        rects[1] = eViewport(w / 2, 0, w / 2, h / 2);
        rects[2] = eViewport(0, h / 2, w / 2, h / 2);
        rects[3] = eViewport(w / 2, h / 2, w / 2, h / 2);
        return 4;
    case gcViewport::k1x3x1: {
        const int third = w / 3;
        const int row = h / 3;
        const int middle = (h - row) / 2;
        rects[0] = eViewport(0, 0, w - third, h);
        rects[1] = eViewport(w - third, 0, third, row);
        rects[2] = eViewport(w - third, row, third, middle);
        rects[3] = eViewport(w - third, row + middle, third, h - middle - row);
        return 4;
    }
    }
    rects[0] = rects[1] = rects[2] = rects[3] = eViewport();
    return 0;
}

} // namespace

void gcViewport::SetConfig(gcConfig config)
{
    s_config = config;
    int width = 0;
    int height = 0;
    eVideo::GetMaxWidthHeight(&width, &height);
    s_nActive = LayOut(config, width, height, s_rects);
    s_bFullscreenMode = s_nActive <= 1;
}
