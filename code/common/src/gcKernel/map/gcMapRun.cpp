// The running map: its start, the map frame loop, one update, one frame drawn, the pause
// decision and the map's end (gcMap.h).
//
// What the map calls of later changes is left out where that change is not built yet: the
// cinematics, the interface's dialogs (so no dialog pauses
// the map), the free camera (so the console's pause-step mode has nothing to act on yet),
// the map's network messages.

#include "gcKernel/map/gcMap.h"

#include "gcKernel/debug/gcProfiler.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/kernel/gcBackgroundLoader.h"
#include "gcKernel/kernel/gcFrameLoop.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/kernel/gcKernel.h"
#include "gcKernel/map/gcRegion.h"
#include "gcKernel/net/gcNetGame.h"
#include "gcKernel/net/gcNetSend.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcTrigger.h"
#include "gcKernel/ui/gcUI.h"
#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/ui/gcViewport.h"

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/effect/eDecalSystem.h"
#include "eRuntime/effect/eWeatherSystem.h"
#include "eRuntime/editor/eGeomHelper.h"
#include "eRuntime/input/eInput.h"
#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/input/eInputMouse.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/light/eStaticSunLight.h"
#include "eRuntime/sound/eLumoSoundMgr.h"
#include "eRuntime/system/eUser.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eRect.h"
#include "eRuntime/view/eViewport.h"

#include "cFoundation/debug/cViewMgr.h"
#include "cFoundation/system/cApp.h"
#include "cFoundation/system/cRandom.h"

#include <memory>

namespace {

// The engine camera's render flags a networked map starts without, until its lobby ends.
constexpr uint32_t kLobbyRenderFlags = 0x8 | 0x10 | 0x20;

// One frame of the map loop: the update, then the skip check.
bool MapLoopUpdate(gcModalLoopContext& context, cTimeValue dt)
{
    gcMap* const map = const_cast<gcMap*>(static_cast<const gcMap*>(context.subject));
    if (map == nullptr) {
        return false;
    }
    const bool going = map->Update(dt);
    map->PostUpdate();
    return going;
}

// The first dialog that pauses: the full screen's, then each viewport's.
const gcUIDialog* FindPausingDialog()
{
    if (gcUIDialog* const dialog = gcUI::s_fullscreenUI.GetPausingDialog()) {
        return dialog;
    }
    for (int i = 0; i < gcViewport::kNumViewports; ++i) {
        if (gcViewport* const viewport = gcViewport::Get(i)) {
            if (gcUIDialog* const dialog = viewport->GetCamera().GetUI().GetPausingDialog()) {
                return dialog;
            }
        }
    }
    return nullptr;
}

// ui drawn through the interface camera ortho over its whole rectangle.
void DrawInterface(gcUI& ui, const eCamera& ortho)
{
    eRect rect;
    ortho.GetOrthoRect(&rect);
    ui.Draw(ortho, mOCS::Identity(), 1.0f, rect);
}

// The focused full-screen dialog, else the topmost visible dialog of a viewport.
const gcUIDialog* FindCursorDialog()
{
    if (const gcUIDialog* const dialog = gcUI::s_fullscreenUI.GetFocusedDialog()) {
        return dialog;
    }
    for (int i = 0; i < gcViewport::kNumViewports; ++i) {
        const gcViewport* const viewport = gcViewport::Get(i);
        if (viewport == nullptr) {
            continue;
        }
        const gcUI& ui = viewport->GetCamera().GetUI();
        for (int index = ui.GetTopIndex(); index >= 0; --index) {
            if (ui.GetDialog(index)->IsVisible()) {
                return ui.GetDialog(index);
            }
        }
    }
    return nullptr;
}

// The cursor counter steps towards 0 while a dialog wants the mouse, towards 1 while none
// does; then the cursor and the controller pointers.
void DrawInputOverlay(const eCamera& screen)
{
    const gcUIDialog* const dialog = FindCursorDialog();
    int32_t& counter = eInputMouse::s_state.spareCounter;
    if (dialog != nullptr && dialog->UsesMouse()) {
        counter -= counter > 0 ? 1 : 0;
    } else {
        counter += counter < 1 ? 1 : 0;
    }
    eInputMouse::Draw(screen);
    eInputJoystick::Draw(screen);
}

void DrawMap(const void* subject)
{
    const_cast<gcMap*>(static_cast<const gcMap*>(subject))->Draw();
}

// The map-start loop's step: on while a pure client waits for its host to be ready and the
// map is not asked to exit (no interface dialog pauses the game yet).
bool MapStartLoopUpdate(gcModalLoopContext& context, cTimeValue dt)
{
    gcWaitingLoopUpdate(context, dt);
    const gcMap* const map = static_cast<const gcMap*>(context.subject);
    return map != nullptr && gcNetIsPureClient() && !map->IsExiting() && !gcNetIsServerReady();
}

void QueueSoundCommand(eLumoSoundMgr::ECmd command)
{
    if (g_LumoSoundMgr.IsCreated()) {
        g_LumoSoundMgr.AddCmd(command);
    }
}

bool IsFullscreenCinematicOnCurrentMap()
{
    const gcMap* const map = gcMap::Get();
    return map != nullptr && map->IsFullscreenStreamedCinematicPlaying();
}

} // namespace

void gcMap::Run()
{
    gcTrigger::SetCurrentWorld(GetWorld()); // activated triggers join the running map's world
    OnMapStarted();
    SetFlag(kFlag_Running, true);
    g_Profiler.SetMapRunStart();
    g_FireMgr.OnMapStarted(GetWorld(), gcGame::Get() != nullptr ? gcGame::Get()->GetMapIndex(cGUIDT<gcMap>(GetGUID())) : -1);
    QueueSoundCommand(eLumoSoundMgr::kCmd_OnMapStarted);
    gcModalLoopContext context {this, nullptr, &DrawMap};
    gcRunFrameLoop(context, &MapLoopUpdate, 1);
    g_FireMgr.OnMapEnded();
    // The dynamic entities go first: a hose stream they own lives in the fire particle
    // manager's memory, which its map end takes back.
    gcEntity::DestroyAllDynamic();
    g_FireParticleSysMgr.OnMapEnded(); // what the flames did not own: script spawns
    if (!cUpdateOS()) {
        gcNetGame::StopNetworkGame();
    }
    TakeDown();
}

// Steps 8 to 20 of a map's end: flags, the loader's leftovers, the dialogs, the events,
// leaving the world, the sound and the network replication of connection 0.
void gcMap::TakeDown()
{
    SetFlag(kFlag_Running | kFlag_LoadedStateReceived, false);
    gcBackgroundLoader& loader = gcBackgroundLoader::Get();
    loader.WaitForFinish();
    loader.ClearResults();
    if (gcGame* const game = gcGame::Get()) {
        game->ResetLoadingCinematicPools();
    }
    gcViewport::CloseAllDialogs();
    for (int i = 0; i < gcViewport::kNumViewports; ++i) {
        if (gcViewport* const viewport = gcViewport::Get(i)) {
            viewport->GetCamera().GetUI().DeleteSpawned();
        }
    }
    gcUI::s_fullscreenUI.DeleteSpawned();
    m_events[kOnMapEnded].Apply();
    if (gcGame* const game = gcGame::Get()) {
        game->OnMapEnded();
    }
    gcEvent::EnableEvents(false); // leaving the world runs no script
    RemoveFromWorld();
    gcEvent::EnableEvents(true);
    gcViewport::ResetAll();
    if (g_LumoSoundMgr.IsCreated()) {
        g_LumoSoundMgr.OnMapEnded();
    }
    // The network reset of connection 0 belongs to the map's end: game, players, map.
    if (gcGame* const game = gcGame::Get()) {
        game->ResetNetConnection(0);
    }
    gcNetResetReplication(0);
    ResetNetConnection(0);
    gcTrigger::SetCurrentWorld(nullptr);
}

bool gcMap::Update(cTimeValue dt)
{
    gcEntity::ProcessQueuedMessages(); // what the last frame posted
    eInput::Update(dt, true, !IsFullscreenCinematicOnCurrentMap());
    if (gcGame* const game = gcGame::Get()) {
        game->Update(dt);
    }
    gcKernel::Update(dt, !IsFullscreenCinematicOnCurrentMap());
    gcNetGame::UpdateNetwork(dt);
    HandleSingleRegionLoading();
    HandleMultiRegionLoading(false, true);
    HandleObjectLoading();
    // The streamed cinematic's load step follows here with its class.
    HandlePaused();
    if (ShouldStepWorld()) {
        StepWorld();
    }
    gcViewport::UpdateAll(dt);
    gcEntity::RemoveAllInactive();
    if (gcNetIsLockStep()) {
        gcNetFlush();
    }
    g_LumoSoundMgr.Update(dt.GetSeconds());
    eUser::Update();
    HandlePaused();
    cViewUpdate(false);
    return !IsExiting() || IsPaused();
}

bool gcMap::ShouldStepWorld() const
{
    return !IsPaused();
}

// The world advances by the scaled update time.
void gcMap::StepWorld()
{
    const cTimeValue step = gcConfig::GetScaledUpdateTime();
    eCollision::ClearCollisionLists();
    if (gcGameSettings* const settings = gcGameSettings::Get()) {
        settings->HandleSaveGame();
    }
    g_Profiler.BeginScope(gcProfiler::Fire);
    g_FireMgr.Update(step);
    g_Profiler.EndScope(gcProfiler::Fire);
    if (m_pWeather != nullptr) {
        m_pWeather->Update(step);
    }
    if (m_pDecals != nullptr) {
        m_pDecals->Update(step);
    }
    gcTimer::UpdateAll(step);
    g_Profiler.BeginScope(gcProfiler::Entities);
    gcEntity::UpdateAll(step); // the physics step runs inside
    gcPlayer::UpdateAll(step);
    g_Profiler.BeginScope(gcProfiler::FireParticles);
    g_FireParticleSysMgr.Update(step.GetSeconds());
    g_Profiler.EndScope(gcProfiler::FireParticles);
    g_Profiler.EndScope(gcProfiler::Entities);
}

void gcMap::HandlePaused()
{
    const bool pausingDialog = FindPausingDialog() != nullptr;
    if (IsPaused() && !pausingDialog) {
        SetFlag(kFlag_Paused, false);
        QueueSoundCommand(eLumoSoundMgr::kCmd_ResumeGameplaySounds);
    } else if (!IsPaused() && pausingDialog) {
        SetFlag(kFlag_Paused, true);
        QueueSoundCommand(eLumoSoundMgr::kCmd_PauseGameplaySounds);
        eInput::Update(cTimeValue(), false, true);
    }
}

void gcMap::PostUpdate()
{
    // The cinematic skip check comes with the cinematics.
}

void gcMap::Draw()
{
    if (GetFlag(kFlag_SkipNextDraw)) {
        SetFlag(kFlag_SkipNextDraw, false);
        return;
    }
    // The frame's draw queue, as the engine's own passes make theirs.
    const auto bins = std::make_unique<eCameraBins>(0x81, GetWorld());
    int width = 0;
    int height = 0;
    eVideo::GetMaxWidthHeight(&width, &height);
    eVideo::SetFullscreenViewport(eViewport(0, 0, width, height));
    m_world.ClearVisibleThisFrameFlags();
    for (int i = 0; i < gcViewport::kNumViewports; ++i) {
        gcViewport* const viewport = gcViewport::Get(i);
        if (viewport == nullptr || !viewport->IsActive() || !viewport->IsWorldDrawn()) {
            continue;
        }
        const eCamera& camera = viewport->GetCamera().GetEngineCamera();
        bins->AddCamera(&camera, i);
        m_world.Cull(camera, camera.GetWorldFrustum(), camera.GetCameraToWorld().origin, bins.get(), 0, nullptr, 1.0f);
    }
    eVideo::BeginFrame();
    eVideo::SetViewport(nullptr);
    eVideo::Clear(true, true, 0xFF000000u, 1.0f, nullptr);
    bins->Draw(true);
    eVideo::SetFogInfo(nullptr);
    DrawOverlay();
    eVideo::EndFrame();
}

void gcMap::DrawOverlay()
{
    const gcMap* const map = Get();
    for (int i = 0; i < gcViewport::kNumViewports; ++i) {
        gcViewport* const viewport = gcViewport::Get(i);
        if (viewport == nullptr || !viewport->IsActive()) {
            continue;
        }
        const eCamera& camera = viewport->GetCamera().GetEngineCamera();
        eVideo::SetViewport(&camera.GetViewport());
        eCamera ortho;
        ortho.MakeOrtho(&camera);
        eVideo::SetCamera(ortho);
        if (map != nullptr) {
            if (const auto* const sun = cHandleT<eStaticSunLight>(map->GetSunLight()).Get()) {
                sun->DrawLensFlare(map->GetWorld(), camera, ortho);
            }
        }
        cViewDraw(&camera);
        eGeomHelper::DrawHelpers(camera);
        DrawInterface(viewport->GetCamera().GetUI(), ortho);
    }
    eCamera screen;
    gcUI::UseScreenCamera(&screen);
    DrawInterface(gcUI::s_fullscreenUI, screen);
    DrawInputOverlay(screen);
}

void gcMap::OnMapStarted()
{
    // Every start begins the shared sequence afresh, so that what the map draws from it does
    // not hang on the calendar or on what drew before; lock-step machines agree by it.
    cSetRandomSeed(kStartRandomSeed, 0);
    cSetEffectRandomSeed(kStartRandomSeed, 0);
    if (ePhysics* const physics = ePhysics::Get()) {
        physics->SetGravity(m_gravity.Length());
    }
    gcGameSettings* const settings = gcGameSettings::Get();
    const bool restoring = settings != nullptr && settings->IsSaveGameRestoreAtStart();
    AddToWorld();
    if (gcNetIsNetworked()) {
        eCamera::SetRenderFlagsOnOff(0, kLobbyRenderFlags);
        SetFlag(kFlag_InGameLobby, true);
        if (gcGame* const game = gcGame::Get()) {
            game->ApplyEvent(gcGame::kOnInGameLobbyStarted);
        }
        gcModalLoopContext context {this, nullptr};
        gcRunFrameLoop(context, &MapStartLoopUpdate, 0);
        SetFlag(kFlag_InGameLobby, false);
    } else {
        eCamera::SetRenderFlagsOnOff(kLobbyRenderFlags, 0);
    }
    if (IsExiting()) {
        return;
    }
    OnObjectsLoaded();
    if (gcGame* const game = gcGame::Get()) {
        gcEventParams params;
        gcEventStackData data(restoring ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
        game->GetEvent(gcGame::kOnMapStarted).Apply(params, data);
    }
    if (restoring) {
        settings->SaveGameRestore(0); // the restore that needed this map, at the next stepping update
    } else {
        if (!GetFlag(kFlag_LoadedStateReceived)) {
            m_events[kOnMapStarted].Apply();
            for (gcRegion* const region : m_pLoadedRegions) {
                if (region != nullptr) {
                    region->GetOnRegionLoaded().Apply();
                }
            }
        }
        ResetRegionStates();
    }
    gcPlayer::AssignLocalPlayers(!restoring);
}
