/*
 * These tests step a single voice by hand, without manager, worker or output device, and read its
 * gains, volume and state directly. A voice is prepared with a sound and a listener, then created,
 * then updated with the time that has passed; Destroy frees it for the next sound. Because one
 * voice object is reused, the tests can also check that handles from an earlier use no longer
 * reach it.
 */
#include "SoundTestSupport.h"

#include "mAlgebra/mOCS.h"

namespace {

using namespace SoundTest;

// A voice without an engine: no source voice, so its state machine and gains are seen alone.
class eLumoSoundTest : public ::testing::Test {
protected:
    // The voice is given the address of the fixture's listener, so a test that wants another
    // listener changes m_listener before this call.
    void Prepare(const SoundSettings& settings, bool is3D, const mVec3& position, float fadeIn = 0.0f)
    {
        m_sound = std::make_unique<TestSound>(settings);
        m_voice.Precreate(m_sound->Get(), is3D, position.x, position.y, position.z, &m_listener, nullptr, nullptr, 0,
            fadeIn);
    }
    // Created and stepped once: playing.
    void Start()
    {
        m_voice.Create();
        m_voice.Update(0.0f);
    }

    mOCS m_listener = mOCS::Identity();
    std::unique_ptr<TestSound> m_sound;
    eLumoSound m_voice;
};

// The listener looks along +y with +x as its first axis; radii 2.5 and 10.
TEST_F(eLumoSoundTest, ThreeDGainsFollowTheSideOfTheListenerTheSoundIsOn)
{
    struct Case {
        mVec3 position;
        float left;
        float right;
    };
    // The gains hold the side only: at distance 5, between the radii, they still reach 1. The far
    // channel loses 1/90 for each degree off the line ahead or behind, so 45 degrees leave 0.5,
    // and 135 degrees, 45 from straight behind, leave 0.5 too.
    const Case cases[] = {
        {mVec3(2.5f, 0.0f, 0.0f), 1.0f, 1.0f},    // on the inner radius
        {mVec3(5.0f, 0.0f, 0.0f), 0.0f, 1.0f},    // 90 degrees towards the first axis
        {mVec3(-5.0f, 0.0f, 0.0f), 1.0f, 0.0f},   // 90 degrees the other way
        {mVec3(0.0f, 5.0f, 0.0f), 1.0f, 1.0f},    // straight ahead
        {mVec3(0.0f, -5.0f, 0.0f), 1.0f, 1.0f},   // straight behind
        {mVec3(5.0f, 5.0f, 0.0f), 0.5f, 1.0f},    // 45 degrees ahead to the first axis's side
        {mVec3(-5.0f, -5.0f, 0.0f), 1.0f, 0.5f},  // 135 degrees the other way
    };
    for (const Case& c : cases) {
        Prepare({}, true, c.position);
        Start();
        EXPECT_NEAR(m_voice.GetLeftGain(), c.left, 1e-4f) << c.position.x << " " << c.position.y;
        EXPECT_NEAR(m_voice.GetRightGain(), c.right, 1e-4f) << c.position.x << " " << c.position.y;
        // The voice must let go of its sound here, since the next Prepare replaces the sound and
        // reuses the voice.
        m_voice.Destroy();
    }
}

TEST_F(eLumoSoundTest, TheListenerFirstAxisIsRebuiltFromTheOtherTwo)
{
    // The axis is cleared, and the voice must write it back into the caller's listener: +y cross
    // +z gives +x.
    m_listener.basis[0].Set(0.0f, 0.0f, 0.0f);
    Prepare({}, true, mVec3(5.0f, 0.0f, 0.0f));
    Start();
    EXPECT_TRUE(m_listener.basis[0].ApproxEqual(mVec3(1.0f, 0.0f, 0.0f), 1e-6f));
}

TEST_F(eLumoSoundTest, AFadedStopLosesTheVolumeOverTheFadeTimeAndASecondStopChangesNothing)
{
    Prepare({.volume = 0.8f}, false, mVec3(0.0f));
    Start();
    ASSERT_TRUE(m_voice.IsPlaying());
    m_voice.Stop(2.0f);
    m_voice.Update(1.0f);
    EXPECT_NEAR(m_voice.GetVolume(), 0.4f, 1e-5f);
    // If this stop counted, the fade would restart from 0.4 at 0.2 a second and leave 0.3 after
    // the next half second, not 0.2.
    m_voice.Stop(2.0f);
    m_voice.Update(0.5f);
    EXPECT_NEAR(m_voice.GetVolume(), 0.2f, 1e-5f) << "still 0.4 a second";
    EXPECT_TRUE(m_voice.IsStopping());
    m_voice.Update(0.5f);
    EXPECT_TRUE(m_voice.IsDone());
}

TEST_F(eLumoSoundTest, AStopBeforeTheFirstStepEndsThePreparedVoice)
{
    Prepare({}, false, mVec3(0.0f));
    // The voice has been prepared but not created, so there is nothing to fade: one step of no
    // time ends it despite the fade of a second.
    m_voice.Stop(1.0f);
    m_voice.Update(0.0f);
    EXPECT_TRUE(m_voice.IsDone());
    EXPECT_EQ(m_sound->Get()->GetInstanceCount(), 0) << "it never started";
}

TEST_F(eLumoSoundTest, ALoopingSoundNeverEndsByItself)
{
    Prepare({.looping = true}, false, mVec3(0.0f));
    Start();
    // Ten seconds in steps of a tenth.
    for (int i = 0; i < 100; ++i) {
        m_voice.Update(0.1f);
    }
    EXPECT_TRUE(m_voice.IsPlaying());
    EXPECT_EQ(m_sound->Get()->GetInstanceCount(), 1);
    m_voice.Destroy();
    EXPECT_EQ(m_sound->Get()->GetInstanceCount(), 0);
}

TEST_F(eLumoSoundTest, AHandleOfARecycledVoiceReachesNothing)
{
    Prepare({.name = "First"}, false, mVec3(0.0f));
    const eLumoSoundHandle first(&m_voice);
    ASSERT_TRUE(first.AddRef(nullptr));
    // Destroy also drops the reference taken above, so the recycled voice starts its second use
    // with a count of 0.
    m_voice.Destroy();
    Prepare({.name = "Second"}, false, mVec3(0.0f));
    const eLumoSoundHandle second(&m_voice);
    EXPECT_FALSE(first.Stop(0.0f));
    EXPECT_FALSE(first.SetPos(mVec3(1.0f)));
    EXPECT_FALSE(first.Release());
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(m_voice.GetRefCount(), 0);
    Start();
    EXPECT_TRUE(second.IsPlaying()) << "the old handle's stop did not reach the new sound";
    EXPECT_EQ(eLumoSoundHandle().Get(), nullptr);
}

} // namespace
