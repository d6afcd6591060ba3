// User Status, Mem Card Status, Drive Status, Headset and Console Info: the user bit each status tests, the users
// outside the masks, the save storage's answers and the status they leave, the drive's
// constant answer, the absent voice service, the console facts, the listings and the
// console block's versions.

#include "ScriptDataTestSupport.h"
#include "action/ScriptClassOfVersion.h"

#include "gcKernel/value/gcValConsoleInfo.h"
#include "gcKernel/value/gcValHeadset.h"
#include "gcKernel/value/gcValNumber.h"
#include "gcKernel/value/gcValPlatformStatus.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/system/eUser.h"

#include <gtest/gtest.h>

namespace {

using User = gcValUserStatus;
using Card = gcValMemCardStatus;
using Drive = gcValDriveStatus;

// Sets up or queries the platform's state and checks what the script values make of it, both as a
// number from Evaluate and as the line the rule shows. The user tests write the process-wide words
// of eUser, which the fixture saves when it is built and puts back when it is destroyed. The
// storage, drive, headset and console tests take the state as they find it and expect either a
// fixed answer or one worked out from the same platform call. The last test writes a block under
// several versions and reads it into a new value.
class gcValPlatformStatusTest : public ScriptDataTest {
protected:
    // The eUser words are static and outlive the test, so they are put back here, which also
    // happens after a failed expectation. Otherwise later tests in the same process would see this
    // test's users.
    ~gcValPlatformStatusTest() override
    {
        eUser::s_nCurUserId = m_savedUser;
        eUser::s_nSignedInMask = m_savedSignedIn;
        eUser::s_nSettingsChangedMask = m_savedSettings;
        eUser::s_nPresenceFriendsPrivMask = m_savedPresence;
    }

    // The user is a float because the id is a number operand of the value. With withUser false the
    // operand stays empty and the user argument is ignored.
    User& UserValue(User::gcStatus status, float user, bool withUser = true)
    {
        User* const value = Own(User::New(&m_pool, nullptr));
        value->SetStatus(status);
        if (withUser) {
            value->GetUserId() = gcValNumber::Make(&m_pool, user);
        }
        return *value;
    }

    // Read while the fixture is being built, before a test body can change them.
    const unsigned short m_savedUser = eUser::s_nCurUserId;
    const unsigned short m_savedSignedIn = eUser::s_nSignedInMask;
    const unsigned short m_savedSettings = eUser::s_nSettingsChangedMask;
    const unsigned short m_savedPresence = eUser::s_nPresenceFriendsPrivMask;
};

TEST_F(gcValPlatformStatusTest, EachStatusTestsItsUsersBit)
{
    // The current user must be one whose signed-in bit is set, so that the case with user -1 can
    // answer 1.
    eUser::s_nCurUserId = 2;
    eUser::s_nSignedInMask = 0x8005; // users 0, 2 and 15
    // Bit 1 here and bit 3 in the next mask are both clear in the signed-in mask, so the cases for
    // users 1 and 3 can answer 1 only from their own mask.
    eUser::s_nSettingsChangedMask = 0x0002;
    eUser::s_nPresenceFriendsPrivMask = 0x0008;
    struct tCase {
        User::gcStatus status;
        float user;
        float expected;
    };
    // Traced: 2.9 is cut to 2, and bit 2 of 0x8005 is set, giving 1. Users 16 and 31 would land on
    // the set bits 0 and 15 if the number wrapped at 16, so their 0 shows that it does not. The
    // current-user status ignores the 9 and returns the id 2 itself.
    const tCase cases[] = {
        {User::kIsSignedIn, 0.0f, 1.0f},
        {User::kIsSignedIn, 1.0f, 0.0f},
        {User::kIsSignedIn, 2.9f, 1.0f}, // truncated
        {User::kIsSignedIn, -1.0f, 1.0f}, // the current user
        {User::kIsSignedIn, 15.0f, 1.0f},
        {User::kIsSignedIn, 16.0f, 0.0f}, // beyond the masks' 16 bits
        {User::kIsSignedIn, 31.0f, 0.0f},
        {User::kIsSignedIn, -2.0f, 0.0f},
        {static_cast<User::gcStatus>(4), 1.0f, 1.0f}, // the settings-changed mask
        {User::kHasFriendsPresencePrivileges, 3.0f, 1.0f},
        {static_cast<User::gcStatus>(15), 0.0f, 0.0f},
        {static_cast<User::gcStatus>(-1), 0.0f, 0.0f},
        {User::kCurrentUser, 9.0f, 2.0f},
    };
    for (const tCase& c : cases) {
        EXPECT_EQ(UserValue(c.status, c.user).Evaluate(), c.expected) << "status " << c.status << ", user " << c.user;
    }
    EXPECT_EQ(UserValue(User::kIsSignedIn, 0.0f, false).Evaluate(), 1.0f) << "an empty id is user 0";
    EXPECT_EQ(RuleText(UserValue(User::kIsSignedIn, 0.0f, false)), "User.IsSignedIn( 0 )");
    // This status takes no user, so nothing stands between the two spaces, while the signed-in
    // text shows the empty id as 0.
    EXPECT_EQ(RuleText(UserValue(User::kCurrentUser, 0.0f, false)), "User.CurrentUser(  )");
}

TEST_F(gcValPlatformStatusTest, TheStorageAnswersAndLeavesItsStatus)
{
    Card* const card = Own(Card::New(&m_pool, nullptr));
    card->SetType(Card::kIsCardPresent);
    EXPECT_EQ(card->Evaluate(), 1.0f);
    // The status code is compared with what the last storage query left behind. The card-present
    // query above must therefore run first: it succeeds, so kSuccess matches and another code does
    // not.
    card->SetType(Card::kStatusCode);
    card->SetStatus(eMemCard::kSuccess);
    EXPECT_EQ(card->Evaluate(), 1.0f);
    EXPECT_EQ(RuleText(*card), "MemCard.Status == [Success]");
    card->SetStatus(eMemCard::kNoFilePermission);
    EXPECT_EQ(card->Evaluate(), 0.0f);

    struct tCase {
        Card::gcType type;
        float expected;
        const char* text;
    };
    const tCase cases[] = {
        {Card::kIsCardChanged, 0.0f, "IsCardChanged"},
        {Card::kIsCardDifferent, 0.0f, "IsCardDifferent"},
        {Card::kCardClusterSize, 1024.0f, "CardClusterSize"},
        {static_cast<Card::gcType>(6), 0.0f, "???"},
    };
    for (const tCase& c : cases) {
        card->SetType(c.type);
        EXPECT_EQ(card->Evaluate(), c.expected) << c.text;
        EXPECT_EQ(RuleText(*card), c.text);
    }
    // Free space depends on the machine that runs the test, so only its limits are checked: not
    // negative, and not above the cap.
    card->SetType(Card::kCardFreeSpace);
    const float free = card->Evaluate();
    EXPECT_GE(free, 0.0f);
    EXPECT_LE(free, float(eMemCard::kFreeSpaceCap));
}

TEST_F(gcValPlatformStatusTest, TheDriveIsAlwaysReady)
{
    Drive* const drive = Own(Drive::New(&m_pool, nullptr));
    // No status has been set yet, so this also fixes the default, Ready.
    EXPECT_EQ(drive->Evaluate(), 1.0f);
    EXPECT_EQ(RuleText(*drive), "DriveStatus( ) == [Ready]");
    // The value compares its status with the drive's one answer, so a status other than Ready
    // gives 0, and so does 6, which has no name.
    for (const auto status : {Drive::kNoDisk, Drive::kRetryError, static_cast<Drive::gcDriveStatus>(6)}) {
        drive->SetStatus(status);
        EXPECT_EQ(drive->Evaluate(), 0.0f) << status;
    }
}

TEST_F(gcValPlatformStatusTest, WithoutAVoiceServiceTheHeadsetAnswersNothingAndTakesNothing)
{
    gcValHeadset* const headset = Own(gcValHeadset::New(&m_pool, nullptr));
    struct tCase {
        gcValHeadset::gcHeadsetOp option;
        const char* text;
    };
    const tCase cases[] = {
        {gcValHeadset::kHeadsetAvailable, "Headset[HeadsetAvailable]"},
        {gcValHeadset::kVoiceChannel, "Headset[VoiceChannel]"},
        {gcValHeadset::kAllowVoice, "Headset[AllowVoice]"},
        {static_cast<gcValHeadset::gcHeadsetOp>(3), "Headset[???]"},
    };
    for (const tCase& c : cases) {
        headset->SetOption(c.option);
        // A nonzero number, so that an assignment which was kept would show in the reading that
        // follows.
        headset->Set(3.7f);
        EXPECT_EQ(headset->Evaluate(), 0.0f) << c.text;
        EXPECT_EQ(RuleText(*headset), c.text);
    }
}

TEST_F(gcValPlatformStatusTest, TheConsoleAnswersTheVideoModeAndOutputAndListsItsParameter)
{
    using Info = gcValConsoleInfo;
    int width = 0;
    int height = 0;
    // The expected size and mode are asked of the video layer at run time, so the cases hold on
    // whatever display the test runs with.
    eVideo::GetMaxWidthHeight(&width, &height);
    const eVideo::eVideoMode mode = eVideo::GetVideoMode();
    struct tCase {
        Info::gcConsoleInfo info;
        float expected;
    };
    // The three modes exclude one another, so at most one of the NTSC, PAL and progressive answers
    // is 1. Is-NTSC and can-set-NTSC share one condition. The system language, the achievement and
    // the unnamed info answer 0.
    const tCase cases[] = {
        {Info::kGetOutputWidth, float(width)},
        {Info::kGetOutputHeight, float(height)},
        {Info::kLanguageSystem, 0.0f},
        {Info::kIsNTSC, mode == eVideo::kNTSC ? 1.0f : 0.0f},
        {Info::kCanSetNTSC, mode == eVideo::kNTSC ? 1.0f : 0.0f},
        {Info::kCanSetPAL, mode == eVideo::kPAL ? 1.0f : 0.0f},
        {Info::kCanSetProgressive, mode == eVideo::kProgressive ? 1.0f : 0.0f},
        {Info::kHasAchievement, 0.0f},
        {static_cast<Info::gcConsoleInfo>(30), 0.0f},
    };
    Info* const info = Own(Info::New(&m_pool, nullptr));
    for (const tCase& c : cases) {
        info->SetInfo(c.info);
        EXPECT_EQ(info->Evaluate(), c.expected) << c.info;
    }
    info->SetInfo(Info::kContextValue);
    info->GetParam() = gcValNumber::Make(&m_pool, 4.0f);
    EXPECT_EQ(RuleText(*info), "ConsoleInfo.X360-ContextValue( 4.000 )");
    info->SetSource(Info::kString);
    EXPECT_EQ(RuleText(*info), "ConsoleInfo.X360-ContextValue( <none> )");
    // An info without a parameter leaves the brackets empty, whatever the source and the operand
    // hold.
    info->SetInfo(Info::kPresenceMode);
    EXPECT_EQ(RuleText(*info), "ConsoleInfo.X360-PresenceMode(  )");
}

TEST_F(gcValPlatformStatusTest, AConsoleBlockOfVersionOneHoldsTheInfoAlone)
{
    using Info = gcValConsoleInfo;
    // Versions 1 and 2 are accepted and 3 is refused. The stored value asks for the string source
    // in each pass, and the value read is new each time, so what a block lacks shows up as a
    // default.
    for (const unsigned int version : {1u, 2u, 3u}) {
        tScriptClassOfVersion<Info> stored(nullptr, version);
        stored.SetInfo(Info::kContextValue);
        stored.SetSource(Info::kString);
        Info* const read = Own(Info::New(&m_pool, nullptr));
        EXPECT_EQ(RoundTrip(stored, *read), version <= 2) << version;
        if (version == 1) {
            EXPECT_EQ(RuleText(*read), "ConsoleInfo.X360-ContextValue( 0 )") << "the source keeps its default";
        }
    }
}

} // namespace
