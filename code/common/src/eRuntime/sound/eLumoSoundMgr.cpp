/*
 * Plays sounds through a fixed set of pooled voices, with a worker thread that starts, steps and
 * retires them. Callers append commands to a queue under m_queueLock; Run takes them in order and
 * Execute hands each to its Thread method. A play request takes a free voice and prepares it on
 * the caller's thread, the worker adds it to m_playing, and ThreadUpdateSounds returns it once it
 * is done and unreferenced. Create must come first and Destroy last. Update has to be called
 * regularly, since a plain request queues its command without starting the worker.
 */
#include "eRuntime/sound/eLumoSoundMgr.h"

#include "eRuntime/sound/eSoundData.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/system/cLog.h"
#include "osAudio/osAudioDeviceWatch.h"
#include "osAudio/osAudioEngine.h"
#include "osAudio/osAudioMasteringVoice.h"

#include <iterator>

namespace {

constexpr unsigned kWorkerStackBytes = 64 * 1024;
constexpr uint32_t kMasterChannels = 2;
constexpr uint32_t kMasterRate = 32000;
constexpr uint32_t kMasterFlags = 0x10000;

// The text logged for each command, by value.
constexpr const char* kCmdNames[] = {
    "Create", "Destroy", "On Map Ended", "On Map Started", "Pause All", "Pause Gameplay Sounds",
    "Play Sound: %s", "Resume All", "Resume Gameplay Sounds", "Stop All", "Stop Sound: %s", "Set Listener Pos",
    "Set Master Volume", "Set Music Volume", "Set SFX Volume", "Set Voice Volume", "-----Update Sounds-----",
    "Use Remote Speaker",
};
// This checks the number of texts, not their order: a command inserted in the enum needs its text
// at the same position.
static_assert(std::size(kCmdNames) == eLumoSoundMgr::kCmd_Count, "one text a command");

} // namespace

// The pool comes first, so it outlives the manager's node pools when the library unloads.
cDynamicMemPool eLumoSoundMgr::s_Pool {"SoundMgr", 0, 0};
cLock eLumoSoundMgr::s_MemLock;
osAudioEngine* eLumoSoundMgr::s_audio = nullptr;
osAudioMasteringVoice* eLumoSoundMgr::s_masterVoice = nullptr;
mOCS eLumoSoundMgr::listenerPos = mOCS::Identity();
AudioEngineCallbacks eLumoSoundMgr::s_audioEngineCallbacks;
AudioDeviceListener eLumoSoundMgr::s_audioDeviceListener;
std::atomic<int32_t> eLumoSoundMgr::s_audioErrorRestart {0};
std::chrono::steady_clock::time_point eLumoSoundMgr::_lastTick;
osAudioDeviceWatch eLumoSoundMgr::s_deviceWatch;

eLumoSoundMgr g_LumoSoundMgr;

// The callback just leaves a number in an atomic, so the thread that delivers it does no engine
// work of its own.
void AudioEngineCallbacks::OnCriticalError(uint32_t error)
{
    cLogInfo_("XAudio critical error! %d\n", static_cast<int>(error));
    eLumoSoundMgr::s_audioErrorRestart = 1;
}

void AudioDeviceListener::OnDefaultDeviceChanged()
{
    eLumoSoundMgr::s_audioErrorRestart = 30;
}

// The lists are tied to their node pools here, but those pools have no nodes until BuildPools
// creates them.
eLumoSoundMgr::eLumoSoundMgr()
    : cThread(cThreadPriority_BelowNormal, kWorkerStackBytes, nullptr, 0),
      m_playing(&m_playingNodes),
      m_freeStreamed(&m_freeStreamedNodes),
      m_freeNonstreamed(&m_freeNonstreamedNodes),
      m_cmds(&m_cmdNodes)
{
}

eLumoSoundMgr::~eLumoSoundMgr()
{
    EndThread();
}

// ---- Start and end -------------------------------------------------------------------------

void eLumoSoundMgr::XAudio_Init()
{
    _lastTick = std::chrono::steady_clock::now();
    cLogInfo_("XAudio2 init!\n");
    s_deviceWatch.RegisterEndpointNotificationCallback(&s_audioDeviceListener);

    // Failure is not reported to the caller. It leaves s_audio null, and Create still goes on to
    // build the pools and the queue, so requests keep being accepted without an engine.
    osAudioResult result = osAudioCreate(&s_audio, 0, osAudio_DefaultProcessor);
    if (result != osAudioResult_Ok) {
        cLogInfo_("XAudio2Create failed! %d", static_cast<int>(result));
        cLogInfo_("Disabling sound system!\n");
        s_audio = nullptr;
        return;
    }
    s_audio->RegisterForCallbacks(&s_audioEngineCallbacks);
    result = s_audio->CreateMasteringVoice(&s_masterVoice, kMasterChannels, kMasterRate, kMasterFlags,
        osAudioStreamCategory_GameEffects);
    if (result != osAudioResult_Ok) {
        cLogInfo_("XAudio2 CreateMasteringVoice failed! %d", static_cast<int>(result));
        cLogInfo_("Disabling sound system!\n");
        s_audio->Release();
        s_audio = nullptr;
        return;
    }
    osAudioVoiceDetails details {};
    s_masterVoice->GetVoiceDetails(&details);
    result = s_audio->StartEngine();
    if (result != osAudioResult_Ok) {
        cLogInfo_("XAudio2 StartEngine failed! %d", static_cast<int>(result));
        cLogInfo_("Disabling sound system!\n");
        // Undone in reverse order of creation: the mastering voice belongs to the engine and has
        // to go before the engine is released.
        s_masterVoice->DestroyVoice();
        s_masterVoice = nullptr;
        s_audio->Release();
        s_audio = nullptr;
        return;
    }
    cLogInfo_("XAudio2 init completed!");
}

void eLumoSoundMgr::XAudio_Release()
{
    // Each Create starts an engine of its own: this one ends with the pass that made it.
    if (s_masterVoice != nullptr) {
        s_masterVoice->DestroyVoice();
        s_masterVoice = nullptr;
    }
    if (s_audio != nullptr) {
        s_audio->UnregisterForCallbacks(&s_audioEngineCallbacks);
        s_audio->Release();
        s_audio = nullptr;
    }
    s_deviceWatch.UnregisterEndpointNotificationCallback(&s_audioDeviceListener);
}

void eLumoSoundMgr::Create(int poolSize)
{
    // A second Create without a Destroy between them does nothing, and its poolSize is ignored.
    if (m_created) {
        return;
    }
    XAudio_Init();
    if (!BuildPools(poolSize)) {
        cLogError_("eLumoSoundMgr: no room for the sound pools in [%i] bytes.", poolSize);
        ReleasePools();
        XAudio_Release();
        return;
    }
    {
        // The queue opens after BuildPools has made the command nodes, since AddCmd lets commands
        // through as soon as this flag is set.
        const cAutoLock hold(m_queueLock);
        m_hasQueue = true;
    }
    // Waits for the worker to finish the Create command, so m_created does not admit play requests
    // before the worker has done its own setup.
    RunUntilExecuted(Queue(SCmd {kCmd_Create, {}}));
    m_created = true;
}

// Takes one block of poolSize bytes and carves the list nodes and the voices out of it. On failure
// it returns at once with the work half done; Create then calls ReleasePools, which copes with
// that because deleting a null voice pointer does nothing.
bool eLumoSoundMgr::BuildPools(int poolSize)
{
    const cAutoLock memory(s_MemLock);
    cMemAllocator* const allocator = s_Pool.GetAllocator();
    allocator->FreePoolMemory();
    // The loader thread decodes waves into this pool while the main thread plays.
    allocator->SetThreadSafe(true);
    // The sign is tested before the cast: a poolSize of -1 would otherwise become 4294967295
    // bytes.
    if (poolSize <= 0 || !allocator->AllocPoolMemory(static_cast<unsigned>(poolSize), nullptr)) {
        return false;
    }
    allocator->Reset();
    if (!m_cmdNodes.Create(kMaxCommands, &s_Pool) || !m_playingNodes.Create(kVoices, &s_Pool)) {
        return false;
    }
    const cAutoLock pool(m_poolLock);
    if (!m_freeStreamedNodes.Create(kStreamedVoices, &s_Pool) ||
        !m_freeNonstreamedNodes.Create(kNonstreamedVoices, &s_Pool)) {
        return false;
    }
    for (int i = 0; i < kVoices; ++i) {
        // The index decides the kind for the voice's whole life: the first kStreamedVoices entries
        // are streamed and the rest are not. FreeSound relies on this to find the right list
        // again.
        const bool streamed = i < kStreamedVoices;
        eLumoSound* const voice = new (&s_Pool, __FILE__, __LINE__) eLumoSound(streamed);
        if (voice == nullptr) {
            return false;
        }
        m_voices[i] = voice;
        (streamed ? m_freeStreamed : m_freeNonstreamed).AddTail(voice);
    }
    return true;
}

void eLumoSoundMgr::Destroy()
{
    if (!m_created) {
        return;
    }
    // Cleared before the command is queued, so the requests that test it stop adding work behind
    // the Destroy command.
    m_created = false;
    // The worker is stopped before the voices go: it may still be stepping them.
    RunUntilExecuted(Queue(SCmd {kCmd_Destroy, {}}));
    ReleasePools();
    XAudio_Release();
}

// Needs the worker to be idle, as m_playing is emptied without a lock. The lists are emptied
// before their node pools are released, and the pool memory goes last because the voices and nodes
// live in it.
void eLumoSoundMgr::ReleasePools()
{
    m_playing.RemoveAll();
    {
        const cAutoLock pool(m_poolLock);
        for (eLumoSound*& voice : m_voices) {
            delete voice;
            voice = nullptr;
        }
        m_freeStreamed.RemoveAll();
        m_freeNonstreamed.RemoveAll();
        m_freeStreamedNodes.Release();
        m_freeNonstreamedNodes.Release();
        m_streamedInUse = 0;
        m_nonstreamedInUse = 0;
    }
    m_playingNodes.Release();
    {
        const cAutoLock hold(m_queueLock);
        // Under the same lock as the flag, so a caller in HasQueue sees the queue either whole or
        // closed.
        m_cmds.RemoveAll();
        m_cmdNodes.Release();
        m_hasQueue = false;
    }
    {
        const cAutoLock hold(m_activeDataLock);
        m_activeCount = 0;
    }
    const cAutoLock memory(s_MemLock);
    s_Pool.GetAllocator()->FreePoolMemory();
}

// ---- Requests ------------------------------------------------------------------------------

void eLumoSoundMgr::Update(float dt)
{
    if (!m_created) {
        return;
    }
    // The elapsed time travels in the command, so when several updates pile up the worker steps
    // the voices once for each, with its own dt.
    AddCmd(kCmd_UpdateSounds, dt);
    StartIfNotRunning();
}

void eLumoSoundMgr::PlaySound(const eSoundData* sound, const mVec3& position, float fadeIn,
    eLumoSoundHandle* outHandle, int offset)
{
    PlayPrepared(sound, true, position, fadeIn, outHandle, offset, "Play a sound 2A [%s]");
}

void eLumoSoundMgr::PlaySound(const eSoundData* sound, float fadeIn, eLumoSoundHandle* outHandle, int offset)
{
    PlayPrepared(sound, false, mVec3(0.0f), fadeIn, outHandle, offset, "Play a sound 1A [%s]");
}

// Runs on the caller's thread up to the queued command. A null sound or an uncreated manager is
// ignored without a log. In those cases, and when no voice is free, *outHandle is left as it was,
// so the caller should pass in a handle that already reads as empty.
void eLumoSoundMgr::PlayPrepared(const eSoundData* sound, bool is3D, const mVec3& position, float fadeIn,
    eLumoSoundHandle* outHandle, int offset, const char* format)
{
    if (!m_created || sound == nullptr) {
        return;
    }
    // The voice is reserved now rather than by the worker, which lets the caller get a handle
    // before the sound has started.
    eLumoSound* const voice = AllocSound(sound->IsStreamed());
    if (voice == nullptr) {
        const_cast<eSoundData*>(sound)->SetDropped(true);
        return;
    }
    const_cast<eSoundData*>(sound)->SetDropped(false);
    // Prepared before it is queued: until then the voice is in neither a free list nor m_playing,
    // so the worker does not step it.
    voice->Precreate(sound, is3D, position.x, position.y, position.z, &listenerPos, s_audio, s_masterVoice, offset,
        fadeIn);
    // Made after Precreate and before the command is queued, so the handle records the generation
    // of this very use of the voice.
    if (outHandle != nullptr) {
        *outHandle = eLumoSoundHandle(voice);
    }
    cLogInfo_(format, sound->GetFilename().Get());
    SCmd cmd {kCmd_PlaySound, {}};
    cmd.args.voice = voice;
    AddCmd(cmd);
}

void eLumoSoundMgr::StopSound(const eSoundData* sound, float fade)
{
    if (!m_created) {
        return;
    }
    SCmd cmd {kCmd_StopSound, {}};
    cmd.args.stop.sound = sound;
    cmd.args.stop.fade = fade;
    AddCmd(cmd);
}

void eLumoSoundMgr::StopAll()
{
    if (m_created) {
        AddCmd(kCmd_StopAll);
    }
}

void eLumoSoundMgr::PauseAll()
{
    if (m_created) {
        AddCmd(kCmd_PauseAll);
    }
}

void eLumoSoundMgr::PauseGameplaySounds()
{
    if (m_created) {
        AddCmd(kCmd_PauseGameplaySounds);
    }
}

void eLumoSoundMgr::ResumeAll()
{
    if (m_created) {
        AddCmd(kCmd_ResumeAll);
    }
}

void eLumoSoundMgr::ResumeGameplaySounds()
{
    if (m_created) {
        AddCmd(kCmd_ResumeGameplaySounds);
    }
}

void eLumoSoundMgr::OnMapStarted()
{
    if (m_created) {
        AddCmd(kCmd_OnMapStarted);
    }
}

void eLumoSoundMgr::OnMapEnded()
{
    if (m_created) {
        // Blocks until the worker has run this command and those queued ahead of it. On return the
        // voices that were playing are back in their pools and no longer use the map's sounds.
        RunUntilExecuted(Queue(SCmd {kCmd_OnMapEnded, {}}));
    }
}

void eLumoSoundMgr::SetListenerPos(const mOCS& frame)
{
    SCmd cmd {kCmd_SetListenerPos, {}};
    // Row 0 of the basis is not sent, and ThreadSetListenerPos does not write it either, so a
    // change that needs that axis must extend both ends.
    const mVec3* const rows[3] = {&frame.origin, &frame.basis[1], &frame.basis[2]};
    float* const out[3] = {cmd.args.listener.pos, cmd.args.listener.yAxis, cmd.args.listener.zAxis};
    for (int i = 0; i < 3; ++i) {
        out[i][0] = rows[i]->x;
        out[i][1] = rows[i]->y;
        out[i][2] = rows[i]->z;
    }
    AddCmd(cmd);
}

// These setters do not test m_created. AddCmd checks for the queue instead, so a call made too
// early is refused with a warning rather than dropped silently.
void eLumoSoundMgr::SetMasterVolume(float volume) { AddCmd(kCmd_SetMasterVolume, volume); }
void eLumoSoundMgr::SetMusicVolume(float volume) { AddCmd(kCmd_SetMusicVolume, volume); }
void eLumoSoundMgr::SetSfxVolume(float volume) { AddCmd(kCmd_SetSfxVolume, volume); }
void eLumoSoundMgr::SetVoiceVolume(float volume) { AddCmd(kCmd_SetVoiceVolume, volume); }
void eLumoSoundMgr::UseRemoteSpeaker(bool use) { AddCmd(kCmd_UseRemoteSpeaker, use); }

// ---- The queue -----------------------------------------------------------------------------

void eLumoSoundMgr::AddCmd(const SCmd& cmd)
{
    // Before Create and after Destroy there is no queue to put it in.
    if (!HasQueue()) {
        cLogWarn_("eLumoSoundMgr: command [%i] refused, the manager is not created.", static_cast<int>(cmd.cmd));
        return;
    }
    Queue(cmd);
}

void eLumoSoundMgr::AddCmd(ECmd cmd)
{
    AddCmd(SCmd {cmd, {}});
}

// The number goes into args.value, the member Execute reads for the volume commands and for
// kCmd_UpdateSounds. A flag goes through the bool overload into args.flag, so the argument's type
// has to suit the command.
void eLumoSoundMgr::AddCmd(ECmd cmd, float value)
{
    SCmd record {cmd, {}};
    record.args.value = value;
    AddCmd(record);
}

void eLumoSoundMgr::AddCmd(ECmd cmd, bool flag)
{
    SCmd record {cmd, {}};
    record.args.flag = flag;
    AddCmd(record);
}

bool eLumoSoundMgr::HasQueue() const
{
    const cAutoLock hold(m_queueLock);
    return m_hasQueue;
}

// Returns a ticket, the running count of commands queued. If five were queued before, this one
// gets 6 and is done when m_cmdsExecuted reaches 6. A full queue makes the caller wait, so this
// must not be called from the worker, which would be waiting for itself.
uint64_t eLumoSoundMgr::Queue(const SCmd& cmd)
{
    m_queueLock.Lock();
    if (m_cmds.GetCount() >= kMaxCommands) {
        LogQueue();
        // The ticket of the newest command in the full queue; waiting for it drains everything
        // queued up to this point. The worker needs m_queueLock to take commands, so waiting with
        // it held would never end.
        const uint64_t last = m_cmdsQueued;
        // Never held while waiting for the worker.
        m_queueLock.Unlock();
        RunUntilExecuted(last);
        m_queueLock.Lock();
    }
    m_cmds.AddTail(cmd);
    const uint64_t ticket = ++m_cmdsQueued;
    m_queueLock.Unlock();
    return ticket;
}

// The caller must hold m_queueLock, as Queue does, or the worker could remove a node during the
// walk.
void eLumoSoundMgr::LogQueue() const
{
    for (CmdList::CIter it = m_cmds.GetHead(); it != nullptr; it = it->GetNext()) {
        const SCmd& cmd = it->GetValue();
        if (cmd.cmd == kCmd_PlaySound) {
            // The texts of the play and stop commands hold a %s and serve as the format; the
            // others are printed as plain text.
            cLogInfo_(kCmdNames[cmd.cmd], cmd.args.voice->GetSoundData()->GetName());
        } else if (cmd.cmd == kCmd_StopSound) {
            cLogInfo_(kCmdNames[cmd.cmd], cmd.args.stop.sound != nullptr ? cmd.args.stop.sound->GetName() : "");
        } else {
            cLogInfo_("%s", kCmdNames[cmd.cmd]);
        }
    }
}

void eLumoSoundMgr::RunUntilExecuted(uint64_t ticket)
{
    // A worker that found the queue empty may still be ending; a start then only makes it run
    // once more, and its finish may be the earlier run's. So it is started and waited for
    // until the command is seen done.
    for (;;) {
        {
            // Checked before Start, so a ticket the worker has already passed returns without
            // another run.
            const cAutoLock hold(m_queueLock);
            if (m_cmdsExecuted >= ticket) {
                return;
            }
        }
        Start();
        WaitForFinish();
    }
}

void eLumoSoundMgr::StartIfNotRunning()
{
    // Start remembers a start that comes while the worker runs, so a command queued as the
    // worker ends is never left for the next frame.
    Start();
}

bool eLumoSoundMgr::TakeCmd(SCmd* outCmd)
{
    const cAutoLock hold(m_queueLock);
    // The command is copied out and its node removed under the lock, but executed after it is
    // released, so callers can go on queueing while a slow command runs.
    const CmdList::CIter head = m_cmds.GetHead();
    if (head == nullptr) {
        return false;
    }
    *outCmd = head->GetValue();
    m_cmds.Remove(head);
    return true;
}

int eLumoSoundMgr::GetCmdCurCount() const
{
    const cAutoLock hold(m_queueLock);
    return m_cmds.GetCount();
}

int eLumoSoundMgr::GetCmdMaxCount() const
{
    const cAutoLock hold(m_queueLock);
    return m_cmds.GetMaxCount();
}

// ---- The worker ----------------------------------------------------------------------------

void eLumoSoundMgr::Run()
{
    SCmd cmd;
    while (TakeCmd(&cmd)) {
        // The previous and current command are kept in members while the worker runs; an emptied
        // queue leaves kCmd_None as the current one.
        m_prevCmd = m_curCmd.load();
        m_curCmd = cmd.cmd;
        Execute(cmd);
        {
            const cAutoLock hold(m_queueLock);
            // Counted after Execute, not when the command is taken, so a caller waiting in
            // RunUntilExecuted returns with the effect complete.
            ++m_cmdsExecuted;
        }
        // Leaves before taking another command, since Destroy deletes the voices as soon as its
        // wait is over.
        if (cmd.cmd == kCmd_Destroy) {
            return;
        }
    }
    m_prevCmd = m_curCmd.load();
    m_curCmd = kCmd_None;
}

void eLumoSoundMgr::Execute(const SCmd& cmd)
{
    switch (cmd.cmd) {
    case kCmd_Create: ThreadCreate(); break;
    case kCmd_Destroy: ThreadDestroy(); break;
    case kCmd_OnMapEnded: ThreadOnMapEnded(); break;
    case kCmd_OnMapStarted: ThreadOnMapStarted(); break;
    case kCmd_PauseAll: ThreadPauseAll(); break;
    case kCmd_PauseGameplaySounds: ThreadPauseGameplaySounds(); break;
    case kCmd_PlaySound: ThreadPlaySound(cmd.args.voice); break;
    case kCmd_ResumeAll: ThreadResumeAll(); break;
    case kCmd_ResumeGameplaySounds: ThreadResumeGameplaySounds(); break;
    case kCmd_StopAll: ThreadStopAll(); break;
    case kCmd_StopSound: ThreadStopSound(cmd.args.stop.sound, cmd.args.stop.fade); break;
    case kCmd_SetListenerPos: ThreadSetListenerPos(cmd.args.listener); break;
    case kCmd_SetMasterVolume: ThreadSetMasterVolume(cmd.args.value); break;
    case kCmd_SetMusicVolume: ThreadSetMusicVolume(cmd.args.value); break;
    case kCmd_SetSfxVolume: ThreadSetSfxVolume(cmd.args.value); break;
    case kCmd_SetVoiceVolume: ThreadSetVoiceVolume(cmd.args.value); break;
    case kCmd_UpdateSounds: ThreadUpdateSounds(cmd.args.value); break;
    case kCmd_UseRemoteSpeaker: ThreadUseRemoteSpeaker(cmd.args.flag); break;
    default: break;
    }
}

void eLumoSoundMgr::ThreadPlaySound(eLumoSound* voice)
{
    const eSoundData* const sound = voice->GetSoundData();
    // Listed before it is decided whether the voice may sound. Even a refused voice has to be
    // here, because ThreadUpdateSounds finds finished voices through m_playing and gives them
    // back.
    m_playing.AddTail(voice);
    ThreadAddActiveSoundData(sound);
    const bool streamed = sound->IsStreamed();
    int inUse = 0;
    {
        const cAutoLock pool(m_poolLock);
        inUse = streamed ? m_streamedInUse : m_nonstreamedInUse;
    }
    // The count already includes this voice, since AllocSound raised it on the caller's thread;
    // hence <= rather than <. With a limit of 8, the eighth voice starts freely and the ninth has
    // to cut another. Voices whose play command is still queued count too.
    if (inUse <= (streamed ? kStreamedLimit : kNonstreamedLimit)) {
        StartVoice(voice);
        return;
    }
    eLumoSound* const cut = FindVoiceToCut(streamed, sound->GetPriority());
    if (cut != nullptr) {
        // The cut voice stays in m_playing and keeps its place in the count until an update finds
        // it done, so the count can stand above the limit for a while.
        cut->Stop(0.0f);
        const_cast<eSoundData*>(cut->GetSoundData())->SetDropped(true);
        StartVoice(voice);
        return;
    }
    // Only prepared, it is marked for stopping; its first step ends it.
    voice->Stop(0.0f);
    const_cast<eSoundData*>(sound)->SetDropped(true);
}

// Picks the playing voice of the same kind with the lowest priority, none above the given one.
// Ties go to the earliest in the list, the one queued first. With priorities 5, 3, 3, 8 playing, a
// new sound of 4 cuts the first 3, a new sound of 3 does the same, and a new sound of 2 gets null.
eLumoSound* eLumoSoundMgr::FindVoiceToCut(bool streamed, int priority) const
{
    eLumoSound* found = nullptr;
    for (VoiceList::CIter it = m_playing.GetHead(); it != nullptr; it = it->GetNext()) {
        eLumoSound* const voice = it->GetValue();
        if (!voice->IsPlaying() || voice->GetSoundData()->IsStreamed() != streamed || voice->GetPriority() > priority) {
            continue;
        }
        if (found == nullptr || voice->GetPriority() < found->GetPriority()) {
            found = voice;
        }
    }
    return found;
}

void eLumoSoundMgr::StartVoice(eLumoSound* voice)
{
    voice->Create();
    const eSoundData* const sound = voice->GetSoundData();
    const int category = sound->GetCategory();
    // A sound outside the known categories keeps the volume Create gave it. The test treats the
    // category values from kCatMusic to kCatVO as one unbroken range.
    if (category < eSoundData::kCatMusic || category > eSoundData::kCatVO) {
        return;
    }
    // The category and master volumes multiply: 0.5 for effects and 0.8 for master give 0.4.
    const float bus = GetCategoryVolume(category) * m_masterVolume;
    if (category == eSoundData::kCatVO) {
        cLogInfo_("Playing VO with Volume: %f for file [%s]", bus, sound->GetFilename().Get());
    }
    voice->SetBusVolume(bus);
}

float eLumoSoundMgr::GetCategoryVolume(int category) const
{
    switch (category) {
    case eSoundData::kCatMusic: return m_musicVolume;
    case eSoundData::kCatSFX: return m_sfxVolume;
    case eSoundData::kCatVO: return m_voiceVolume;
    // StartVoice and ApplyBusVolumes filter out unknown categories before calling, so this is a
    // neutral factor for other callers.
    default: return 1.0f;
    }
}

void eLumoSoundMgr::ThreadUpdateSounds(float dt)
{
    VoiceList::CIter it = m_playing.GetHead();
    while (it != nullptr) {
        // Read before the step, because removing the node below would leave nothing to advance
        // from.
        const VoiceList::CIter next = it->GetNext();
        eLumoSound* const voice = it->GetValue();
        voice->Update(dt);
        const eSoundData* sound = nullptr;
        {
            // A reference the game takes now either comes first, and keeps the voice, or
            // finds the voice one generation on.
            const cAutoLock hold(voice->GetLock());
            // A finished voice that the game still references stays in the list and is tested
            // again at the next update.
            if (voice->IsDone() && voice->GetRefCount() == 0) {
                // Taken before Destroy, since the table entry below is found by this pointer.
                // Non-null also serves as the sign that the voice was retired.
                sound = voice->GetSoundData();
                voice->Destroy();
            }
        }
        if (sound != nullptr) {
            ThreadRemoveActiveSoundData(sound);
            m_playing.Remove(it);
            // Last, and outside the voice's lock: once in the free list, the voice can be
            // allocated and prepared by another thread at once.
            FreeSound(voice);
        }
        it = next;
    }
}

// Leaves the node in m_playing, so the caller must drop it from the list afterwards. The sound is
// read first because the table needs it and Destroy ends the voice's use.
void eLumoSoundMgr::ReturnToPool(eLumoSound* voice)
{
    ThreadRemoveActiveSoundData(voice->GetSoundData());
    voice->Destroy();
    FreeSound(voice);
}

void eLumoSoundMgr::ThreadStopSound(const eSoundData* sound, float fade)
{
    for (VoiceList::CIter it = m_playing.GetHead(); it != nullptr; it = it->GetNext()) {
        eLumoSound* const voice = it->GetValue();
        // The search goes on after a match, as one sound can be playing on several voices. They
        // are only told to stop here; a later update returns them.
        if (voice->GetSoundData() == sound) {
            voice->Stop(fade);
        }
    }
}

void eLumoSoundMgr::ThreadStopAll()
{
    // Destroy clears m_created before its own command, so a stop that is still queued at that
    // point can find it false and do nothing.
    if (!m_created) {
        return;
    }
    for (VoiceList::CIter it = m_playing.GetHead(); it != nullptr; it = it->GetNext()) {
        it->GetValue()->Stop(0.0f);
    }
}

void eLumoSoundMgr::ThreadPauseAll()
{
    // Reaches the voices in m_playing at this moment; a sound whose play command comes later in
    // the queue is not paused by it.
    for (VoiceList::CIter it = m_playing.GetHead(); it != nullptr; it = it->GetNext()) {
        it->GetValue()->Pause();
    }
}

void eLumoSoundMgr::ThreadResumeAll()
{
    for (VoiceList::CIter it = m_playing.GetHead(); it != nullptr; it = it->GetNext()) {
        eLumoSound* const voice = it->GetValue();
        // A voice added after the pause has nothing to undo, so it is not given a Resume without a
        // matching Pause.
        if (voice->GetPauseCount() > 0) {
            voice->Resume();
        }
    }
}

void eLumoSoundMgr::ThreadPauseGameplaySounds()
{
    m_gameplaySoundsPaused = true;
    for (VoiceList::CIter it = m_playing.GetHead(); it != nullptr; it = it->GetNext()) {
        eLumoSound* const voice = it->GetValue();
        // The mark goes on each playing voice, but the pause itself on those that follow gameplay,
        // so menu-like sounds carry on.
        voice->SetGameplaySoundsPaused(true);
        if (voice->IsPausedWithGameplay()) {
            voice->Pause();
        }
    }
    SetGameplayMarks(true);
}

void eLumoSoundMgr::ThreadResumeGameplaySounds()
{
    for (VoiceList::CIter it = m_playing.GetHead(); it != nullptr; it = it->GetNext()) {
        eLumoSound* const voice = it->GetValue();
        voice->SetGameplaySoundsPaused(false);
        if (voice->IsPausedWithGameplay()) {
            voice->Resume();
        }
    }
    SetGameplayMarks(false);
    m_gameplaySoundsPaused = false;
}

// Marks the free voices too, so one handed out while gameplay is paused already carries the state.
// The pool lock is needed because callers take voices from these lists on their own threads.
void eLumoSoundMgr::SetGameplayMarks(bool paused)
{
    const cAutoLock pool(m_poolLock);
    for (VoiceList* list : {&m_freeStreamed, &m_freeNonstreamed}) {
        for (VoiceList::CIter it = list->GetHead(); it != nullptr; it = it->GetNext()) {
            it->GetValue()->SetGameplaySoundsPaused(paused);
        }
    }
}

void eLumoSoundMgr::ThreadOnMapEnded()
{
    ThreadStopAll();
    // References do not keep a voice past the map: the game's handles miss from now on.
    for (VoiceList::CIter it = m_playing.GetHead(); it != nullptr; it = it->GetNext()) {
        ReturnToPool(it->GetValue());
    }
    // ReturnToPool leaves the nodes in place, which keeps the walk above valid; they are dropped
    // together here.
    m_playing.RemoveAll();
}

void eLumoSoundMgr::ThreadSetListenerPos(const SCmdSetListenerPos& frame)
{
    listenerPos.origin.Set(frame.pos[0], frame.pos[1], frame.pos[2]);
    listenerPos.basis[1].Set(frame.yAxis[0], frame.yAxis[1], frame.yAxis[2]);
    listenerPos.basis[2].Set(frame.zAxis[0], frame.zAxis[1], frame.zAxis[2]);
}

void eLumoSoundMgr::ThreadSetMasterVolume(float volume)
{
    m_masterVolume = volume;
    // With true the category argument is ignored, and each playing voice gets its own category's
    // volume times the new master.
    ApplyBusVolumes(true, eSoundData::kCatMusic);
}

void eLumoSoundMgr::ThreadSetMusicVolume(float volume)
{
    m_musicVolume = volume;
    ApplyBusVolumes(false, eSoundData::kCatMusic);
}

void eLumoSoundMgr::ThreadSetSfxVolume(float volume)
{
    m_sfxVolume = volume;
    ApplyBusVolumes(false, eSoundData::kCatSFX);
}

void eLumoSoundMgr::ThreadSetVoiceVolume(float volume)
{
    m_voiceVolume = volume;
    ApplyBusVolumes(false, eSoundData::kCatVO);
}

// Brings voices already playing up to date; ones started later read the stored volumes in
// StartVoice. The product is worked out afresh each time, so repeated changes do not build up:
// master 0.5 then 1.0 brings an effect back to its plain category volume.
void eLumoSoundMgr::ApplyBusVolumes(bool allCategories, int category)
{
    for (VoiceList::CIter it = m_playing.GetHead(); it != nullptr; it = it->GetNext()) {
        eLumoSound* const voice = it->GetValue();
        const int own = voice->GetSoundData()->GetCategory();
        const bool known = own >= eSoundData::kCatMusic && own <= eSoundData::kCatVO;
        if (known && (allCategories || own == category)) {
            voice->SetBusVolume(GetCategoryVolume(own) * m_masterVolume);
        }
    }
}

void eLumoSoundMgr::ThreadUseRemoteSpeaker(bool use)
{
    m_useRemoteSpeaker = use;
}

// ---- The active sound-data table -----------------------------------------------------------

void eLumoSoundMgr::ThreadAddActiveSoundData(const eSoundData* sound)
{
    const cAutoLock hold(m_activeDataLock);
    // There is room for one entry per voice. A full table drops the addition silently instead of
    // writing past its end.
    if (m_activeCount < kVoices) {
        m_activeSoundData[m_activeCount++] = sound;
    }
}

void eLumoSoundMgr::ThreadRemoveActiveSoundData(const eSoundData* sound)
{
    const cAutoLock hold(m_activeDataLock);
    for (int i = 0; i < m_activeCount; ++i) {
        if (m_activeSoundData[i] == sound) {
            m_activeSoundData[i] = m_activeSoundData[--m_activeCount];
        }
    }
}

bool eLumoSoundMgr::HasActiveInstance(const eSoundData& sound) const
{
    // The table has its own lock, so questions from other threads wait neither for the command
    // queue nor for the voice pools.
    const cAutoLock hold(m_activeDataLock);
    for (int i = 0; i < m_activeCount; ++i) {
        if (m_activeSoundData[i] == &sound) {
            return true;
        }
    }
    return false;
}

// Finds the nth active sound of one kind, counting from 0. With streamed, plain, streamed in the
// table, asking for streamed number 1 returns the third entry. A negative n or one past the last
// match gives null. Removal moves the last entry into the gap, so an index may mean another sound
// later.
const eSoundData* eLumoSoundMgr::GetSoundData(bool streamed, int n) const
{
    const cAutoLock hold(m_activeDataLock);
    for (int i = 0; i < m_activeCount; ++i) {
        if (m_activeSoundData[i]->IsStreamed() == streamed && n-- == 0) {
            return m_activeSoundData[i];
        }
    }
    return nullptr;
}

int eLumoSoundMgr::CountActive(bool streamed) const
{
    const cAutoLock hold(m_activeDataLock);
    int count = 0;
    for (int i = 0; i < m_activeCount; ++i) {
        count += m_activeSoundData[i]->IsStreamed() == streamed ? 1 : 0;
    }
    return count;
}

// Capped because a voice that was cut or refused keeps its table entry until an update retires it:
// with a limit of 4 and five entries, 4 is reported.
int eLumoSoundMgr::GetStreamedSoundDataCount() const
{
    return std::min(CountActive(true), kStreamedLimit);
}

int eLumoSoundMgr::GetNonstreamedSoundDataCount() const
{
    return std::min(CountActive(false), kNonstreamedLimit);
}

// ---- The voice pools -----------------------------------------------------------------------

eLumoSound* eLumoSoundMgr::AllocSound(bool streamed)
{
    // Taking the voice and raising the count share one lock, so ThreadPlaySound cannot see one
    // without the other. Voices leave at the head and return at the tail, so the one idle longest
    // is reused first.
    const cAutoLock pool(m_poolLock);
    VoiceList& list = streamed ? m_freeStreamed : m_freeNonstreamed;
    const VoiceList::CIter head = list.GetHead();
    if (head == nullptr) {
        LogVoicesInUse(streamed);
        return nullptr;
    }
    ++(streamed ? m_streamedInUse : m_nonstreamedInUse);
    eLumoSound* const voice = head->GetValue();
    list.Remove(head);
    return voice;
}

// Called by AllocSound with m_poolLock held, which keeps m_voices from being cleared during the
// walk.
void eLumoSoundMgr::LogVoicesInUse(bool streamed) const
{
    for (const eLumoSound* voice : m_voices) {
        const eSoundData* const sound = voice != nullptr ? voice->GetSoundData() : nullptr;
        if (sound != nullptr && voice->IsValid() && voice->IsStreamed() == streamed) {
            cLogInfo_("%s", sound->GetName());
        }
    }
}

void eLumoSoundMgr::FreeSound(eLumoSound* voice)
{
    const cAutoLock pool(m_poolLock);
    // Asks the voice for its fixed kind, not its sound, because Destroy has already run on it by
    // now.
    const bool streamed = voice->IsStreamed();
    (streamed ? m_freeStreamed : m_freeNonstreamed).AddTail(voice);
    --(streamed ? m_streamedInUse : m_nonstreamedInUse);
}
