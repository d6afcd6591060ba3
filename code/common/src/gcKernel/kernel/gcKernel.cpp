#include "gcKernel/kernel/gcKernel.h"

#include "gcKernel/kernel/eAchievementSystem.h"
#include "gcKernel/kernel/gcCrashMarker.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/kernel/gcServiceSequence.h"
#include "gcKernel/kernel/gcStorefrontLink.h"
#include "gcKernel/settings/gcConfiguration.h"

#include "eRuntime/input/eInput.h"
#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/render/device/eMovie.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/system/eMemCard.h"

#include "nwLink/link/nwLink.h"

#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/platform/cLanguage.h"
#include "cFoundation/system/cApp.h"
#include "cFoundation/system/cCommandLine.h"
#include "cFoundation/system/cLog.h"

#include <SDL2/SDL.h>

namespace {

// What the video platform is opened with; set by Run before start-up.
struct cLaunch {
    void* instance = nullptr;
    void* icon = nullptr;
    const char* commandLine = "";
};
cLaunch s_launch;

bool SignIn()
{
    gcStorefrontLink::SignIn();
    return true; // a failed sign-in stops start-up at the statistics request
}

bool InstallCrashMarker()
{
    gcCrashMarker::Install(); // a process without the marker still runs
    return true;
}

// SDL's events, controllers and haptics; the video platform brings up the rest. Its result
// is not checked: the services that need SDL report their own failures.
bool StartSdl()
{
    SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
    SDL_SetHint("SDL_VIDEO_MINIMIZE_ON_FOCUS_LOSS", "0");
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
}

// The video platform's shut-down has closed the window and SDL already when it started;
// whatever is left goes here.
void StopSdl()
{
    if (SDL_Window* const window = static_cast<SDL_Window*>(cGetAppWindow())) {
        SDL_DestroyWindow(window);
        cSetAppWindow(nullptr);
    }
    SDL_Quit();
}

bool StartFileSystem()
{
    return cFileSystem::Initialize(s_launch.commandLine);
}

bool StartVideo()
{
    return eVideoPlatform::Initialize(s_launch.instance, s_launch.icon, nullptr);
}

// Every service, in start-up order; shut-down runs the stops backwards.
constexpr gcServiceStep kServices[] = {
    {"storefront", &SignIn, &gcStorefrontLink::Shutdown},
    {"crash marker", &InstallCrashMarker, nullptr},
    {"SDL", &StartSdl, &StopSdl},
    {"file system", &StartFileSystem, &cFileSystem::Uninitialize},
    {"configuration", &gcConfiguration::Initialize, &gcConfiguration::Uninitialize},
    {"language", &cLanguage::Initialize, &cLanguage::Uninitialize},
    {"video", &StartVideo, &eVideoPlatform::Uninitialize},
    {"input", &eInput::Initialize, &eInput::Uninitialize},
    {"save storage", &eMemCard::Initialize, nullptr},
    {"movies", &eMovie::Initialize, &eMovie::Uninitialize},
    {"network", &nwLink::Initialize, &nwLink::Uninitialize},
    {"physics", &ePhysics::Initialize, &ePhysics::Uninitialize},
    {"statistics", &eAchievementSystem::RequestUserStatsAndAchievements, nullptr},
};

// Start and Select both held on some controller slots: each button's value summed over the
// four slots is not zero.
bool StartAndSelectHeld()
{
    const auto held = [](eInputJoystick::eButton button) {
        float sum = 0.0f;
        for (int slot = 0; slot < eInputJoystick::kNumSlots; ++slot) {
            if (const eInput::eButtonState* const state = eInputJoystick::GetButtonState(slot, button)) {
                sum += state->value;
            }
        }
        return sum != 0.0f;
    };
    return held(eInputJoystick::kStart) && held(eInputJoystick::kSelect);
}

// Asks for the attract movie; a movie that does not play ends the demo.
void PlayAttractMovie()
{
    gcGame* const game = gcGame::Get();
    if (game == nullptr || game->PlayMovie("Attract", true, nullptr, cHandle(), 0.0f) != gcGame::kMoviePlaying) {
        cQuitApp();
    }
}

} // namespace

bool gcKernel::Run(void* instance, const char* commandLine, void* icon)
{
    s_launch = {instance, icon, commandLine != nullptr ? commandLine : ""};
    return gcRunServices(kServices, &gcGame::Run);
}

void gcKernel::Update(cTimeValue elapsed, bool /*flag*/)
{
    static const bool s_bDemo = cGetCommandLineValue("demo", nullptr);
    static cTimeValue s_elapsedTotal;
    static bool s_bAttractStarted = false;
    if (!s_bDemo) {
        return;
    }
    s_elapsedTotal += elapsed;
    if (!s_bAttractStarted && cGetCommandLineValue("attract", nullptr)) {
        s_bAttractStarted = true;
        cLogInfo_("gcDemoUpdate: Attract mode, playing movie");
        PlayAttractMovie();
        return;
    }
    if (s_elapsedTotal.GetSeconds() > kDemoRunSeconds || StartAndSelectHeld()) {
        cQuitApp();
        return;
    }
    const float idle = eInputJoystick::GetIdleTime(-1).GetSeconds();
    if (idle > kDemoIdleSeconds) {
        cLogInfo_("gcDemoUpdate: Idle time elapsed [%.2f], playing attract movie", idle);
        PlayAttractMovie();
    }
}
