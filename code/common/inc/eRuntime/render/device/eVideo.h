#pragma once

// eVideo: the frame services of the renderer that do not draw: the ring of device-resource
// registrars and its walks, the frame counter, the engine time, the per-frame statistics,
// the full-screen viewport, the video mode, the memory pool id of device-side data and
// the screen sizes the interface works in. All static; main thread only (the walks run
// under the device lock, taken by their callers).

#include "eRuntime/world/eViewport.h"

#include "cFoundation/object/cGUID.h"
#include "cFoundation/system/cTimeValue.h"

class cEnum;
class eIVideoRegisterInit;

class eVideo {
public:
    enum eVideoMode : int {
        kNTSC = 0,
        kPAL = 1,
        kProgressive = 2,
    };

    // Head of the ring of registrars; null while none is registered.
    static eIVideoRegisterInit* s_pRegisterInit;
    // Presented frames; 1 at load, never 0 or negative.
    static int s_nCurFrame;
    // The elapsed times handed to FlipRegistered, summed.
    static cTimeValue s_engineTime;
    // Counted by the device services during one frame, zeroed by FlipRegistered.
    static int s_nRenderedStaticTris;
    static int s_nRenderedDynamicTris;
    static int s_nDrawCalls;
    static int s_nDrawInfos;
    static int s_nDrawnLights;
    static int s_nRenderedLines;
    static int s_nRenderedVerts;
    static int s_nVertexShaderSwitch;
    static eViewport s_fullscreenViewport;
    static eVideoMode s_videoMode;

    // Initialize on each registrar in ring order; false at the first that fails, leaving
    // the rest uninitialised. True for an empty ring.
    static bool InitializeRegistered();
    static void UninitializeRegistered();
    // With at least one registrar: Flip on each, the statistics zeroed, elapsed added to
    // the engine time and the frame counter advanced (back to 1 after the largest int).
    // With none, nothing changes.
    static void FlipRegistered(cTimeValue elapsed);

    static int GetCurFrame() { return s_nCurFrame; }
    static cTimeValue GetEngineTime() { return s_engineTime; }
    static eVideoMode GetVideoMode() { return s_videoMode; }
    static const eViewport* GetFullscreenViewport() { return &s_fullscreenViewport; }
    static void SetFullscreenViewport(const eViewport& viewport) { s_fullscreenViewport = viewport; }

    // The id under which the pool of device-side data is registered.
    static constexpr cGUID GetVideoPoolId() { return cGUID(0x812D2B72, 0xB1E8A1F9); }
    // (width, height) widened to the screen's aspect around an aspectWidth × aspectHeight box.
    static void GetAspectWidthHeight(int aspectWidth, int aspectHeight, int* ioWidth, int* ioHeight);
    // The render size, or the configured virtual screen size when one is asked for.
    static void GetVirtualWidthHeight(int* outWidth, int* outHeight);
    // The render (back-buffer) size in pixels.
    static void GetMaxWidthHeight(int* outWidth, int* outHeight);

private:
    friend class eIVideoRegisterInit;

    // Adds registrar at the tail of the ring; the first one becomes the head.
    static void RegisterInit(eIVideoRegisterInit* registrar);
    // Takes registrar out of the ring, when it is in it.
    static void UnregisterInit(eIVideoRegisterInit* registrar);
    // Calls visit on each registrar from the head in ring order while it returns true;
    // false when one returned false.
    template <class Visit>
    static bool WalkRegistered(Visit visit);
};

// The table "VideoModes".
const cEnum* cGetEnum(eVideo::eVideoMode);
