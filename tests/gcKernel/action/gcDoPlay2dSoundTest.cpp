// Play 2D Sound: what each of its actions answers, its listing, the editor's reset of the
// sound, and its block in each version it reads.

#include "Play2dSoundOldBlocks.h"
#include "ScriptDataTestSupport.h"

#include "gcKernel/action/gcDoPlay2dSound.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/value/gcValNumber.h"

#include "eRuntime/sound/eSoundDataMap.h"

#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Play2dSound = gcDoPlay2dSound;

// Runs the sound action and checks its answer, its listing text and what a reader loads from a
// written block. Sound() builds a two-second sound and gives it to Choose(), which puts a handle
// to it in the action's sound reference. Run() and SoundOf() then open an event frame over the
// fixture's m_params and m_data before that reference is resolved. Old() makes a writer whose
// block version the test picks, to feed the ordinary reader. Actions go through Own(), so no test
// here deletes one.
class gcDoPlay2dSoundTest : public ScriptDataTest {
protected:
    Play2dSound* Make() { return Own(Play2dSound::New(&m_pool, nullptr)); }
    tPlay2dSoundOfVersion& Old(unsigned int version)
    {
        return *Own(new (&m_pool, __FILE__, __LINE__) tPlay2dSoundOfVersion(nullptr, version));
    }
    // A sound of two seconds, chosen by the action.
    eSoundData* Sound(Play2dSound& action)
    {
        eSoundData* const sound = MakeLive<eSoundDataMap>("Hose");
        eSoundData::Properties()->FindProperty("Length")->SetValue(*sound, cTimeValue::FromSeconds(2.0f));
        Choose(action, sound);
        return sound;
    }
    static void Choose(Play2dSound& action, eSoundData* sound)
    {
        action.GetSound().SetHelper(gcDesiredSoundDataHelper(cHandleT<eSoundData>(sound)));
    }
    // In an event's frame, as scripts run: the answer.
    float Run(const gcAction& action)
    {
        // Nothing names the frame again: it only has to stay alive until Evaluate() has returned.
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return action.Evaluate();
    }
    const eSoundData* SoundOf(const Play2dSound& action)
    {
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return action.GetSound().Get(false);
    }
};

TEST_F(gcDoPlay2dSoundTest, EachActionAnswersItsQuestionAndNoSoundAnswersZero)
{
    Play2dSound* const action = Make();
    eSoundData* const sound = Sound(*action);
    struct Case {
        Play2dSound::gcPlayAction action;
        float answer;
    } const cases[] = {
        {Play2dSound::kPlaySound, 2.0f}, // the length, though the sound manager is not running
        {Play2dSound::kStopSound, 0.0f},
        {Play2dSound::kIsSoundPlaying, 0.0f},
        {Play2dSound::kHasStarted, 0.0f},
        {Play2dSound::kHasBeenCanceled, 0.0f},
        {Play2dSound::kStopAllSounds, 0.0f},
    };
    for (const Case& c : cases) {
        action->SetAction(c.action);
        Choose(*action, sound); // a switch to StopAllSounds drops it
        EXPECT_FLOAT_EQ(Run(*action), c.answer) << int(c.action);
    }

    Choose(*action, sound);
    // With one instance counted and the dropped flag set, HasStarted and HasBeenCanceled go from
    // the 0 of the table to 1.
    sound->AddInstance();
    sound->SetDropped(true);
    action->SetAction(Play2dSound::kHasStarted);
    EXPECT_EQ(Run(*action), 1.0f);
    action->SetAction(Play2dSound::kHasBeenCanceled);
    EXPECT_EQ(Run(*action), 1.0f);
    // Pairs with AddInstance() above, so the sound leaves the test with the count it came with.
    sound->RemoveInstance();

    // No SetAction() call is needed, since a new action starts out as PlaySound.
    Play2dSound* const none = Make();
    EXPECT_EQ(Run(*none), 0.0f) << "PlaySound without a sound";
}

TEST_F(gcDoPlay2dSoundTest, TheListingNamesTheCallTheSoundAndTheFade)
{
    Play2dSound* const action = Make();
    Sound(*action);
    EXPECT_EQ(RuleText(*action), "PlaySound( Hose )");
    action->GetFadeTime() = gcValNumber::Make(&m_pool, 1.5f);
    EXPECT_EQ(RuleText(*action), "PlaySound( Hose, over 1.500 seconds )");
    action->SetAction(Play2dSound::kStopAllSounds);
    // The comma belongs to the fade text, so it is still printed when no sound stands before it.
    EXPECT_EQ(RuleText(*action), "StopAllSounds(, over 1.500 seconds )") << "the fade stays, unused";
    EXPECT_EQ(SoundOf(*action), nullptr) << "choosing StopAllSounds resets the sound";
    EXPECT_NE(action->GetFadeTime().Get(), nullptr);
    EXPECT_FALSE(Play2dSound::Properties()->FindProperty("Sound")->IsApplicable(*action));
}

TEST_F(gcDoPlay2dSoundTest, BlocksOfVersionsEightToTwelveReadTheirFieldsAndTheSpareOfNine)
{
    for (const unsigned int version : {8u, 9u, 10u, 11u, 12u}) {
        SCOPED_TRACE(version);
        tPlay2dSoundOfVersion& written = Old(version);
        written.SetAction(Play2dSound::kStopSound);
        eSoundData* const sound = Sound(written);
        written.GetFadeTime() = gcValNumber::Make(&m_pool, 0.5f);
        // Set for each version, so that the last check can tell them apart: 9.0 must come back
        // from version 9, and 0 from 8, 10, 11 and 12.
        written.m_oldSpare = gcValNumber::Make(&m_pool, 9.0f);
        Play2dSound* const read = Make();
        // The checks below read loaded fields, which mean nothing after a failed read, so the test
        // stops here.
        ASSERT_TRUE(RoundTrip(written, *read));
        EXPECT_EQ(read->GetAction(), Play2dSound::kStopSound);
        EXPECT_EQ(SoundOf(*read), sound);
        EXPECT_EQ(read->GetFadeTime().Evaluate(), 0.5f);
        EXPECT_EQ(read->GetSpare().Evaluate(), version == 9 ? 9.0f : 0.0f);
    }
    // The nearest versions on either side of the range 8 to 12; both reads must report failure.
    for (const unsigned int version : {7u, 13u}) {
        const LogCapture log;
        Play2dSound* const read = Make();
        EXPECT_FALSE(RoundTrip(Old(version), *read)) << version;
    }
}

} // namespace
