/*
 * Fixed answers to the video settings: windowed, 29.97 frames a second, no virtual resolution.
 */
#include "eRuntime/render/device/eVideoConfig.h"

bool eVideoConfigIsFullscreen()
{
    return false;
}

double eVideoConfigGetMaxFrameTime()
{
    return 1.0 / 29.97;
}

bool eVideoConfigGetVirtualResolution(int* /*outWidth*/, int* /*outHeight*/, bool* /*outKeepAspect*/)
{
    return false;
}
