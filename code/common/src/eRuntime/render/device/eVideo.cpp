/*
 * Runs the frame: it takes and gives back the device lock around drawing, paces and presents the
 * result, and keeps the state that drawing shares, such as viewport, scissor and fog. Subsystems
 * with device resources hang in a ring of registrars, which is walked to create, release or flip
 * them. BeginFrame and EndFrame must be paired, since the lock is held between them; Flip follows,
 * presents, and then advances the frame counter and engine time through FlipRegistered. The device
 * objects themselves live in eVideoPlatform, which calls back into the ring when it starts,
 * rebuilds or shuts down.
 */
#include "eRuntime/render/device/eVideo.h"

#include "eRuntime/render/device/eDynamicVertChunk.h"
#include "eRuntime/render/device/eIVideoRegisterInit.h"
#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVertexShader.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eMaterial.h"
#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/system/cClock.h"
#include "cFoundation/system/cCommandLine.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cThread.h"

#include "mAlgebra/mVec2.h"
#include "mAlgebra/mVec3.h"
#include "mAlgebra/mVec4.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuSwapChain.h"
#include "osGpu/osGpuTarget.h"

#include <cfenv>
#include <chrono>
#include <climits>
#include <cstring>
#include <iterator>
#include <thread>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

// Head of a circular list: the last member points back here, and null means that nothing is
// registered.
eIVideoRegisterInit* eVideo::s_pRegisterInit = nullptr;
int eVideo::s_nCurFrame = 1;
cTimeValue eVideo::s_engineTime;
int eVideo::s_nRenderedStaticTris = 0;
int eVideo::s_nRenderedDynamicTris = 0;
int eVideo::s_nDrawCalls = 0;
int eVideo::s_nDrawInfos = 0;
int eVideo::s_nDrawnLights = 0;
int eVideo::s_nRenderedLines = 0;
int eVideo::s_nRenderedVerts = 0;
int eVideo::s_nVertexShaderSwitch = 0;
eViewport eVideo::s_fullscreenViewport;
eVideo::eVideoMode eVideo::s_videoMode = eVideo::kNTSC;
// Flip reads the time and waits through these two pointers, so replacing both changes its pacing
// without touching the loop.
eVideo::TickSource eVideo::s_pGetTicks = &cGetTimeTicks;
eVideo::WaitStep eVideo::s_pWaitStep = &eVideo::PaceWait;
bool eVideo::s_bOverdrawView = false;
eVideo::FogPair eVideo::s_fogConst;
// The point from which the next frame is measured. After an early frame it moves by exactly one
// frame time, so it can differ from the moment of the real present.
uint64_t eVideo::s_nLastPresentTicks = 0;
bool eVideo::s_bPaceStarted = false;

namespace {

// With the option "fpx", invalid operations, division by zero, overflow and denormal
// operands trap; inexact results and underflow stay quiet. Device calls may reset the
// control word, so this is applied after every frame.
void TrapFloatingPointFaults()
{
    if (!cGetCommandLineValue("fpx", nullptr)) {
        return;
    }
    // Flags left by earlier arithmetic are cleared before the traps open, because on x87 a pending
    // flag would fault at a later, unrelated instruction.
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
#if defined(__SSE__)
    // The C library names no denormal exception; SSE arithmetic has its own mask bit.
    _mm_setcsr(_mm_getcsr() & ~static_cast<unsigned int>(_MM_MASK_DENORM));
#endif
}

bool IsDeviceLoss(osGpuResult result)
{
    return result == osGpuResult_DeviceRemoved || result == osGpuResult_DeviceReset;
}

} // namespace

// Visits the ring once from its head and stops with false as soon as a visit returns false; an
// empty ring counts as success. The next pointer is read after the visit, so a visitor must leave
// its registrar linked.
template <class Visit>
bool eVideo::WalkRegistered(Visit visit)
{
    eIVideoRegisterInit* registrar = s_pRegisterInit;
    if (registrar == nullptr) {
        return true;
    }
    // The test stands at the end because the head is both the start and the stop mark; tested
    // first, the loop would visit nothing.
    do {
        if (!visit(*registrar)) {
            return false;
        }
        registrar = registrar->m_pNext;
    } while (registrar != s_pRegisterInit);
    return true;
}

namespace {

// The library's own registrars, in the order the ring keeps them whatever order their statics
// are constructed in.
constexpr const char* kLibraryRegistrars[] = {"eDynamicVertCacheInit", "eHeightmapTemplateDataInit",
                                              "ePixelShaderInit",      "eRenderTargetInit",
                                              "eVertexBufferInit",     "eVertexShaderInit"};

// The place of registrar among the library's own; -1 for any other.
int LibraryRank(const eIVideoRegisterInit& registrar)
{
    const char* const name = registrar.GetName();
    for (int rank = 0; rank < int(std::size(kLibraryRegistrars)); ++rank) {
        // Names are compared by content, so "eVertexShaderInit" gives 5 wherever the string is
        // stored.
        if (std::strcmp(name, kLibraryRegistrars[rank]) == 0) {
            return rank;
        }
    }
    return -1;
}

} // namespace

// Keeps the library's registrars in rank order by inserting before the first member of higher
// rank. With ranks 2 and 5 in the ring, rank 4 goes in before 5. Registrars outside the library
// have rank -1, which is never higher, so the search passes over them.
void eVideo::RegisterInit(eIVideoRegisterInit* registrar)
{
    using Ring = eIVideoRegisterInit::Ring;
    const int rank = LibraryRank(*registrar);
    eIVideoRegisterInit* const head = s_pRegisterInit;
    if (rank >= 0 && head != nullptr && !Ring::IsLinked(*registrar)) {
        eIVideoRegisterInit* member = head;
        do {
            if (LibraryRank(*member) > rank) {
                Ring::InsertBefore(member, registrar);
                // In a ring, the place before the head is also the place after the tail. Without
                // moving the head, a registrar of lowest rank would be visited last instead of
                // first.
                if (member == head) {
                    s_pRegisterInit = registrar;
                }
                return;
            }
            member = member->m_pNext;
        } while (member != head);
    }
    // Reached by registrars outside the library, by the first one of all, and by a library one
    // that finds no higher rank in the ring.
    Ring::Append(s_pRegisterInit, registrar);
}

void eVideo::UnregisterInit(eIVideoRegisterInit* registrar)
{
    eIVideoRegisterInit::Ring::Remove(s_pRegisterInit, registrar);
}

// Creation runs in ring order and ends at the first registrar that fails, so those after it are
// not initialised.
bool eVideo::InitializeRegistered()
{
    return WalkRegistered([](eIVideoRegisterInit& registrar) { return registrar.Initialize(); });
}

void eVideo::UninitializeRegistered()
{
    // The visitor returns true each time so that the walk reaches the whole ring.
    WalkRegistered([](eIVideoRegisterInit& registrar) {
        registrar.Uninitialize();
        return true;
    });
}

void eVideo::FlipRegistered(cTimeValue elapsed)
{
    // With nothing registered, the statistics, the engine time and the frame counter all stand
    // still.
    if (s_pRegisterInit == nullptr) {
        return;
    }
    WalkRegistered([](eIVideoRegisterInit& registrar) {
        registrar.Flip();
        return true;
    });
    // Cleared after the walk, so the flip callbacks can still read the totals of the frame that
    // has ended.
    s_nRenderedStaticTris = 0;
    s_nRenderedDynamicTris = 0;
    s_nDrawCalls = 0;
    s_nDrawInfos = 0;
    s_nDrawnLights = 0;
    s_nRenderedLines = 0;
    s_nRenderedVerts = 0;
    s_nVertexShaderSwitch = 0;
    // Time advances by what the caller passes. Flip and eVideoPlatform::Present pass the nominal
    // frame time, so a slow frame does not make a longer step.
    s_engineTime += elapsed;
    // The counter is never 0 or negative: after the largest int it starts again at 1.
    s_nCurFrame = s_nCurFrame == INT_MAX ? 1 : s_nCurFrame + 1;
}

// Leaves the device locked for the whole frame. The lock is held even when there is no context and
// the rest is skipped, because EndFrame unlocks in either case.
void eVideo::BeginFrame()
{
    eVideoPlatform::LockDevice(true);
    if (eVideoPlatform::GetDeviceContext() == nullptr) {
        return;
    }
    eVideoPlatform::SetFillMode(eVideoPlatform::IsWireframeEnabled() ? osGpuFill::Wireframe : osGpuFill::Solid);
    eVideoPlatform::SetDefaultRenderTarget();
    // The first draw of the frame applies its material in full.
    eMaterial::BeginRender();
}

// Clears whatever targets are bound at the moment of the call, not the back buffer as such;
// BeginStencil depends on this. The viewport is ignored, and stencil bits are not part of the
// depth clear.
void eVideo::Clear(bool clearColor, bool clearDepth, unsigned int color, float depth, const eViewport* /*viewport*/)
{
    osGpuContext* const context = eVideoPlatform::GetDeviceContext();
    if (context == nullptr) {
        return;
    }
    osGpuTarget* target = nullptr;
    osGpuTarget* depthTarget = nullptr;
    context->OMGetRenderTargets(1, &target, &depthTarget);
    if (clearColor && target != nullptr) {
        eVideoPlatform::ClearTarget(target, color);
    }
    if (clearDepth && depthTarget != nullptr) {
        context->ClearDepthStencilView(depthTarget, osGpuClear_Depth, depth, 0);
    }
}

void eVideo::EndFrame()
{
    if (eVideoPlatform::GetDeviceContext() != nullptr) {
        eVideoPlatform::ClearTextures();
    }
    eVideoPlatform::LockDevice(false);
    TrapFloatingPointFaults();
}

// Waits until the frame time is up, presents, rebuilds after a device loss, and then flips the
// registered subsystems. It takes the lock itself and belongs after EndFrame.
void eVideo::Flip()
{
    // The first call has no earlier present to measure from, so it starts the clock at once and
    // waits one whole frame.
    if (!s_bPaceStarted) {
        s_nLastPresentTicks = s_pGetTicks();
        s_bPaceStarted = true;
    }
    const double maxFrameTime = eConfigBase::GetMaxFrameTime();
    const uint64_t frame = cSecondsToTicks(maxFrameTime);
    const uint64_t elapsed = s_pGetTicks() - s_nLastPresentTicks;
    if (elapsed < frame) {
        // The clock is read again after each wait, since a wait may end early. With a frame of 33
        // ms and 20 ms gone, the first wait is asked for 13 ms.
        for (uint64_t waited = elapsed; waited < frame; waited = s_pGetTicks() - s_nLastPresentTicks) {
            s_pWaitStep(frame - waited);
        }
    } else {
        // A late frame still makes one wait step of zero length, which PaceWait turns into a yield
        // to other threads.
        s_pWaitStep(0);
    }

    osGpuSwapChain* const swapChain = eVideoPlatform::GetSwapChain();
    if (swapChain != nullptr) {
        const uint32_t sync = eVideoPlatform::s_bFullscreen && eVideoPlatform::s_bVSyncEnabled ? 1 : 0;
        eVideoPlatform::LockDevice(true);
        osGpuResult result = swapChain->Present(sync, 0);
        // A lost device says so at once; any other failure is asked again without showing.
        if (result != osGpuResult_Ok && !IsDeviceLoss(result)) {
            result = swapChain->Present(sync, osGpuPresent_Test);
        }
        // Given back before Reinitialize, which takes the lock itself and also runs steps that
        // must take it on their own.
        eVideoPlatform::LockDevice(false);
        if (IsDeviceLoss(result)) {
            // The size is unchanged after a loss, so the force argument has to be true; without it
            // Reinitialize would return at once.
            eVideoPlatform::Reinitialize(eVideoPlatform::s_hWnd, eVideoPlatform::s_nBufferWidth,
                eVideoPlatform::s_nBufferHeight, eVideoPlatform::s_bFullscreen, true, false);
        }
    }
    FlipRegistered(cTimeValue::FromSeconds(static_cast<float>(maxFrameTime)));

    // An early frame keeps the cadence of exactly one frame time; a late one starts it
    // again from now instead of catching up.
    if (elapsed >= frame) {
        s_nLastPresentTicks = s_pGetTicks();
    } else {
        s_nLastPresentTicks += frame;
    }
}

// The part of the remaining time that may be slept away. A margin is held back because a sleep can
// overrun; at or below the margin the answer is 0.
uint64_t eVideo::PaceSleepTicks(uint64_t ticksLeft)
{
    const uint64_t yield = cSecondsToTicks(kPaceYieldSeconds);
    return ticksLeft > yield ? ticksLeft - yield : 0;
}

// Sleeps through the bulk of the wait and yields through the rest. If the margin were 2 ms, 13 ms
// left would mean a sleep of 11 ms and then yields until Flip's loop sees the deadline.
void eVideo::PaceWait(uint64_t ticksLeft)
{
    if (const uint64_t sleep = PaceSleepTicks(ticksLeft)) {
        std::this_thread::sleep_for(std::chrono::duration<double>(cTicksToSeconds(sleep)));
    } else {
        cThread::Yield();
    }
}

void eVideo::Flush()
{
    // Presenting here would show frames with nothing drawn: a loading screen would blink
    // black as each load ends.
    osGpuContext* const context = eVideoPlatform::GetDeviceContext();
    if (context == nullptr) {
        return;
    }
    eVideoPlatform::LockDevice(true);
    // Hands the queued commands to the device without showing a frame, under the lock because it
    // uses the context.
    context->Flush();
    eVideoPlatform::LockDevice(false);
}

// Null stands for the whole buffer. The rectangle is recorded even without a context, and an
// unchanged one is not sent again; ResizeBuffer empties the record so that the first call after it
// gets through.
void eVideo::SetViewport(const eViewport* viewport)
{
    const eViewport rectangle = viewport != nullptr
        ? *viewport
        : eViewport {0, 0, eVideoPlatform::s_nBufferWidth, eVideoPlatform::s_nBufferHeight};
    if (rectangle == eVideoPlatform::s_viewport) {
        return;
    }
    eVideoPlatform::s_viewport = rectangle;
    osGpuContext* const context = eVideoPlatform::GetDeviceContext();
    if (context == nullptr) {
        return;
    }
    const osGpuViewport device {static_cast<float>(rectangle.x), static_cast<float>(rectangle.y),
        static_cast<float>(rectangle.width), static_cast<float>(rectangle.height), 0.0f, 1.0f};
    context->RSSetViewports(1, &device);
}

void eVideo::GetViewport(eViewport* outViewport)
{
    *outViewport = eVideoPlatform::s_viewport;
}

void eVideo::SetScissor(const eViewport* scissor)
{
    const eViewport whole {0, 0, eVideoPlatform::s_nBufferWidth, eVideoPlatform::s_nBufferHeight};
    const eViewport rectangle = scissor != nullptr ? *scissor : whole;
    eVideoPlatform::s_scissor = rectangle;
    osGpuContext* const context = eVideoPlatform::GetDeviceContext();
    if (context == nullptr) {
        return;
    }
    // The device wants edges, not a size: x 10, y 20, width 100, height 50 becomes 10, 20, 110,
    // 70.
    const osGpuRect device {rectangle.x, rectangle.y, rectangle.x + rectangle.width, rectangle.y + rectangle.height};
    context->RSSetScissorRects(1, &device);
    // The scissor test is on only while the rectangle differs from the whole buffer, so passing
    // null turns it off.
    eVideoPlatform::SetScissor(!(rectangle == whole));
}

void eVideo::GetScissor(eViewport* outScissor)
{
    *outScissor = eVideoPlatform::s_scissor;
}

void eVideo::SetVideoMode(eVideoMode mode)
{
    if (mode == s_videoMode) {
        return;
    }
    s_videoMode = mode;
    cLogInfo_("Video Mode set to [%s]", cGetEnum(mode)->GetEntryName(mode));
}

void eVideo::SetAlphaBlendEnable(bool enable)
{
    // While the overdraw view is on, the request is dropped and not remembered; callers have to
    // ask again once it is off.
    if (!s_bOverdrawView) {
        eVideoPlatform::SetAlphaBlendEnable(enable);
    }
}

void eVideo::SetAlphaWriteEnable(bool enable)
{
    if (!s_bOverdrawView) {
        eVideoPlatform::SetAlphaWriteEnable(enable, false);
    }
}

void eVideo::SetFlippedBFCMode(bool flipped)
{
    eVideoPlatform::SetFlippedBFCMode(flipped);
}

void eVideo::SetFogInfo(const eCamera* camera)
{
    if (camera == nullptr) {
        SetFogInfo(false, 0.0f, 0.0f);
        return;
    }
    eColor colour;
    float fogNear = 0.0f;
    float fogFar = 0.0f;
    // The colour has to be received but goes no further: the fog pair is built from the two
    // distances alone.
    camera->GetFogInfo(&colour, &fogNear, &fogFar);
    SetFogInfo((camera->GetFlags() & eCamera::kCameraFlag_Fog) != 0, fogNear, fogFar);
}

void eVideo::SetFogInfo(bool fogEnabled, float fogNear, float fogFar)
{
    // Stored first, because WriteFog is given no arguments.
    s_fogConst = MakeFogPair(fogEnabled, fogNear, fogFar);
    eMaterialPrograms::WriteFog();
}

// Gives a scale and an offset, so that scale * d + offset is (far - d) / (far - near): 1 at the
// near distance and 0 at the far one. For near 10 and far 60, k is 0.02 and the pair is -0.02 and
// 1.2, which yields 1 at 10 and 0 at 60. Disabled fog gives a default pair.
eVideo::FogPair eVideo::MakeFogPair(bool fogEnabled, float fogNear, float fogFar)
{
    if (!fogEnabled) {
        return FogPair {};
    }
    // Equal distances would divide by zero, which traps when the "fpx" option is on; k becomes 0
    // instead.
    const float k = fogFar == fogNear ? 0.0f : 1.0f / (fogFar - fogNear);
    return FogPair {-k, k * fogFar};
}

void eVideo::BeginStencil(int pass)
{
    // Binds the stencil texture as the target, so the Clear between the two switches lands there
    // and not on the scene. The second switch puts the former targets back.
    eVideoPlatform::EnableStencil(true, pass == 0);
    Clear(true, false, 0xFF000000, 1.0f, nullptr); // the stencil texture
    eVideoPlatform::EnableStencil(false, false);
}

cMemPool* eVideo::GetVideoPool(cMemPool* pool)
{
    void* videoPool = nullptr;
    // Falls back to the pool it was given when that pool names no video pool, so a null argument
    // returns null.
    if (pool != nullptr && pool->GetValue(GetVideoPoolId(), &videoPool) && videoPool != nullptr) {
        return static_cast<cMemPool*>(videoPool);
    }
    return pool;
}

// Finds the smallest size with the shape of the given width and height that still covers the
// aspect rectangle. For 1280 x 720, a 2560 x 1080 input gives 1706 x 720 and a 1024 x 768 input
// gives 1280 x 960. Multiplying before dividing keeps the precision; the quotient is cut to an
// integer. The input sides and aspectHeight must not be 0.
void eVideo::GetAspectWidthHeight(int aspectWidth, int aspectHeight, int* ioWidth, int* ioHeight)
{
    const int width = *ioWidth;
    const int height = *ioHeight;
    if (static_cast<float>(aspectWidth) / static_cast<float>(aspectHeight)
        <= static_cast<float>(width) / static_cast<float>(height)) {
        *ioWidth = width * aspectHeight / height;
        *ioHeight = aspectHeight;
    } else {
        *ioWidth = aspectWidth;
        *ioHeight = height * aspectWidth / width;
    }
}

void eVideo::GetVirtualWidthHeight(int* outWidth, int* outHeight)
{
    // The buffer size is the answer unless a configuration asks for a fixed resolution, and it is
    // also the shape used when the aspect is preserved.
    GetMaxWidthHeight(outWidth, outHeight);
    const eConfigBase* const config = eConfigBase::Get();
    if (config == nullptr || !config->IsFixedResolutionEnabled()) {
        return;
    }
    int virtualWidth = 0;
    int virtualHeight = 0;
    config->GetOrthoResolution(&virtualWidth, &virtualHeight);
    if (config->IsPreserveAspect()) {
        int width = *outWidth;
        int height = *outHeight;
        GetAspectWidthHeight(virtualWidth, virtualHeight, &width, &height);
        virtualWidth = width;
        virtualHeight = height;
    }
    *outWidth = virtualWidth;
    *outHeight = virtualHeight;
}

void eVideo::GetMaxWidthHeight(int* outWidth, int* outHeight)
{
    *outWidth = eVideoPlatform::s_nBufferWidth;
    *outHeight = eVideoPlatform::s_nBufferHeight;
}

void eVideo::ApplyVertexShader(const eCamera* /*camera*/, const eVertexShader* shader)
{
    // Null leaves the shader bound before in place.
    if (shader != nullptr) {
        shader->Apply();
    }
}

// Draws in the plane y = 0, with the second screen coordinate passed as z. Corners go row by row,
// left before right; the y0 row takes uv.w and the y1 row uv.y.
void eVideo::DrawQuad(float x0, float y0, float x1, float y1, const mVec4& uv, unsigned colour)
{
    eDynamicVertChunk chunk;
    if (!chunk.BeginQuads(1, 0.0f, mVec3::Zero())) {
        return;
    }
    chunk.SetQuad0(mVec3(x0, 0.0f, y0), colour, mVec2(uv.x, uv.w));
    chunk.SetQuad1(mVec3(x1, 0.0f, y0), colour, mVec2(uv.z, uv.w));
    chunk.SetQuad2(mVec3(x0, 0.0f, y1), colour, mVec2(uv.x, uv.y));
    chunk.SetQuad3(mVec3(x1, 0.0f, y1), colour, mVec2(uv.z, uv.y));
    chunk.End(nullptr);
    chunk.Draw();
}

// The argument serves to pick this overload by its type and its value is not read. The table is
// built on the first call and lives until exit.
const cEnum* cGetEnum(eVideo::eVideoMode)
{
    static const cEnumTable s_table("VideoModes", {
        {"NTSC", eVideo::kNTSC},
        {"PAL", eVideo::kPAL},
        {"Progressive", eVideo::kProgressive},
    });
    return &s_table;
}
