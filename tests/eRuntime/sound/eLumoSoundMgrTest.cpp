/*
 * These tests drive the sound manager through its public calls and judge it by the samples that
 * come out of a capture device. Requests such as PlaySound or SetMasterVolume enter a command
 * queue, a frame starts a worker that carries them out, and the captured stereo output then shows
 * the result. A test therefore has to let frames pass, with Play or Frame, between a request and
 * the check of its effect. Handles, instance counts and the log show the state that cannot be
 * heard. The two life tests use the global manager directly, because they need it in its state
 * before Create and after Destroy.
 */
#include "SoundTestSupport.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <thread>

namespace {

using namespace SoundTest;

// An absolute tolerance on a channel's mean, not a share of the expected level, so expected
// silence can be checked with it as well.
constexpr float kTolerance = 0.003f;

class eLumoSoundMgrTest : public SoundMgrTest {};

// The bus volume of each category is its own volume times the master volume.
TEST_F(eLumoSoundMgrTest, SoundsPlayAtTheirVolumeTimesTheirBusVolume)
{
    struct Case {
        int category;
        float soundVolume;
        float master;
        float categoryVolume;
    };
    // The factors that should reach the output are 1, 0.6, 0.5, 0.25 and 0.4; the last is 0.8 of
    // the sound times 0.5 of the master times 1 of the voice category.
    const Case cases[] = {
        {eSoundData::kCatSFX, 1.0f, 1.0f, 1.0f},
        {eSoundData::kCatSFX, 0.6f, 1.0f, 1.0f},
        {eSoundData::kCatSFX, 1.0f, 1.0f, 0.5f},
        {eSoundData::kCatMusic, 1.0f, 0.5f, 0.5f},
        {eSoundData::kCatVO, 0.8f, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        // All four volumes are set in every round, so nothing carries over from the case before,
        // and the categories not under test stay at 1.
        m_mgr.SetMasterVolume(c.master);
        m_mgr.SetMusicVolume(c.category == eSoundData::kCatMusic ? c.categoryVolume : 1.0f);
        m_mgr.SetSfxVolume(c.category == eSoundData::kCatSFX ? c.categoryVolume : 1.0f);
        m_mgr.SetVoiceVolume(c.category == eSoundData::kCatVO ? c.categoryVolume : 1.0f);
        eSoundData* const sound = Sound({.category = c.category, .volume = c.soundVolume});
        eLumoSoundHandle handle;
        m_mgr.PlaySound(sound, 0.0f, &handle, 0);
        const ChannelMeans means = MeansOf(Play(0.2f));
        const float expected = kLevel * c.soundVolume * c.master * c.categoryVolume;
        EXPECT_NEAR(means.left, expected, kTolerance) << c.category << " " << c.soundVolume;
        EXPECT_NEAR(means.right, expected, kTolerance) << c.category << " " << c.soundVolume;
        // The stop is only a request. The short Play after it gives the old sound time to go, or
        // it would add to the next case's level.
        m_mgr.StopAll();
        Play(0.04f);
    }
}

// The steps build on each other: an effects volume of 0 leaves the music at full level, the music
// volume halves it, and the master volume halves it again to 0.25.
TEST_F(eLumoSoundMgrTest, ChangingACategoryVolumeReachesOnlyItsPlayingSounds)
{
    eSoundData* const music = Sound({.category = eSoundData::kCatMusic});
    m_mgr.PlaySound(music, 0.0f, nullptr, 0);
    Play(0.1f);
    m_mgr.SetSfxVolume(0.0f);
    EXPECT_NEAR(MeansOf(Play(0.1f)).left, kLevel, kTolerance);
    m_mgr.SetMusicVolume(0.5f);
    EXPECT_NEAR(MeansOf(Play(0.1f)).left, kLevel * 0.5f, kTolerance);
    m_mgr.SetMasterVolume(0.5f);
    EXPECT_NEAR(MeansOf(Play(0.1f)).left, kLevel * 0.25f, kTolerance);
    // The getters give back each volume as it was set; the product of 0.25 is found only in the
    // output.
    EXPECT_FLOAT_EQ(m_mgr.GetMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(m_mgr.GetMasterVolume(), 0.5f);
}

// The listener stands at the origin looking along +y, its first axis +x; radii 2.5 and 10.
TEST_F(eLumoSoundMgrTest, ThreeDSoundsAreLoudByDistanceAndBalancedBySide)
{
    struct Case {
        mVec3 position;
        float left;  // of the level
        float right;
    };
    // At 6.25 the distance lies (6.25 - 2.5) / (10 - 2.5) = 0.5 of the way between the radii,
    // which leaves half the level. A sound square to one side also loses the far channel, so only
    // one channel carries that half.
    const Case cases[] = {
        {mVec3(0.0f, 1.0f, 0.0f), 1.0f, 1.0f},      // inside the inner radius
        {mVec3(0.0f, 6.25f, 0.0f), 0.5f, 0.5f},     // ahead, half-way between the radii
        {mVec3(6.25f, 0.0f, 0.0f), 0.0f, 0.5f},     // on the first axis's side
        {mVec3(-6.25f, 0.0f, 0.0f), 0.5f, 0.0f},    // on the other side
        {mVec3(0.0f, -20.0f, 0.0f), 0.0f, 0.0f},    // beyond the outer radius
    };
    for (const Case& c : cases) {
        eSoundData* const sound = Sound({});
        m_mgr.PlaySound(sound, c.position, 0.0f, nullptr, 0);
        const ChannelMeans means = MeansOf(Play(0.2f));
        EXPECT_NEAR(means.left, kLevel * c.left, kTolerance) << c.position.x << " " << c.position.y;
        EXPECT_NEAR(means.right, kLevel * c.right, kTolerance) << c.position.x << " " << c.position.y;
        m_mgr.StopAll();
        Play(0.04f);
    }
}

TEST_F(eLumoSoundMgrTest, AMovedThreeDSoundFollowsItsPosition)
{
    eSoundData* const sound = Sound({});
    eLumoSoundHandle handle;
    m_mgr.PlaySound(sound, mVec3(6.25f, 0.0f, 0.0f), 0.0f, &handle, 0);
    // On the side of the first axis the left channel is silent, so a left level after the move can
    // only come from the new position.
    EXPECT_NEAR(MeansOf(Play(0.2f)).left, 0.0f, kTolerance);
    ASSERT_TRUE(handle.SetPos(mVec3(-6.25f, 0.0f, 0.0f)));
    const ChannelMeans means = MeansOf(Play(0.2f));
    EXPECT_NEAR(means.left, kLevel * 0.5f, kTolerance);
    EXPECT_NEAR(means.right, 0.0f, kTolerance);
}

TEST_F(eLumoSoundMgrTest, ALoopingSoundPlaysOnAndAOneShotEndsAndGoesBackToItsPool)
{
    // Both sounds are equally long, so looping is what tells them apart once 62.5 ms have gone by.
    eSoundData* const looping = Sound({.looping = true, .blocks = 4});  // 62.5 ms
    eSoundData* const oneShot = Sound({.name = "Once", .looping = false, .blocks = 4});
    eLumoSoundHandle loopHandle;
    eLumoSoundHandle oneShotHandle;
    m_mgr.PlaySound(looping, 0.0f, &loopHandle, 0);
    m_mgr.PlaySound(oneShot, 0.0f, &oneShotHandle, 0);
    // 40 ms is less than the 62.5 ms of the waves, so both voices must still be counted here, even
    // the one that does not loop.
    Play(0.04f);
    EXPECT_EQ(looping->GetInstanceCount(), 1);
    EXPECT_EQ(oneShot->GetInstanceCount(), 1);
    EXPECT_TRUE(m_mgr.HasActiveInstance(*oneShot));
    // A second is 16 times the length of the wave, so the loop has gone round many times and the
    // one-shot has long been over.
    const ChannelMeans means = MeansOf(Play(1.0f));
    EXPECT_NEAR(means.left, kLevel, kTolerance) << "the loop alone, long after the one-shot ended";
    EXPECT_TRUE(loopHandle.IsPlaying());
    // Nobody added a reference through this handle, so nothing held the voice back once its sound
    // had ended.
    EXPECT_FALSE(oneShotHandle.IsValid()) << "ended, released and recycled";
    EXPECT_EQ(oneShot->GetInstanceCount(), 0);
    EXPECT_FALSE(m_mgr.HasActiveInstance(*oneShot));
    EXPECT_TRUE(m_mgr.HasActiveInstance(*looping));
}

// The wave's last block goes on in silence after its 1700 frames: the loop leaves that out,
// so the level holds through every return from the wave's end to its start.
TEST_F(eLumoSoundMgrTest, ALoopGoesFromTheLastFrameOfItsWaveStraightIntoTheFirst)
{
    constexpr int kWaveFrames = 1700; // four blocks, the last with 300 frames of padding
    m_mgr.PlaySound(Sound({.frames = kWaveFrames}), 0.0f, nullptr, 0);
    const std::vector<float> samples = Play(0.5f);
    const size_t frames = samples.size() / 2;
    size_t first = 0;
    // The output starts with some silence before the voice is heard. Samples are interleaved, so
    // index 2 * first is the left channel of a frame.
    while (first < frames && samples[2 * first] < kLevel / 2) {
        ++first;
    }
    // This guards the count below, which would also be 0 if the sound had never started: first
    // would then equal frames and leave nothing to examine. At least 13600 frames must remain.
    ASSERT_GE(frames - first, size_t {8 * kWaveFrames}) << "eight loops and more";
    size_t quiet = 0;
    size_t firstQuiet = frames;
    for (size_t i = first; i < frames; ++i) {
        if (samples[2 * i] < kLevel / 2) {
            // Starts at frames, beyond any offset found here, so the minimum keeps the earliest
            // quiet frame. It serves the failure message, where a value near 1700 points to the
            // end of the wave.
            firstQuiet = std::min(firstQuiet, i - first);
            ++quiet;
        }
    }
    EXPECT_EQ(quiet, 0u) << "the first quiet frame " << firstQuiet << " frames into the sound";
}

// A reference separates the end of the sound from the return of its voice: the voice reports done,
// yet it stays valid and still counts as an instance of its sound.
TEST_F(eLumoSoundMgrTest, AReferenceKeepsAnEndedVoiceDoneUntilReleased)
{
    eSoundData* const oneShot = Sound({.looping = false, .blocks = 4});
    eLumoSoundHandle handle;
    m_mgr.PlaySound(oneShot, 0.0f, &handle, 0);
    ASSERT_TRUE(handle.AddRef(nullptr));
    Play(0.3f);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(oneShot->GetInstanceCount(), 1);
    // Giving up the reference is followed by one more frame before the check, and by then the
    // voice has been recycled and the instance count lowered.
    ASSERT_TRUE(handle.Release());
    Frame();
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(oneShot->GetInstanceCount(), 0);
}

// The fade starts from the sound's own volume: 0.8 over 2 seconds is a loss of 0.4 a second, so
// 0.4 is left after the first second.
TEST_F(eLumoSoundMgrTest, AFadedStopLowersTheVolumeUntilTheVoiceIsDone)
{
    eSoundData* const sound = Sound({.volume = 0.8f});
    eLumoSoundHandle handle;
    m_mgr.PlaySound(sound, 0.0f, &handle, 0);
    Play(0.2f);
    m_mgr.StopSound(sound, 2.0f);
    Play(1.0f);
    // An assertion that ends the test, since the next lines go through the pointer and a recycled
    // voice would give null.
    ASSERT_NE(handle.Get(), nullptr);
    EXPECT_NEAR(handle.Get()->GetVolume(), 0.4f, 0.01f);
    EXPECT_TRUE(handle.Get()->IsStopping());
    // During this tenth of a second the volume falls from 0.4 to 0.36, so the check takes a value
    // inside that span with a wider tolerance than the steady levels get.
    EXPECT_NEAR(MeansOf(Play(0.1f)).left, kLevel * 0.37f, 0.01f);
    // With this second 2.1 seconds have passed since the stop, just past the end of the fade, so
    // the voice is done and recycled.
    Play(1.0f);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(PeakOf(Play(0.1f)), 0.0f);
}

TEST_F(eLumoSoundMgrTest, AFadeInRaisesTheLevelOverItsTime)
{
    eSoundData* const sound = Sound({});
    m_mgr.PlaySound(sound, 1.0f, nullptr, 0);
    // Half a second covers only the first half of the fade, so the level has to stay below half.
    // The fade then runs out in the middle of the next block.
    const std::vector<float> first = Play(0.5f);
    EXPECT_LT(MeansOf(first).left, kLevel * 0.5f);
    EXPECT_NEAR(MeansOf(Play(1.0f)).left, kLevel, kTolerance);
}

// The worker does not stay alive between frames. Even a frame without requests gives it one
// command, the update of the sounds, which is why that is the previous command here while the
// current one is none.
TEST_F(eLumoSoundMgrTest, TheWorkerRunsOnDemandAndEndsWhenTheQueueIsEmpty)
{
    Frame();
    EXPECT_FALSE(m_mgr.IsRunning());
    EXPECT_EQ(m_mgr.GetCmdCur(), eLumoSoundMgr::kCmd_None);
    EXPECT_EQ(m_mgr.GetCmdPrev(), eLumoSoundMgr::kCmd_UpdateSounds);
    EXPECT_EQ(m_mgr.GetCmdCurCount(), 0);

    eSoundData* const sound = Sound({});
    m_mgr.PlaySound(sound, 0.0f, nullptr, 0);
    EXPECT_EQ(m_mgr.GetCmdCurCount(), 1) << "queued until the next frame starts the worker";
    // PlaySound alone makes nothing audible: no frame has run since, so the command is still
    // waiting.
    EXPECT_EQ(PeakOf(m_capture->TakeSamples()), 0.0f);
    Frame();
    EXPECT_EQ(m_mgr.GetCmdCurCount(), 0);
    EXPECT_FALSE(m_mgr.IsRunning());
}

// One command more than the queue can hold makes the caller wait while the full queue is carried
// out, and only then is the new command added. That leaves a count of 1, not 0 or the maximum.
TEST_F(eLumoSoundMgrTest, AFullQueueIsLoggedAndDrainedBeforeTheNextCommand)
{
    for (int i = 0; i < eLumoSoundMgr::kMaxCommands; ++i) {
        m_mgr.SetMasterVolume(0.5f);
    }
    EXPECT_EQ(m_mgr.GetCmdCurCount(), eLumoSoundMgr::kMaxCommands);
    // The capture begins after the queue has been filled, so the counted lines are those written
    // when the overflow lists the waiting commands.
    const LogCapture log;
    m_mgr.SetMusicVolume(0.25f);
    EXPECT_EQ(CountContaining(log, "Set Master Volume"), eLumoSoundMgr::kMaxCommands);
    EXPECT_EQ(m_mgr.GetCmdCurCount(), 1);
    // The drained commands were carried out and not thrown away, so the master volume has its new
    // value although no frame was run.
    EXPECT_FLOAT_EQ(m_mgr.GetMasterVolume(), 0.5f);
    // The highest count is kept as a record and does not fall when the queue is drained.
    EXPECT_EQ(m_mgr.GetCmdMaxCount(), eLumoSoundMgr::kMaxCommands);
}

// The overload without a position logs as 1A and the one with a position as 2A. Both name the
// sound, hence two lines with "Bell".
TEST_F(eLumoSoundMgrTest, PlayCallsLogTheirKind)
{
    eSoundData* const sound = Sound({.name = "Bell"});
    const LogCapture log;
    m_mgr.PlaySound(sound, 0.0f, nullptr, 0);
    m_mgr.PlaySound(sound, mVec3(0.0f), 0.0f, nullptr, 0);
    EXPECT_EQ(CountContaining(log, "Play a sound 1A [") , 1);
    EXPECT_EQ(CountContaining(log, "Play a sound 2A ["), 1);
    EXPECT_EQ(CountContaining(log, "Bell"), 2);
}

// Twenty non-streamed voices (four streamed) may play at once; the next one cuts the oldest
// of priority at most its own, or is dropped.
TEST_F(eLumoSoundMgrTest, OverTheLimitTheOldestVoiceIsCutOrTheNewSoundDropped)
{
    struct Case {
        bool streamed;
        int priority;
        bool cuts;
    };
    // A new sound of priority 0 may cut an equal one, so the oldest goes. At -1 it is below the
    // voices already playing and is itself dropped. Both pools follow the same rule with their own
    // limits.
    const Case cases[] = {{false, 0, true}, {false, -1, false}, {true, 0, true}, {true, -1, false}};
    for (const Case& c : cases) {
        const int limit = c.streamed ? eLumoSoundMgr::kStreamedLimit : eLumoSoundMgr::kNonstreamedLimit;
        // The dropped mark belongs to the sound data and not to the voice, so the first, the last
        // and the ones between need separate sounds to show which was hit.
        eSoundData* const first = Sound({.name = "First", .streamed = c.streamed});
        eSoundData* const others = Sound({.name = "Others", .streamed = c.streamed});
        eSoundData* const last = Sound({.name = "Last", .streamed = c.streamed, .priority = c.priority});
        eLumoSoundHandle firstHandle;
        eLumoSoundHandle lastHandle;
        m_mgr.PlaySound(first, 0.0f, &firstHandle, 0);
        // A frame of its own makes this voice older than the rest, so there is no doubt which one
        // is to be cut.
        Frame();
        // Counting from 1 brings the voices exactly to the limit, with the first sound included,
        // and the next sound is the one too many.
        for (int i = 1; i < limit; ++i) {
            m_mgr.PlaySound(others, 0.0f, nullptr, 0);
        }
        Frame();
        m_mgr.PlaySound(last, 0.0f, &lastHandle, 0);
        Play(0.1f);
        // A voice that is cut marks its sound as dropped, just as a refused new sound is marked,
        // so exactly one of the two flags is set in each case.
        EXPECT_EQ(first->WasDropped(), c.cuts) << c.streamed << " " << c.priority;
        EXPECT_EQ(last->WasDropped(), !c.cuts) << c.streamed << " " << c.priority;
        EXPECT_EQ(firstHandle.IsValid(), !c.cuts);
        EXPECT_EQ(lastHandle.IsValid(), c.cuts);
        // Ends the voices still playing, so the next case starts counting from none.
        m_mgr.OnMapEnded();
    }
}

// A voice is taken from the pool inside PlaySound itself, before the command is queued. An empty
// pool is therefore noticed at the call: the sound is marked, the queue does not grow and the
// caller's handle stays empty.
TEST_F(eLumoSoundMgrTest, WithEveryVoiceOfItsPoolTakenAPlayIsDroppedBeforeItIsQueued)
{
    eSoundData* const sound = Sound({.streamed = true});
    for (int i = 0; i < eLumoSoundMgr::kStreamedVoices; ++i) {
        m_mgr.PlaySound(sound, 0.0f, nullptr, 0);
    }
    const int queued = m_mgr.GetCmdCurCount();
    eLumoSoundHandle untouched;
    const LogCapture log;
    m_mgr.PlaySound(sound, 0.0f, &untouched, 0);
    EXPECT_TRUE(sound->WasDropped());
    EXPECT_EQ(m_mgr.GetCmdCurCount(), queued);
    EXPECT_EQ(untouched.Get(), nullptr);
    EXPECT_EQ(CountContaining(log, "Level"), eLumoSoundMgr::kStreamedVoices) << "the sounds holding the voices";
}

// Pauses are counted: two of them need two resumes, and the first resume must leave the voices
// silent.
TEST_F(eLumoSoundMgrTest, PausingAndResumingAllSilencesAndRestoresEveryVoice)
{
    eSoundData* const sound = Sound({});
    m_mgr.PlaySound(sound, 0.0f, nullptr, 0);
    Play(0.1f);
    m_mgr.PauseAll();
    m_mgr.PauseAll();
    Frame();
    EXPECT_EQ(PeakOf(Play(0.1f)), 0.0f);
    m_mgr.ResumeAll();
    EXPECT_EQ(PeakOf(Play(0.1f)), 0.0f) << "one pause is still in force";
    m_mgr.ResumeAll();
    Frame();
    EXPECT_NEAR(MeansOf(Play(0.2f)).left, kLevel, kTolerance);
}

TEST_F(eLumoSoundMgrTest, GameplayPausePausesOnlyTheSoundsThatPauseWithGameplay)
{
    eSoundData* const gameplay = Sound({.name = "Gameplay", .pauseWithGameplay = true});
    eSoundData* const menu = Sound({.name = "Menu", .pauseWithGameplay = false, .volume = 0.5f});
    // The position gives this sound half the level on the right and none on the left. With the
    // menu sound at 0.5 the right channel holds 1.0 for both and 0.5 for the menu sound alone.
    m_mgr.PlaySound(gameplay, mVec3(6.25f, 0.0f, 0.0f), 0.0f, nullptr, 0); // right channel only
    m_mgr.PlaySound(menu, 0.0f, nullptr, 0);
    Play(0.1f);
    m_mgr.PauseGameplaySounds();
    Frame();
    EXPECT_TRUE(m_mgr.IsGameplaySoundsPaused());
    ChannelMeans means = MeansOf(Play(0.2f));
    EXPECT_NEAR(means.right, kLevel * 0.5f, kTolerance) << "the menu sound alone";
    m_mgr.ResumeGameplaySounds();
    Frame();
    EXPECT_FALSE(m_mgr.IsGameplaySoundsPaused());
    means = MeansOf(Play(0.2f));
    EXPECT_NEAR(means.right, kLevel, kTolerance);
}

// A resume without a pause must not leave credit that swallows the next pause.
TEST_F(eLumoSoundMgrTest, AResumeWithoutAPauseLeavesThePauseCountAtZero)
{
    eSoundData* const sound = Sound({});
    eLumoSoundHandle handle;
    m_mgr.PlaySound(sound, 0.0f, &handle, 0);
    Play(0.1f);
    m_mgr.ResumeGameplaySounds();
    m_mgr.ResumeGameplaySounds();
    Frame();
    m_capture->TakeSamples();
    ASSERT_NE(handle.Get(), nullptr);
    EXPECT_EQ(handle.Get()->GetPauseCount(), 0);
    m_mgr.PauseGameplaySounds();
    Frame();
    // Had the two resumes been counted below zero, this pause would only have brought the count to
    // -1 and the sound would have played on.
    EXPECT_EQ(handle.Get()->GetPauseCount(), 1);
    EXPECT_EQ(handle.Get()->GetState(), eLumoSound::kState_Paused);
    EXPECT_EQ(PeakOf(Play(0.1f)), 0.0f);
    m_mgr.ResumeGameplaySounds();
    EXPECT_NEAR(MeansOf(Play(0.2f)).left, kLevel, kTolerance) << "the one pause is undone by one resume";
}

TEST_F(eLumoSoundMgrTest, MapEndReturnsEveryVoiceAndOldHandlesNoLongerReachThem)
{
    eSoundData* const held = Sound({.name = "Held"});
    eLumoSoundHandle heldHandle;
    m_mgr.PlaySound(held, 0.0f, &heldHandle, 0);
    Play(0.1f);
    // The reference would normally hold the voice. The end of the map has to take it back all the
    // same, and the plain pointer kept below lets the test look at the voice after its handle has
    // gone stale.
    ASSERT_TRUE(heldHandle.AddRef(nullptr));
    eLumoSound* const voice = heldHandle.Get();
    m_mgr.OnMapEnded();
    EXPECT_FALSE(m_mgr.IsRunning());
    EXPECT_FALSE(heldHandle.IsValid());
    EXPECT_FALSE(m_mgr.HasActiveInstance(*held));
    EXPECT_EQ(voice->GetRefCount(), 0) << "the map's references end with it";

    // Every voice of the pool can be had again, the recycled one among them.
    eSoundData* const next = Sound({.name = "Next"});
    // Asking for as many voices as the pool has can succeed only if the one that was held has
    // really been returned.
    std::vector<eLumoSoundHandle> handles(eLumoSoundMgr::kNonstreamedVoices);
    for (eLumoSoundHandle& handle : handles) {
        m_mgr.PlaySound(next, 0.0f, &handle, 0);
    }
    EXPECT_FALSE(next->WasDropped());
    const auto reused = std::find_if(handles.begin(), handles.end(),
        [voice](const eLumoSoundHandle& handle) { return handle.Get() == voice; });
    ASSERT_NE(reused, handles.end());
    // The voice now belongs to another sound, so the old handle must neither stop it nor lower its
    // reference count, although both handles lead to the same object.
    EXPECT_FALSE(heldHandle.Stop(0.0f)) << "the stale handle misses";
    EXPECT_FALSE(heldHandle.Release());
    EXPECT_TRUE(reused->IsValid());
    EXPECT_EQ(voice->GetRefCount(), 0);
}

TEST(eLumoSoundMgrLifeTest, RequestsOutsideCreateAndDestroyAreRefused)
{
    eLumoSoundMgr& mgr = g_LumoSoundMgr;
    ASSERT_FALSE(mgr.IsCreated());
    TestSound sound({});
    // The same requests run twice, once before Create and once after Destroy. Each must return
    // without queuing anything, and PlaySound must leave the handle empty.
    auto request = [&mgr, &sound] {
        mgr.SetListenerPos(mOCS::Identity());
        mgr.SetMasterVolume(0.5f);
        mgr.SetMusicVolume(0.5f);
        mgr.SetSfxVolume(0.5f);
        mgr.SetVoiceVolume(0.5f);
        mgr.UseRemoteSpeaker(false);
        mgr.AddCmd(eLumoSoundMgr::kCmd_PauseAll);
        mgr.Update(kFrame);
        eLumoSoundHandle handle;
        mgr.PlaySound(sound.Get(), 0.0f, &handle, 0);
        EXPECT_EQ(handle.Get(), nullptr);
        mgr.OnMapEnded();
    };
    request();
    EXPECT_EQ(mgr.GetCmdCurCount(), 0);
    mgr.Create(1 << 20);
    mgr.Destroy();
    request();
    EXPECT_EQ(mgr.GetCmdCurCount(), 0);
    EXPECT_FALSE(mgr.IsRunning());
    // The refused requests asked for 0.5, so a master volume of 1 shows that none of them got
    // through.
    EXPECT_FLOAT_EQ(mgr.GetMasterVolume(), 1.0f);
}

TEST(eLumoSoundMgrLifeTest, LossOfTheOutputDeviceMarksTheEngineForARestart)
{
    eLumoSoundMgr& mgr = g_LumoSoundMgr;
    mgr.Create(1 << 20);
    // Cleared first, so the value checked below can come only from the event pushed here.
    eLumoSoundMgr::s_audioErrorRestart = 0;
    SDL_Event event {};
    event.type = SDL_AUDIODEVICEREMOVED;
    // SDL calls its event watchers from within SDL_PushEvent, so the result can be checked at
    // once, without pumping events.
    SDL_PushEvent(&event);
    EXPECT_EQ(eLumoSoundMgr::s_audioErrorRestart.load(), 30);
    mgr.Destroy();
    // The pushed event would otherwise stay in SDL's queue, which is shared by the whole process,
    // and reach a later test.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// The game stops, moves and references voices while the worker steps them; every one of
// those touches goes through the voice's lock.
TEST_F(eLumoSoundMgrTest, TheGameAndTheWorkerShareVoicesSafely)
{
    std::vector<eSoundData*> sounds;
    for (int i = 0; i < 8; ++i) {
        // Even sounds loop and last until they are stopped, odd ones end by themselves, so voices
        // are recycled both ways during the rounds.
        sounds.push_back(Sound({.looping = (i % 2) == 0, .blocks = 2}));
    }
    std::vector<eLumoSoundHandle> handles(eLumoSoundMgr::kNonstreamedVoices);
    for (int round = 0; round < 40; ++round) {
        for (size_t i = 0; i < handles.size(); ++i) {
            // Only handles whose voice has gone get a new sound; the others keep theirs across
            // rounds and are touched again.
            if (!handles[i].IsValid()) {
                const mVec3 position(float(i % 7) - 3.0f, float(round % 5), 0.0f);
                m_mgr.PlaySound(sounds[i % sounds.size()], position, 0.0f, &handles[i], 0);
            }
        }
        // The worker runs on while the game touches the voices.
        m_mgr.Update(kFrame);
        for (size_t i = 0; i < handles.size(); ++i) {
            // The result is not checked, because the worker may have recycled the voice since the
            // handle was filled.
            handles[i].SetPos(mVec3(float(round), float(i), 0.0f));
            // Release is called only where AddRef succeeded, which keeps the references balanced
            // when the voice vanishes in between.
            if (handles[i].AddRef(nullptr)) {
                handles[i].Release();
            }
            // Each handle is stopped in every fifth round, those with an even index at once and
            // the odd ones with a short fade, so both kinds of stop meet the running worker.
            if ((i + round) % 5 == 0) {
                handles[i].Stop((i % 2) == 0 ? 0.0f : 0.05f);
            }
        }
        // Mixes one frame's worth of output while the worker may still be busy; only then does the
        // round wait for it, so the next one starts with the worker at rest.
        m_capture->Mix(static_cast<uint32_t>(kFrame * kRate));
        m_mgr.WaitForFinish();
    }
    m_mgr.OnMapEnded();
    // After all the rounds each start must have been matched by one end. A lost or doubled recycle
    // would leave a count other than 0.
    for (const eSoundData* sound : sounds) {
        EXPECT_EQ(sound->GetInstanceCount(), 0);
        EXPECT_FALSE(m_mgr.HasActiveInstance(*sound));
    }
    EXPECT_EQ(m_mgr.GetNonstreamedSoundDataCount(), 0);
}

} // namespace
