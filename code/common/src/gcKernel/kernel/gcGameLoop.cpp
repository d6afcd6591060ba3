// The game object's restart loop and game loop: one pass builds the game, loads it on the
// background loader and runs the loop until the process is asked to quit or to restart.

#include "gcKernel/kernel/gcBackgroundLoader.h"
#include "gcKernel/kernel/gcFrameLoop.h"
#include "gcKernel/kernel/gcFramePacer.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/kernel/gcKernel.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/ui/gcLoadingScreen.h"
#include "gcKernel/ui/gcUI.h"
#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/ui/gcUITextControl.h"
#include "gcKernel/ui/gcViewport.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/sound/eLumoSoundMgr.h"
#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/system/eUser.h"

#include "nwLink/link/nwLink.h"

#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/system/cApp.h"
#include "cFoundation/system/cCommandLine.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cThread.h"
#include "cFoundation/text/cStr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// How often a requested map that does not load is tried before the game stops asking.
constexpr int kMaxMapLoadTries = 3;
// How long the screen tells of a map that did not load before the game goes on.
constexpr float kLoadFailureSeconds = 4.0f;

// The option's value as a decimal integer; fallback when it is absent.
int IntegerOption(const char* name, int fallback)
{
    cStr value;
    if (!cGetCommandLineValue(name, &value)) {
        return fallback;
    }
    return std::atoi(value.Get());
}

bool HasOption(const char* name)
{
    return cGetCommandLineValue(name, nullptr);
}

// The user-state kinds that test one bit of a user mask, by kind; null for kind 6, the
// current user id.
using cUserFlag = bool (*)(unsigned short user);
constexpr cUserFlag kUserFlags[] = {
    &eUser::IsSignedIn,
    &eUser::IsGuest,
    &eUser::IsOnline,
    &eUser::SigninChanged,
    &eUser::SettingsChanged,
    &eUser::UserChanged,
    nullptr,
    &eUser::HasMultiplayerPrivs,
    &eUser::HasCommsPrivs,
    &eUser::HasCommsFriendsPrivs,
    &eUser::HasProfilePrivs,
    &eUser::HasProfileFriendsPrivs,
    &eUser::HasPurchasePrivs,
    &eUser::HasPresencePrivs,
    &eUser::HasPresenceFriendsPrivs,
};
constexpr int kUserChangedKind = 5;
constexpr int kUserIdKind = 6;
constexpr int kUserMaskBits = 16;

// The idle step: the network and an empty renderer, one frame's time.
void IdleStep(gcFramePacer& pacer)
{
    gcNetGame::UpdateNetwork(eConfigBase::GetUpdateTime());
    gcNetGame::FlushGameSocket();
    if (eVideoPlatform::IsInitialized()) {
        eVideo::Flush();
    }
    pacer.Wait();
}

// The first text control of dialog with a buffer of its own, which takes a text at run time;
// null when it has none.
gcUITextControl* FindMessageLine(const gcUIDialog& dialog)
{
    for (int i = 0; i < dialog.GetNumControls(); ++i) {
        auto* const line = dynamic_cast<gcUITextControl*>(dialog.GetControlByIndex(i));
        if (line != nullptr && line->GetTextBufferSize() > 0) {
            return line;
        }
    }
    return nullptr;
}

// The message loop's step: subject is the time left, which each frame takes from.
bool MessageLoopUpdate(gcModalLoopContext& context, cTimeValue dt)
{
    gcWaitingLoopUpdate(context, dt);
    cTimeValue& left = *static_cast<cTimeValue*>(const_cast<void*>(context.subject));
    left -= dt;
    return left > 0;
}

} // namespace

bool gcGame::Run()
{
    bool loaded = true;
    do {
        gcViewport::ConstructAll(); // once for the process; later passes only reset them
        cRestartApp(false);
        gcGame* const game = Create();
        if (game == nullptr) {
            Destroy();
            return false;
        }
        gcBackgroundLoader& loader = gcBackgroundLoader::Get();
        loader.LoadGame();
        if (loader.HasError()) {
            cLogError_("gcGame: the game object [Games/%08X%08X.gam] did not load.", kGUID.word0, kGUID.word1);
            loaded = false;
            Destroy();
            DeleteGame();
            break;
        }
        loaded = game->Loop() && loaded;
        Destroy();
        DeleteGame();
        cRestartedApp(cIsAppRestarting());
    } while (cIsAppRestarting());
    return loaded;
}

// A map started from the command line has no front end to bind a controller: the first
// present controller (controller 0 when none is) becomes the main one, which the map start
// gives the first local player.
void gcGame::ChooseMainController()
{
    const int first = eInputJoystick::GetFirstPresentController();
    gcPlayer::SetDefaultController(first >= 0 ? first : 0);
}

// The map the command line asks for ("map" or "connect": an entry of "Maps"; else the
// initial map), with its regions or region set, and whether it plays a cinematic first. A
// map other than the initial one plays with the main controller chosen and the current
// profile loaded from the profile written last.
void gcGame::RequestFirstMap()
{
    cGUIDT<gcMap> map = m_initialMap;
    if (HasOption("map") || HasOption("connect")) {
        const int index = IntegerOption("map", 0);
        if (index >= 0 && index < m_maps.GetSize()) {
            map = m_maps[index];
        }
    }
    if (map != m_initialMap) {
        ChooseMainController();
        m_settings.ProfileList();
        if (m_settings.ProfileGetCount() > 0 && m_settings.GetCurProfile() != nullptr) {
            m_settings.ProfileLoad(m_settings.GetCurProfile(), m_settings.ProfileGetLastModified());
        }
    }
    cGUIDT<gcRegion> regions[2];
    for (int i = 0; i < 2; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "region%i", i);
        cStr value;
        if (cGetCommandLineValue(name, &value)) {
            regions[i].Set(value.Get());
        }
    }
    const int regionSetGroup = IntegerOption("regionSetGroup", -1);
    const int regionSet = IntegerOption("regionSet", -1);
    if (regionSet >= 0) {
        SetNextMapToLoadRegionSetIndex(map, {}, regionSetGroup, regionSet);
    } else {
        SetNextMapToLoad(map, {}, regions, 0);
    }
    SetInitialCinematicPending(HasOption("cinematic"));
}

// Reads the command line once, then loads the requested map or idles until the process may
// not go on. A map that does not load in kMaxMapLoadTries sends the game back to its initial
// map; the initial map not loading, or none to go back to, ends the loop.
bool gcGame::Loop()
{
    cFileSystem::SetFileErrorNotify(&FileSystemError);
    nwLink::SetErrorNotify(&NetworkError);
    nwLink::SetNetworkConnectionEstablishedCallback(&OnNetworkConnectionEstablished);
    RequestFirstMap();
    gcKernel::Update(cTimeValue(), true);
    gcViewport::ResetAll();
    ApplyEvent(kOnGameStarted);
    if (m_mapToLoad == m_initialMap) {
        gcModalLoopContext context {this, nullptr};
        gcRunFrameLoop(context, &gcDialogLoopUpdate, 0);
    }
    ParseNetworkCommandLine();

    gcFramePacer pacer = gcFramePacer::ForUpdateTime();
    int failedTries = 0;
    bool played = true;
    gcBackgroundLoader& loader = gcBackgroundLoader::Get();
    while (cUpdateOS()) {
        if (!m_mapToLoad.IsValid()) {
            IdleStep(pacer);
            continue;
        }
        gcMap* const loadedMap = gcMap::LoadBackground(m_mapToLoad, m_loadingScreenToLoad, m_nMapInstanceIdToLoad);
        if (loadedMap != nullptr) {
            failedTries = 0;
            if (loadedMap->GetGUID() == m_mapToLoad) {
                loadedMap->Run();
            }
            DeleteMap();
            continue;
        }
        char text[cGUID::kTextLength + 1];
        if (m_mapToLoad == m_initialMap) {
            cLogError_("gcGame: the initial map [%s] did not load; the game ends.", m_mapToLoad.GetText(text));
            ShowLoadFailure(m_mapToLoad);
            played = false;
            break;
        }
        if (++failedTries >= kMaxMapLoadTries) {
            const bool back = m_initialMap.IsValid();
            cLogError_("gcGame: map [%s] did not load in %d tries; %s", m_mapToLoad.GetText(text), kMaxMapLoadTries,
                       back ? "the game goes back to its initial map." : "there is no initial map to go back to.");
            ShowLoadFailure(m_mapToLoad);
            if (!back) {
                played = false;
                break;
            }
            SetNextMapToLoad(m_initialMap, {}, nullptr, m_nMapInstanceIdToLoad);
            failedTries = 0;
        }
    }

    gcNetGame::StopNetworkGame();
    nwLink::SetGameMode(nwLink::None);
    loader.WaitForFinish();
    loader.Reset();
    cFileSystem::SetFileErrorNotify(nullptr);
    nwLink::SetErrorNotify(nullptr);
    return played;
}

void gcGame::ShowLoadFailure(const cGUIDT<gcMap>& map)
{
    gcLoadingScreen* const screen = LoadLoadingScreen(m_defaultLoadingScreen);
    gcUIDialog* const dialog = screen != nullptr ? screen->GetMainDialog() : nullptr;
    gcUITextControl* const line = dialog != nullptr ? FindMessageLine(*dialog) : nullptr;
    if (line != nullptr && cUpdateOS()) {
        char guid[cGUID::kTextLength + 1];
        char message[64];
        std::snprintf(message, sizeof(message), "The map [%s] did not load.", map.GetText(guid));
        char16_t wide[sizeof(message)] = {};
        std::copy(message, message + std::strlen(message), wide);
        line->SetText(wide, -1);
        // Opened as the loader opens it, so that its widgets show; the pool's reset closes it.
        gcUI::s_fullscreenUI.OpenDialog(dialog, nullptr, cHandle(), cHandle(), 0.0f, 0.0f, 0.0f);
        cTimeValue left = cTimeValue::FromSeconds(kLoadFailureSeconds);
        gcModalLoopContext context {&left, nullptr};
        gcRunFrameLoop(context, &MessageLoopUpdate, 0);
    }
    ResetLoadingCinematicPools();
}

void gcGame::FileSystemError(cFileSystem::cFileStatus status)
{
    static bool s_bInFileError = false;
    if (s_bInFileError) {
        return;
    }
    s_bInFileError = true;
    cLogWarn_("gcGame: File system error [%d]", static_cast<int>(status));
    if (g_LumoSoundMgr.IsCreated()) {
        g_LumoSoundMgr.PauseAll();
    }
    g_LumoSoundMgr.Update(0.0f);
    // No file-error dialog before the interface exists: the file system shows its own error.
    eInputJoystick::StopRumble(0);
    if (eVideoPlatform::IsInitialized()) {
        eVideo::Flush();
    }
    while (cFileSystem::GetFileStatus() != cFileSystem::cFileStatus_Ready) {
        cFileSystem::DisplayFileError();
        cThread::Yield();
    }
    if (g_LumoSoundMgr.IsCreated()) {
        g_LumoSoundMgr.ResumeAll();
    }
    s_bInFileError = false;
}

void gcGame::NetworkError()
{
    if (gcGame* const game = Get()) {
        game->ApplyEvent(kOnNetworkError);
    }
}

void gcGame::OnNetworkConnectionEstablished()
{
    if (gcGame* const game = Get()) {
        game->ApplyEvent(kOnNetworkConnectionEstablished);
    }
}

void gcGame::ParseNetworkCommandLine()
{
    nwLink::nwGameMode mode = nwLink::LAN;
    cStr value;
    if (cGetCommandLineValue("max_connections", &value)) {
        gcNetGame::SetMaxConnections(std::atoi(value.Get()));
    }
    if (cGetCommandLineValue("net_mode", &value)) {
        if (std::strcmp(value.Get(), "adhoc") == 0) {
            mode = nwLink::Adhoc;
        } else if (std::strcmp(value.Get(), "internet") == 0) {
            mode = nwLink::Internet;
        }
    }
    if (HasOption("server")) {
        nwLink::SetGameMode(mode);
    } else if (HasOption("connect")) {
        ChooseMainController();
        SetNextMapToLoad({}, {}, nullptr, 0);
        nwLink::SetGameMode(mode);
    }
}

float gcGetUserState(int kind, int user)
{
    if (kind == kUserIdKind) {
        return static_cast<float>(eUser::GetUser());
    }
    constexpr int kNumKinds = static_cast<int>(sizeof(kUserFlags) / sizeof(kUserFlags[0]));
    if (kind < 0 || kind >= kNumKinds || user < 0 || user >= kUserMaskBits) {
        return 0.0f;
    }
    return kUserFlags[kind](static_cast<unsigned short>(user)) ? 1.0f : 0.0f;
}

void gcGame::Update(cTimeValue /*elapsed*/)
{
    if (gcBackgroundLoader::Get().IsLoadingGame()) {
        return; // the loader is filling this object
    }
    // The controller events follow the controller-state value, which the interface change brings.
    for (unsigned short user = 0; user < kNumConsoleUsers; ++user) {
        if (gcGetUserState(kUserChangedKind, user) == 0.0f) {
            continue;
        }
        gcEventParams params;
        gcEventStackData data(static_cast<float>(user));
        m_events[kOnConsoleUserChanged].Apply(params, data);
        eUser::SetUserChanged(user, false);
        eUser::SetSigninChanged(user, false);
    }
}
