#pragma once

// eUser: the engine's view of the local users: the current user, the user count, one
// 16-bit mask per attribute with a bit per user id (0 to 15) and the names of users 0 to 3.
// Nothing on this platform changes them but the game. Static; main thread only.

#include <cstdint>

class eUser {
public:
    static constexpr int kMaxNamedUsers = 4;
    static constexpr int kNameSize = 20; // characters, the terminator included

    // Clears the names. Always true.
    static bool Initialize();
    static void Update() {}

    static unsigned short GetUser() { return s_nCurUserId; }
    static void SetUser(unsigned short user) { s_nCurUserId = user; }
    // Takes count as the number of users. Always true.
    static bool SignIn(unsigned short count);
    // Clears the user's changed and sign-in-changed bits.
    static void Reset(unsigned short user);

    static bool IsSignedIn(unsigned short user) { return IsSet(user, s_nSignedInMask); }
    static bool IsGuest(unsigned short user) { return IsSet(user, s_nGuestMask); }
    static bool IsOnline(unsigned short user) { return IsSet(user, s_nOnlineMask); }
    static bool SigninChanged(unsigned short user) { return IsSet(user, s_nSigninChangedMask); }
    static bool SettingsChanged(unsigned short user) { return IsSet(user, s_nSettingsChangedMask); }
    static bool UserChanged(unsigned short user) { return IsSet(user, s_nUserChangedMask); }
    static bool RumbledEnabled(unsigned short user) { return IsSet(user, s_nRumbleEnabledMask); }
    static bool HasMultiplayerPrivs(unsigned short user) { return IsSet(user, s_nMultiplayerPrivMask); }
    static bool HasCommsPrivs(unsigned short user) { return IsSet(user, s_nCommsPrivMask); }
    static bool HasCommsFriendsPrivs(unsigned short user) { return IsSet(user, s_nCommsFriendsPrivMask); }
    static bool HasProfilePrivs(unsigned short user) { return IsSet(user, s_nProfilePrivMask); }
    static bool HasProfileFriendsPrivs(unsigned short user) { return IsSet(user, s_nProfileFriendsPrivMask); }
    static bool HasPurchasePrivs(unsigned short user) { return IsSet(user, s_nPurchasePrivMask); }
    static bool HasPresencePrivs(unsigned short user) { return IsSet(user, s_nPresencePrivMask); }
    static bool HasPresenceFriendsPrivs(unsigned short user) { return IsSet(user, s_nPresenceFriendsPrivMask); }

    static void SetIsSignedIn(unsigned short user, bool value) { ChangeMask(user, value, s_nSignedInMask); }
    static void SetIsGuest(unsigned short user, bool value) { ChangeMask(user, value, s_nGuestMask); }
    static void SetIsOnline(unsigned short user, bool value) { ChangeMask(user, value, s_nOnlineMask); }
    static void SetSigninChanged(unsigned short user, bool value) { ChangeMask(user, value, s_nSigninChangedMask); }
    static void SetSettingsChanged(unsigned short user, bool value)
    {
        ChangeMask(user, value, s_nSettingsChangedMask);
    }
    static void SetUserChanged(unsigned short user, bool value) { ChangeMask(user, value, s_nUserChangedMask); }
    static void SetRumbleEnabled(unsigned short user, bool value) { ChangeMask(user, value, s_nRumbleEnabledMask); }
    static void SetMultiplayerPrivs(unsigned short user, bool value)
    {
        ChangeMask(user, value, s_nMultiplayerPrivMask);
    }
    static void SetCommsPrivs(unsigned short user, bool value) { ChangeMask(user, value, s_nCommsPrivMask); }
    static void SetCommsFriendsPrivs(unsigned short user, bool value)
    {
        ChangeMask(user, value, s_nCommsFriendsPrivMask);
    }
    static void SetProfilePrivs(unsigned short user, bool value) { ChangeMask(user, value, s_nProfilePrivMask); }
    static void SetProfileFriendsPrivs(unsigned short user, bool value)
    {
        ChangeMask(user, value, s_nProfileFriendsPrivMask);
    }
    static void SetPurchasePrivs(unsigned short user, bool value) { ChangeMask(user, value, s_nPurchasePrivMask); }
    static void SetPresencePrivs(unsigned short user, bool value) { ChangeMask(user, value, s_nPresencePrivMask); }
    static void SetPresenceFriendsPrivs(unsigned short user, bool value)
    {
        ChangeMask(user, value, s_nPresenceFriendsPrivMask);
    }
    // Sets (value true) or clears the user's bit (id mod 32) of mask; ids 16 and above
    // have no bit in 16.
    static void ChangeMask(unsigned short user, bool value, unsigned short& mask);

    // A signed-in user with a name slot (0 to 3): the name into outName (kNameSize
    // characters) and true. Otherwise false, outName untouched.
    static bool GetUserName(unsigned short user, char* outName);
    // A signed-in user with a name slot keeps at most kNameSize - 1 characters of name.
    static void SetUserName(unsigned short user, char* name);

    static unsigned short s_nCurUserId;
    static unsigned short s_nNumUsers;
    static unsigned short s_nSignedInMask;
    static unsigned short s_nGuestMask;
    static unsigned short s_nOnlineMask;
    static unsigned short s_nSigninChangedMask;
    static unsigned short s_nSettingsChangedMask;
    static unsigned short s_nRumbleEnabledMask;
    static unsigned short s_nUserChangedMask;
    static unsigned short s_nMultiplayerPrivMask;
    static unsigned short s_nCommsPrivMask;
    static unsigned short s_nCommsFriendsPrivMask;
    static unsigned short s_nProfilePrivMask;
    static unsigned short s_nProfileFriendsPrivMask;
    static unsigned short s_nPurchasePrivMask;
    static unsigned short s_nPresencePrivMask;
    static unsigned short s_nPresenceFriendsPrivMask;
    static char s_sNames[kMaxNamedUsers][kNameSize];

private:
    static bool IsSet(unsigned short user, unsigned short mask) { return (mask & Bit(user)) != 0; }
    static uint32_t Bit(unsigned short user) { return 1u << (user % 32); }
    // The user's name slot when the user is signed in and has one; else null.
    static char* NameOf(unsigned short user);
};
