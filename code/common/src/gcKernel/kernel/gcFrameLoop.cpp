#include "gcKernel/kernel/gcFrameLoop.h"

#include "gcKernel/debug/gcProfiler.h"
#include "gcKernel/kernel/gcBackgroundLoader.h"
#include "gcKernel/kernel/gcFramePacer.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/kernel/gcStorefrontLink.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/ui/gcViewport.h"

#include "eRuntime/input/eInput.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/sound/eLumoSoundMgr.h"
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/debug/cViewMgr.h"
#include "cFoundation/system/cApp.h"

#include <SDL2/SDL.h>

namespace {

// The context's frame, or a cleared one with the context's dialog or else the interfaces'
// overlay; presented either way (Flip paces it to the frame rate), each in its profiler
// phase.
void DrawFrame(const gcModalLoopContext& context)
{
    g_Profiler.BeginScope(gcProfiler::Draw);
    eVideo::PreFlip();
    if (context.draw != nullptr) {
        context.draw(context.subject);
    } else {
        eVideo::BeginFrame();
        eVideo::SetViewport(nullptr);
        eVideo::Clear(true, true, 0xFF000000u, 1.0f, nullptr);
        if (context.dialog != nullptr) {
            context.dialog->Draw(0);
        } else {
            gcMap::DrawOverlay();
        }
        eVideo::EndFrame();
    }
    g_Profiler.EndScope(gcProfiler::Draw);
    g_Profiler.BeginScope(gcProfiler::GpuWait);
    eVideo::Flip();
    g_Profiler.EndScope(gcProfiler::GpuWait);
}

// Only a quit request survives the frame; every other queued window event is dropped.
void FlushWindowEvents()
{
    const bool quit = SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
    SDL_FlushEvents(0, 0xFFFF);
    if (quit) {
        SDL_Event event {};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    }
}

} // namespace

void gcWaitingLoopUpdate(const gcModalLoopContext& context, cTimeValue dt)
{
    if (gcGame* const game = gcGame::Get()) {
        game->Update(dt);
    }
    gcNetGame::FlushGameSocket();
    gcNetGame::UpdateNetwork(dt);
    if (context.dialog == nullptr) {
        gcViewport::UpdateAll(dt);
    }
    g_LumoSoundMgr.Update(dt.GetSeconds());
    cViewUpdate(false);
}

void gcRunFrameLoop(gcModalLoopContext& context, gcFrameLoopStep step, int /*flag*/)
{
    const cTimeValue dt = eConfigBase::GetUpdateTime();
    eInput::RecheckPresent();
    gcFramePacer pacer(dt.GetSeconds());
    bool going = cUpdateOS();
    while (going) {
        SDL_PumpEvents();
        g_Profiler.NewFrame();
        g_Profiler.BeginScope(gcProfiler::FrameUpdate);
        if (!step(context, dt)) {
            g_Profiler.EndScope(gcProfiler::FrameUpdate);
            break;
        }
        gcStorefrontLink::ProcessData();
        g_Profiler.EndScope(gcProfiler::FrameUpdate);
        if (eVideoPlatform::IsInitialized()) {
            DrawFrame(context);
        } else {
            pacer.Wait();
        }
        FlushWindowEvents();
        going = cUpdateOS();
    }
    if (eVideoPlatform::IsInitialized()) {
        eVideo::Flush();
    }
}

bool gcLoadingLoopUpdate(gcModalLoopContext& context, cTimeValue dt)
{
    // No interface dialog pauses the game yet, so the loading loop waits for the loader alone.
    return gcRegionLoadLoopUpdate(context, dt);
}

bool gcRegionLoadLoopUpdate(gcModalLoopContext& context, cTimeValue dt)
{
    gcWaitingLoopUpdate(context, dt);
    const gcBackgroundLoader* const loader = static_cast<const gcBackgroundLoader*>(context.subject);
    return loader != nullptr && loader->IsRunning();
}

bool gcDialogLoopUpdate(gcModalLoopContext& context, cTimeValue dt)
{
    gcWaitingLoopUpdate(context, dt);
    return false; // no interface yet: no dialog has the focus
}
