#include "gcKernel/kernel/gcFrameLoop.h"

#include "gcKernel/kernel/gcBackgroundLoader.h"
#include "gcKernel/kernel/gcFramePacer.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/kernel/gcStorefrontLink.h"

#include "eRuntime/input/eInput.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/sound/eLumoSoundMgr.h"
#include "eRuntime/system/eConfigBase.h"

#include "nwLink/nwLink.h"

#include "cFoundation/debug/cViewMgr.h"
#include "cFoundation/system/cApp.h"

#include <SDL2/SDL.h>

namespace {

// The context's frame, or an empty one: cleared; presented either way (Flip paces it to the
// frame rate).
void DrawFrame(const gcModalLoopContext& context)
{
    eVideo::PreFlip();
    if (context.draw != nullptr) {
        context.draw(context.subject);
    } else {
        eVideo::BeginFrame();
        eVideo::SetViewport(nullptr);
        eVideo::Clear(true, true, 0xFF000000u, 1.0f, nullptr);
        eVideo::EndFrame();
    }
    eVideo::Flip();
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

void gcWaitingLoopUpdate(cTimeValue dt)
{
    if (gcGame* const game = gcGame::Get()) {
        game->Update(dt);
    }
    nwLink::Update(dt);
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
        if (!step(context, dt)) {
            break;
        }
        gcStorefrontLink::ProcessData();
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
    gcWaitingLoopUpdate(dt);
    if (context.subject == nullptr) {
        return false;
    }
    return static_cast<const gcBackgroundLoader*>(context.subject)->IsRunning();
}

bool gcDialogLoopUpdate(gcModalLoopContext& /*context*/, cTimeValue dt)
{
    gcWaitingLoopUpdate(dt);
    return false; // no interface yet: no dialog has the focus
}
