/*
 * Plays one sound on a source voice, as a state machine driven by Update. Precreate binds the
 * sound and builds the voice, Create submits the samples, and the next Update draws pitch and
 * volume and starts playback. From there it goes through pausing or a fade-out to done, and
 * Destroy frees the voice so that the object can be used again. Public calls share the state under
 * m_lock, which is taken again in nested calls and so must be re-entrant. The end-of-stream
 * callback sets only an atomic flag, which Update collects.
 */
#include "eRuntime/sound/eLumoSound.h"

#include "eRuntime/sound/eSoundData.h"
#include "eRuntime/sound/eSoundWaveData.h"

#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cRandom.h"
#include "mAlgebra/mOCS.h"
#include "osAudio/osAudioEngine.h"
#include "osAudio/osAudioMasteringVoice.h"
#include "osAudio/osAudioSourceVoice.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSemitoneRatio = 1.0594631433486938f; // 2 ^ (1 ÷ 12)
constexpr float kDegreesPerRadian = 57.29578f;
// One octave up, the same as twelve steps of kSemitoneRatio.
constexpr float kMaxFrequencyRatio = 2.0f;

float Draw()
{
    // The worker draws: the local generator is the one any thread may use.
    return cIRandUnit();
}

} // namespace

eLumoSound::eLumoSound(bool streamed) : m_streamed(streamed) { }

eLumoSound::~eLumoSound()
{
    // StopAndFlush and DestroyVoice come before the members go away, because the voice holds this
    // object as its callback and plays from buffers described here.
    const cAutoLock hold(m_lock);
    if (m_sourceVoice != nullptr) {
        StopAndFlush();
        m_sourceVoice->DestroyVoice();
        m_sourceVoice = nullptr;
    }
}

// Resets the object for a new sound. It does not free an earlier voice, so Destroy must have run
// before the object is used again. The sound must not be null; the engine may be, and then no
// voice is made.
void eLumoSound::Precreate(const eSoundData* sound, bool is3D, float x, float y, float z, mOCS* listener,
    osAudioEngine* engine, osAudioMasteringVoice* masterVoice, int offset, float fadeIn)
{
    const cAutoLock hold(m_lock);
    m_sound = sound;
    m_is3D = is3D;
    m_position.Set(x, y, z);
    m_listener = listener;
    m_engine = engine;
    m_masterVoice = masterVoice;
    m_startOffset = offset;
    m_state = kState_Prepared;
    m_streamed = sound->IsStreamed();
    m_entity = nullptr;
    m_priority = 0;
    // A sound prepared during a gameplay pause starts out with one pause held against it, if it is
    // of the kind that pauses with gameplay.
    m_pauseCount = m_gameplayPaused && sound->PausesWithGameplay() ? 1 : 0;

    m_pitch = 1.0f;
    m_volume = 1.0f;
    m_busVolume = 1.0f;
    m_currentVolume = 1.0f;
    m_fadeOutRate = 0.0f;
    m_stopRequested = false;
    m_counted = false;
    m_leftGain = 1.0f;
    m_rightGain = 1.0f;
    // With a fade-in of 2 seconds the level starts at 0 and rises by 0.5 per second; without one
    // it starts at 1 and Update leaves it alone.
    m_fadeLevel = fadeIn > 0.0f ? 0.0f : 1.0f;
    m_fadeInRate = fadeIn > 0.0f ? 1.0f / fadeIn : 0.0f;
    m_radiusSpan = sound->GetOuterRadius() - sound->GetInnerRadius();
    m_ended = false;
    m_streamEnd = false;

    // The sound, engine and gains must be set by now: CreateSourceVoice reads the wave data
    // through m_sound and sends the gains to the new voice.
    CreateSourceVoice();
    FillBuffers();
}

void eLumoSound::CreateSourceVoice()
{
    const eSoundWaveData* const wave = m_sound->GetWaveData();
    // Leaves m_sourceVoice null, which the other methods accept: the sound still moves through its
    // states, only silently.
    if (m_engine == nullptr || wave == nullptr || !wave->HasSamples()) {
        return;
    }
    // The voice plays the samples decoded at load: the mixer then reads them as they are.
    const eWaveFormat& f = wave->GetFormat();
    // The size of one frame in bytes: 4 for 16-bit stereo. Multiplied by the sample rate it gives
    // the bytes per second.
    const uint16_t frameBytes = static_cast<uint16_t>(f.channels * sizeof(int16_t));
    const osAudioWaveFormat format {osAudio_FormatPcm, f.channels, f.samplesPerSec, f.samplesPerSec * frameBytes,
        frameBytes, 16, 0};
    const osAudioResult result = m_engine->CreateSourceVoice(&m_sourceVoice, format, osAudio_VoiceUseFilter,
        kMaxFrequencyRatio, this, m_masterVoice);
    if (result != osAudioResult_Ok) {
        cLogWarn_("eLumoSound: no source voice for [%s] (error 0x%08X).", m_sound->GetName(), result);
        m_sourceVoice = nullptr;
        return;
    }
    UpdateOutputMatrix();
}

void eLumoSound::FillBuffers()
{
    const eSoundWaveData* const wave = m_sound->GetWaveData();
    const uint8_t* const data = wave != nullptr ? reinterpret_cast<const uint8_t*>(wave->GetPcmSamples()) : nullptr;
    const uint32_t size = wave != nullptr ? wave->GetPcmSize() : 0;
    // The one-shot buffer marks the end of the stream, which leads to OnStreamEnd; the looping one
    // repeats without end and carries no such mark. Both point into the wave data and copy
    // nothing, so that data must outlive the playback.
    m_oneShotBuffer = {osAudio_EndOfStream, size, data, 0, 0, 0, 0, 0, nullptr};
    m_loopingBuffer = {0, size, data, 0, 0, 0, 0, osAudio_LoopInfinite, nullptr};
}

void eLumoSound::Create()
{
    const cAutoLock hold(m_lock);
    m_state = kState_Created;
    if (m_sourceVoice == nullptr) {
        return;
    }
    // A local copy, so that setting the context leaves the prepared buffer as it was.
    osAudioBuffer buffer = m_sound->IsLooping() ? m_loopingBuffer : m_oneShotBuffer;
    // No callback reads it; the sound's samples go along, as the submission has always passed them.
    buffer.context = const_cast<eSoundWaveData*>(m_sound->GetWaveData());
    m_sourceVoice->SubmitSourceBuffer(&buffer);
}

void eLumoSound::InitSoundParams()
{
    const float r1 = Draw();
    const float r2 = Draw();
    const float minPitch = m_sound->GetMinPitchSemitone();
    const float minVolume = m_sound->GetMinVolume();
    // The draw picks a point between the two semitone limits, and the power turns it into a
    // frequency ratio: 0 semitones give 1, 12 give about 2 and -12 about 0.5.
    m_pitch = std::pow(kSemitoneRatio, minPitch + (m_sound->GetMaxPitchSemitone() - minPitch) * r1);
    m_volume = minVolume + (m_sound->GetMaxVolume() - minVolume) * r2;
    m_currentVolume = m_busVolume * m_volume;
    ApplyVolume(m_currentVolume);
}

// Takes no lock of its own; Update calls it with the lock held. A second call while playing does
// nothing.
void eLumoSound::Play()
{
    if (m_state == kState_Playing) {
        return;
    }
    const float volume = m_fadeLevel * m_volume * m_busVolume;
    if (m_is3D) {
        m_currentVolume = volume;
        Update3DSound();
    } else {
        ApplyVolume(volume);
    }
    if (m_sourceVoice != nullptr) {
        m_sourceVoice->Start();
    }
    // m_counted pairs this with the removal in Destroy, so a sound is counted once however often
    // it starts, and one that never started is not subtracted.
    if (!m_counted) {
        CountInstance(true);
        m_counted = true;
    }
    m_state = kState_Playing;
}

void eLumoSound::Update(float dt)
{
    const cAutoLock hold(m_lock);
    switch (m_state) {
    case kState_Prepared:
        // A stop that arrived before Create ends the sound here, before any samples were
        // submitted.
        if (m_stopRequested) {
            m_fadeOutRate = 0.0f;
            m_state = kState_Done;
            m_stopRequested = false;
        }
        break;
    case kState_Created:
        // The stop request was made while the sound was still prepared, and Create ran before the
        // next Update. The submitted buffer is flushed without having been heard.
        if (m_stopRequested) {
            StopNow();
            m_stopRequested = false;
            break;
        }
        InitSoundParams();
        Play();
        if (m_pauseCount > 0) {
            Pause();
            m_state = kState_Paused;
        }
        break;
    case kState_Playing:
        // Without a source voice nothing will ever signal the end: the sound is over at once.
        if (m_streamEnd.exchange(false) || m_sourceVoice == nullptr) {
            m_ended = true;
        }
        if (m_is3D) {
            Update3DSound();
        }
        if (m_fadeLevel < 1.0f) {
            m_fadeLevel = std::min(m_fadeLevel + m_fadeInRate * dt, 1.0f);
            ApplyVolume(m_volume * m_fadeLevel * m_busVolume);
        }
        if (m_ended && !m_sound->IsLooping()) {
            StopAndFlush();
            m_state = kState_Done;
        }
        break;
    case kState_Stopping:
        // Lowers m_volume itself, so the fade works on the drawn volume and the bus volume still
        // applies on top.
        m_volume -= m_fadeOutRate * dt;
        if (m_volume <= 0.0f) {
            m_volume = 0.0f;
            StopNow();
        } else {
            m_currentVolume = m_busVolume * m_volume;
            if (m_is3D) {
                Update3DSound();
            } else {
                ApplyVolume(m_currentVolume);
            }
        }
        break;
    default:
        break;
    }
}

void eLumoSound::Stop(float fade)
{
    const cAutoLock hold(m_lock);
    // Nothing is playing yet, so the request is only noted and Update acts on it. The fade time is
    // dropped.
    if (m_state == kState_Prepared) {
        m_stopRequested = true;
        return;
    }
    if (fade <= 0.0f) {
        StopNow();
    } else if (m_state != kState_Stopping) {
        // The rate is chosen so that the volume reaches 0 after the given time: 0.8 over 2 seconds
        // falls by 0.4 per second. A further stop with a fade does not restart it, while one
        // without a fade cuts the sound at once.
        m_fadeOutRate = m_volume / fade;
        m_state = kState_Stopping;
    }
}

void eLumoSound::StopNow()
{
    StopAndFlush();
    m_fadeOutRate = 0.0f;
    m_state = kState_Done;
}

void eLumoSound::StopAndFlush()
{
    if (m_sourceVoice != nullptr) {
        // Stopping alone keeps the queued buffers, so they are flushed as well.
        m_sourceVoice->Stop();
        m_sourceVoice->FlushSourceBuffers();
    }
}

void eLumoSound::Pause()
{
    const cAutoLock hold(m_lock);
    // A sound that is not being heard only gathers the pause in its count; Update looks at the
    // count when it starts the sound.
    if (m_state != kState_Playing && m_state != kState_Stopping) {
        ++m_pauseCount;
        return;
    }
    // With no voice or nothing queued there is nothing to halt, and the count stays as it was. The
    // check also guards the use of m_sourceVoice below.
    if (!HasBuffersQueued()) {
        return;
    }
    m_sourceVoice->Stop();
    m_state = kState_Paused;
    ++m_pauseCount;
}

void eLumoSound::Resume()
{
    const cAutoLock hold(m_lock);
    // A count below 0 would swallow the next pause.
    m_pauseCount = std::max(m_pauseCount - 1, 0);
    // Playback goes on only when the last pause is lifted. A fade rate other than 0 shows that the
    // sound was fading out when it was paused, so it returns to that state.
    if (m_state == kState_Paused && m_pauseCount == 0 && HasBuffersQueued()) {
        m_sourceVoice->Start();
        m_state = m_fadeOutRate != 0.0f ? kState_Stopping : kState_Playing;
    }
}

bool eLumoSound::HasBuffersQueued() const
{
    if (m_sourceVoice == nullptr) {
        return false;
    }
    osAudioVoiceState state {};
    m_sourceVoice->GetState(&state);
    return state.buffersQueued > 0;
}

void eLumoSound::Destroy()
{
    const cAutoLock hold(m_lock);
    m_state = kState_Idle;
    m_entity = nullptr;
    if (m_sourceVoice != nullptr) {
        StopAndFlush();
        m_sourceVoice->DestroyVoice();
        m_sourceVoice = nullptr;
    }
    m_ended = false;
    m_streamEnd = false;
    if (m_counted) {
        CountInstance(false);
        m_counted = false;
    }
    // Old holders are no longer this voice's: their handles miss and their references lapse.
    m_refCount = 0;
    ++m_generation;
}

void eLumoSound::CountInstance(bool add)
{
    // The counter is the sound's run-time state, kept by its voices.
    eSoundData* const sound = const_cast<eSoundData*>(m_sound);
    add ? sound->AddInstance() : sound->RemoveInstance();
}

void eLumoSound::ApplyVolume(float volume)
{
    if (m_sourceVoice != nullptr) {
        m_sourceVoice->SetVolume(volume);
    }
}

void eLumoSound::Update3DSound()
{
    mVec3 d;
    d.Sub(m_position, m_listener->origin);
    const float dist = d.Length();
    const float outer = m_sound->GetOuterRadius();
    const float inner = m_sound->GetInnerRadius();
    // Beyond the outer radius the sound is silent, and the left and right gains keep their last
    // values.
    if (dist > outer) {
        ApplyVolume(0.0f);
        return;
    }
    // The gain falls evenly between the radii: with an inner radius of 10 and an outer of 30, a
    // distance of 15 gives 1 - 5 / 20 = 0.75. Equal radii never reach the division, since the
    // distance is then either within the inner or beyond the outer one.
    const float gain = dist <= inner ? 1.0f : 1.0f - (dist - inner) / m_radiusSpan;
    ApplyVolume(m_currentVolume * gain);

    mBasis& axes = m_listener->basis;
    // Rebuilds the first axis from the other two in the listener's own basis, so the listener is
    // changed for whoever else shares it.
    axes[0].Cross(axes[1], axes[2]);
    // A source exactly at the listener has no direction, and normalising it would divide by zero.
    if (dist != 0.0f) {
        d.Normalize();
    }
    if (dist <= inner) {
        m_leftGain = 1.0f;
        m_rightGain = 1.0f;
    } else {
        // The clamp keeps rounding from pushing the dot product outside the range of acos, which
        // would give NaN.
        const float a = std::acos(std::clamp(axes[1].Dot(d), -1.0f, 1.0f)) * kDegreesPerRadian;
        if (axes[0].Dot(d) >= 0.0f) {
            // The ear away from the sound is turned down: at 0 or 180 degrees from axes[1] its
            // gain is 1, at 45 degrees 0.5, and at 90 degrees, fully to the side, 0.
            m_leftGain = std::fabs(a / 180.0f - 0.5f) * 2.0f;
            m_rightGain = 1.0f;
        } else {
            // The mirror image for the other side: at 90 degrees turned is 270, and |90 / 180 -
            // 0.5| * 2 = 0.
            const float turned = 360.0f - a;
            m_rightGain = std::fabs((turned - 180.0f) / 180.0f - 0.5f) * 2.0f;
            m_leftGain = 1.0f;
        }
    }
    UpdateOutputMatrix();
}

void eLumoSound::UpdateOutputMatrix()
{
    if (m_sourceVoice == nullptr || m_masterVoice == nullptr) {
        return;
    }
    osAudioVoiceDetails source {};
    osAudioVoiceDetails master {};
    m_sourceVoice->GetVoiceDetails(&source);
    m_masterVoice->GetVoiceDetails(&master);
    // At most two channels in and out: a mono row, or the stereo diagonal.
    float matrix[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (source.inputChannels == 1) {
        matrix[0] = m_leftGain;
        matrix[1] = m_rightGain;
    } else if (source.inputChannels == 2) {
        matrix[0] = m_leftGain;
        matrix[3] = m_rightGain;
    }
    if (source.inputChannels > 2 || master.inputChannels > 2) {
        return;
    }
    m_sourceVoice->SetOutputMatrix(m_masterVoice, source.inputChannels, master.inputChannels, matrix);
}

void eLumoSound::OnStreamEnd()
{
    // Does not take m_lock, so the audio engine's callback never waits for a thread that holds it.
    // Update acts on the flag.
    m_streamEnd = true;
}

void eLumoSound::SetPos(const mVec3& position)
{
    const cAutoLock hold(m_lock);
    // Heard from the next Update that recomputes the 3D gains.
    m_position = position;
}

mVec3 eLumoSound::GetPos() const
{
    const cAutoLock hold(m_lock);
    return m_position;
}

void eLumoSound::SetBusVolume(float busVolume)
{
    const cAutoLock hold(m_lock);
    m_busVolume = busVolume;
    m_currentVolume = m_volume * m_busVolume;
    ApplyVolume(m_currentVolume);
}

float eLumoSound::GetBusVolume() const
{
    const cAutoLock hold(m_lock);
    return m_busVolume;
}

float eLumoSound::GetVolume() const
{
    const cAutoLock hold(m_lock);
    // The sound's own volume, without the bus, the fade-in or the distance. It falls during a
    // fade-out.
    return m_volume;
}

float eLumoSound::GetPitch() const
{
    const cAutoLock hold(m_lock);
    return m_pitch;
}

int eLumoSound::GetPriority() const
{
    const cAutoLock hold(m_lock);
    return m_priority;
}

int eLumoSound::GetOffset() const
{
    const cAutoLock hold(m_lock);
    return m_startOffset;
}

const eSoundData* eLumoSound::GetSoundData() const
{
    const cAutoLock hold(m_lock);
    return m_sound;
}

gcEntity* eLumoSound::GetEntity() const
{
    const cAutoLock hold(m_lock);
    return m_entity;
}

void eLumoSound::AddRef(gcEntity* entity)
{
    const cAutoLock hold(m_lock);
    ++m_refCount;
    // One entity is remembered, that of the latest caller, however many references are held.
    m_entity = entity;
}

void eLumoSound::Release()
{
    const cAutoLock hold(m_lock);
    --m_refCount;
}

int eLumoSound::GetRefCount() const
{
    const cAutoLock hold(m_lock);
    return m_refCount;
}

int eLumoSound::GetPauseCount() const
{
    const cAutoLock hold(m_lock);
    return m_pauseCount;
}

void eLumoSound::SetPauseCount(int count)
{
    const cAutoLock hold(m_lock);
    // Changes the count alone; the voice is neither stopped nor started here.
    m_pauseCount = count;
}

bool eLumoSound::IsPaused() const
{
    const cAutoLock hold(m_lock);
    return m_pauseCount > 0;
}

void eLumoSound::SetGameplaySoundsPaused(bool paused)
{
    const cAutoLock hold(m_lock);
    // Precreate reads this for the next sound; a voice that is already playing is not touched.
    m_gameplayPaused = paused;
}

bool eLumoSound::IsPausedWithGameplay() const
{
    const cAutoLock hold(m_lock);
    // Before the first Precreate there may be no sound to ask.
    return m_sound != nullptr && m_sound->PausesWithGameplay();
}

// These four each read the state under the lock, but it may have moved on by the time the caller
// acts on the answer.
bool eLumoSound::IsValid() const { return GetState() != kState_Idle; }
bool eLumoSound::IsPlaying() const { return GetState() == kState_Playing; }
bool eLumoSound::IsStopping() const { return GetState() == kState_Stopping; }
bool eLumoSound::IsDone() const { return GetState() == kState_Done; }

bool eLumoSound::IsStreamed() const
{
    const cAutoLock hold(m_lock);
    return m_streamed;
}

eLumoSound::EState eLumoSound::GetState() const
{
    const cAutoLock hold(m_lock);
    return static_cast<EState>(m_state);
}

float eLumoSound::GetLeftGain() const
{
    const cAutoLock hold(m_lock);
    return m_leftGain;
}

float eLumoSound::GetRightGain() const
{
    const cAutoLock hold(m_lock);
    return m_rightGain;
}

uint32_t eLumoSound::GetGeneration() const
{
    const cAutoLock hold(m_lock);
    // Destroy raises this number, so a holder that noted the earlier one can tell that the object
    // now serves another sound.
    return m_generation;
}
