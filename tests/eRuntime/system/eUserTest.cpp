/*
 * Checks the per-user flags, the current user, the user count and the stored names, all of which
 * are static and shared by the whole process. A table ties each flag's query and setter to its
 * mask, so one loop can test every flag against all the others and the fixture can clear them.
 * Names depend on the flags: a user must be signed in before a name can be stored or read.
 */
#include "eRuntime/system/eUser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Query = bool (*)(unsigned short);
using Setter = void (*)(unsigned short, bool);

// The pointer to the raw mask lets a test compare exact bits and reset them without relying on the
// setter under test.
struct Attribute {
    const char* name;
    Query query;
    Setter set;
    unsigned short* mask;
};

// Built once, on first use. A flag added to eUser needs a row here, or it is neither cleared
// between tests nor checked for spilling into other masks.
const std::vector<Attribute>& Attributes()
{
    static const std::vector<Attribute> s_attributes {
        {"signed in", eUser::IsSignedIn, eUser::SetIsSignedIn, &eUser::s_nSignedInMask},
        {"guest", eUser::IsGuest, eUser::SetIsGuest, &eUser::s_nGuestMask},
        {"online", eUser::IsOnline, eUser::SetIsOnline, &eUser::s_nOnlineMask},
        {"sign-in changed", eUser::SigninChanged, eUser::SetSigninChanged, &eUser::s_nSigninChangedMask},
        {"settings changed", eUser::SettingsChanged, eUser::SetSettingsChanged, &eUser::s_nSettingsChangedMask},
        {"user changed", eUser::UserChanged, eUser::SetUserChanged, &eUser::s_nUserChangedMask},
        {"rumble", eUser::RumbledEnabled, eUser::SetRumbleEnabled, &eUser::s_nRumbleEnabledMask},
        {"multiplayer", eUser::HasMultiplayerPrivs, eUser::SetMultiplayerPrivs, &eUser::s_nMultiplayerPrivMask},
        {"comms", eUser::HasCommsPrivs, eUser::SetCommsPrivs, &eUser::s_nCommsPrivMask},
        {"comms friends", eUser::HasCommsFriendsPrivs, eUser::SetCommsFriendsPrivs, &eUser::s_nCommsFriendsPrivMask},
        {"profile", eUser::HasProfilePrivs, eUser::SetProfilePrivs, &eUser::s_nProfilePrivMask},
        {"profile friends", eUser::HasProfileFriendsPrivs, eUser::SetProfileFriendsPrivs,
            &eUser::s_nProfileFriendsPrivMask},
        {"purchase", eUser::HasPurchasePrivs, eUser::SetPurchasePrivs, &eUser::s_nPurchasePrivMask},
        {"presence", eUser::HasPresencePrivs, eUser::SetPresencePrivs, &eUser::s_nPresencePrivMask},
        {"presence friends", eUser::HasPresenceFriendsPrivs, eUser::SetPresenceFriendsPrivs,
            &eUser::s_nPresenceFriendsPrivMask},
    };
    return s_attributes;
}

// Every test starts with no user signed in, no bit set and no names.
class eUserTest : public testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }

    // Initialize blanks the names but leaves the sign-in bits alone, so the masks are zeroed
    // separately through their pointers. SignIn(0) sets the user count back to zero.
    static void Clear()
    {
        for (const Attribute& attribute : Attributes()) {
            *attribute.mask = 0;
        }
        eUser::SetUser(0);
        eUser::SignIn(0);
        eUser::Initialize();
    }
};

TEST_F(eUserTest, EachAttributeKeepsOneBitPerUserInItsOwnMask)
{
    for (const Attribute& attribute : Attributes()) {
        attribute.set(3, true);
        EXPECT_EQ(*attribute.mask, 1u << 3) << attribute.name;
        EXPECT_TRUE(attribute.query(3)) << attribute.name;
        EXPECT_FALSE(attribute.query(2)) << attribute.name;
        // With only this flag set for user 3, any other query that answers true would mean two
        // flags share a mask.
        for (const Attribute& other : Attributes()) {
            if (&other != &attribute) {
                EXPECT_FALSE(other.query(3)) << attribute.name << " set " << other.name;
            }
        }
        // Bit 15 is the highest one a 16-bit mask holds. Setting it before clearing bit 3 shows
        // that clearing leaves other users alone: the mask goes from 0x0008 to 0x8008 to 0x8000.
        attribute.set(15, true);
        attribute.set(3, false);
        EXPECT_EQ(*attribute.mask, 1u << 15) << attribute.name;
        attribute.set(15, false);
    }
}

TEST_F(eUserTest, UserIdsSelectTheirBitModulo32AndAbove15HaveNone)
{
    // 35 modulo 32 is 3, so user 35 shares the bit of user 3.
    eUser::SetIsGuest(35, true); // bit 3
    EXPECT_TRUE(eUser::IsGuest(3));
    // Bits 16 and 31 lie outside the 16-bit mask and are lost when the result is narrowed, so
    // neither call changes anything.
    eUser::SetIsGuest(16, true);
    eUser::SetIsGuest(31, true);
    EXPECT_EQ(eUser::s_nGuestMask, 1u << 3);
    EXPECT_FALSE(eUser::IsGuest(16));

    unsigned short mask = 0x00F0;
    eUser::ChangeMask(0, true, mask);
    eUser::ChangeMask(4, false, mask);
    // Setting bit 0 turns 0x00F0 into 0x00F1, and clearing bit 4 (0x10) then leaves 0x00E1.
    EXPECT_EQ(mask, 0x00E1);
}

TEST_F(eUserTest, ResetClearsOnlyTheUsersChangedBits)
{
    for (unsigned short user : {1, 2}) {
        eUser::SetIsSignedIn(user, true);
        eUser::SetUserChanged(user, true);
        eUser::SetSigninChanged(user, true);
        eUser::SetSettingsChanged(user, true);
    }
    // Clears the user-changed and sign-in-changed bits of user 1 only. The settings-changed bit
    // stays set, and user 2 serves as the control.
    eUser::Reset(1);
    EXPECT_FALSE(eUser::UserChanged(1));
    EXPECT_FALSE(eUser::SigninChanged(1));
    EXPECT_TRUE(eUser::SettingsChanged(1));
    EXPECT_TRUE(eUser::IsSignedIn(1));
    EXPECT_TRUE(eUser::UserChanged(2));
    EXPECT_TRUE(eUser::SigninChanged(2));
}

TEST_F(eUserTest, CurrentUserAndCount)
{
    eUser::SetUser(2);
    EXPECT_EQ(eUser::GetUser(), 2);
    EXPECT_EQ(eUser::s_nCurUserId, 2);
    // The argument becomes the user count; it is not the id of a user to sign in.
    EXPECT_TRUE(eUser::SignIn(3));
    EXPECT_EQ(eUser::s_nNumUsers, 3);
}

TEST_F(eUserTest, OnlySignedInUsersWithASlotHaveNames)
{
    char name[] = "Player One";
    char buffer[eUser::kNameSize] = "untouched";

    // User 1 is not signed in yet, so the name is dropped rather than kept for later, and the
    // failed read must not write to the buffer.
    eUser::SetUserName(1, name);
    EXPECT_FALSE(eUser::GetUserName(1, buffer));
    EXPECT_STREQ(buffer, "untouched");

    eUser::SetIsSignedIn(1, true);
    EXPECT_TRUE(eUser::GetUserName(1, buffer));
    EXPECT_STREQ(buffer, "") << "a name set while signed out was kept";
    eUser::SetUserName(1, name);
    EXPECT_TRUE(eUser::GetUserName(1, buffer));
    EXPECT_STREQ(buffer, "Player One");

    char longName[] = "A name much longer than twenty characters";
    eUser::SetUserName(1, longName);
    EXPECT_TRUE(eUser::GetUserName(1, buffer));
    // A name that is too long is cut to kNameSize - 1 characters, leaving room for the terminator.
    EXPECT_EQ(std::string(buffer), std::string(longName, eUser::kNameSize - 1));

    // Ids 4 to 15 can sign in but have no name slot.
    eUser::SetIsSignedIn(9, true);
    eUser::SetUserName(9, name);
    // The buffer still holds the long name, so it is refilled to make an unwanted write visible.
    std::strcpy(buffer, "untouched");
    EXPECT_FALSE(eUser::GetUserName(9, buffer));
    EXPECT_STREQ(buffer, "untouched");

    // The read still succeeds afterwards, with an empty name: Initialize clears the names but does
    // not sign anyone out.
    eUser::Initialize();
    EXPECT_TRUE(eUser::GetUserName(1, buffer));
    EXPECT_STREQ(buffer, "");
}

} // namespace
