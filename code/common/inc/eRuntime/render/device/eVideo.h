#pragma once

// eVideo: the frame interface of the renderer: opening, clearing and closing a frame on
// the device, presenting it at a fixed pace, the viewport, scissor and global render
// switches, the fog constants, the stencil pass; and the ring of device-resource
// registrars with its walks, the frame counter, the engine time, the per-frame
// statistics, the full-screen viewport, the video mode, the memory pool id of device-side
// data and the screen sizes the interface works in. All static; main thread only (the
// walks run under the device lock, taken by their callers).

#include "eRuntime/view/eViewport.h"

#include "cFoundation/system/cGUID.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class cEnum;
class cMemPool;
class eCamera;
class eIVideoRegisterInit;
class eVertexShader;
class mVec4;

class eVideo {
public:
    enum eVideoMode : int {
        kNTSC = 0,
        kPAL = 1,
        kProgressive = 2,
    };

    // The linear fog of the fogging programs: factor = offset + scale × clip-space z, from
    // 1 (unfogged) to 0 (fully fogged, black). The programs' constant blocks copy it into
    // their "fogConst" member, and their "fogColor" stays black.
    struct FogPair {
        float scale = 0.0f;
        float offset = 1.0f;

        bool operator==(const FogPair&) const = default;
    };

    // The clock Flip paces by (cGetTimeTicks) and what it does while it waits, told the ticks
    // left until the frame's slot (0 for a late frame): PaceWait; tests put their own in.
    using TickSource = uint64_t (*)();
    using WaitStep = void (*)(uint64_t ticksLeft);
    static TickSource s_pGetTicks;
    static WaitStep s_pWaitStep;
    // The last part of a paced wait, which PaceWait yields through instead of sleeping, so
    // that a sleep that wakes late still presents on time.
    static constexpr double kPaceYieldSeconds = 0.001;
    // The default wait step: sleeps through all of ticksLeft but the last kPaceYieldSeconds
    // (PaceSleepTicks), else yields once; a paced frame so holds no core while it waits.
    static void PaceWait(uint64_t ticksLeft);
    static uint64_t PaceSleepTicks(uint64_t ticksLeft);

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
    // Set by the render-options window's "Overdraw" view: the alpha switches leave the
    // blend description alone.
    static bool s_bOverdrawView;
    static FogPair s_fogConst;
    // Start of the current frame slot, in ticks of s_pGetTicks; set by the first Flip.
    static uint64_t s_nLastPresentTicks;
    static bool s_bPaceStarted;

    // A frame: BeginFrame takes the device lock and binds the back buffer with the main
    // depth; EndFrame unbinds every texture and gives the lock back.
    static void BeginFrame();
    // Clears the bound target's colour and depth as asked; the viewport does not restrict
    // the clear. color: 0xAARRGGBB.
    static void Clear(bool clearColor, bool clearDepth, unsigned int color, float depth, const eViewport* viewport);
    static void EndFrame();
    // Presents the frame no earlier than one maximum frame time after the last slot began
    // (a late frame at once, starting the next slot then), rebuilds a lost device, and
    // gives the registrars their frame. Only after EndFrame.
    static void Flip();
    static void PreFlip() {}
    // Hands the device the work given so far and presents nothing: the last frame drawn
    // stays shown.
    static void Flush();
    static void SetCamera(const eCamera& /*camera*/) {}

    // Null: the whole back buffer. SetViewport skips the device when nothing changes;
    // SetScissor always makes the rasterizer state again.
    static void SetViewport(const eViewport* viewport);
    static void GetViewport(eViewport* outViewport);
    static void SetScissor(const eViewport* scissor);
    static void GetScissor(eViewport* outScissor);
    static void SetVideoMode(eVideoMode mode);
    static void SetDefaultVideoMode() { SetVideoMode(kNTSC); }
    static void SetAlphaBlendEnable(bool enable);
    static void SetAlphaWriteEnable(bool enable);
    static void SetFlippedBFCMode(bool flipped);

    // The fog pair of the camera's fog distances while its fog flag is set; no fog for
    // null or a camera without the flag. Written on every call, into s_fogConst and the
    // fogging families' constant blocks.
    static void SetFogInfo(const eCamera* camera);
    static void SetFogInfo(bool fogEnabled, float fogNear, float fogFar);
    // factor(d) = (far − d) / (far − near); equal distances fog everything.
    static FogPair MakeFogPair(bool fogEnabled, float fogNear, float fogFar);

    // The draw queue's shadow layers: a cleared stencil texture, with the target that was
    // bound bound again. pass 0 opens a run of shadow layers.
    static void BeginStencil(int pass);
    static void EndStencil() {}

    // Initialize on each registrar in ring order; false at the first that fails, leaving
    // the rest uninitialised. True for an empty ring.
    static bool InitializeRegistered();
    static void UninitializeRegistered();
    // With at least one registrar: Flip on each, the statistics zeroed, elapsed added to
    // the engine time and the frame counter advanced (back to 1 after the largest int).
    // With none, nothing changes.
    static void FlipRegistered(cTimeValue elapsed);

    static int GetCurFrame() { return s_nCurFrame; }
    // The frame number modulo 65,536, as frame-stamped handles of vertices keep it.
    static uint16_t GetFrameStamp() { return static_cast<uint16_t>(s_nCurFrame & 0xFFFF); }
    static cTimeValue GetEngineTime() { return s_engineTime; }
    static eVideoMode GetVideoMode() { return s_videoMode; }
    // A desktop window has no television modes: only the current mode can be shown.
    static bool CanDisplayVideoMode(eVideoMode mode) { return mode == s_videoMode; }
    static const eViewport* GetFullscreenViewport() { return &s_fullscreenViewport; }
    static void SetFullscreenViewport(const eViewport& viewport) { s_fullscreenViewport = viewport; }

    // The id under which the pool of device-side data is registered.
    static constexpr cGUID GetVideoPoolId() { return cGUID(0x812D2B72, 0xB1E8A1F9); }
    // The pool of device-side data that pool names under GetVideoPoolId; pool itself when
    // it names none (null for null).
    static cMemPool* GetVideoPool(cMemPool* pool);
    // (width, height) widened to the screen's aspect around an aspectWidth × aspectHeight box.
    static void GetAspectWidthHeight(int aspectWidth, int aspectHeight, int* ioWidth, int* ioHeight);
    // The render size, or the configured virtual screen size when one is asked for.
    static void GetVirtualWidthHeight(int* outWidth, int* outHeight);
    // The render (back-buffer) size in pixels.
    static void GetMaxWidthHeight(int* outWidth, int* outHeight);
    // Sets shader's program and input layout unless it is the current vertex program;
    // the camera is not used.
    static void ApplyVertexShader(const eCamera* camera, const eVertexShader* shader);

    // One quad of the x–z plane from (x0, y0) to (x1, y1) with the current states, culling
    // included; uv = (s0, t0, s1, t1), t1 at the y0 edge.
    static void DrawQuad(float x0, float y0, float x1, float y1, const mVec4& uv, unsigned colour);

private:
    friend class eIVideoRegisterInit;

    // Adds registrar at the tail of the ring (the first one becomes the head); the library's
    // own six go before the first of them that comes after them in their fixed order.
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
