/*
 * Keeps per-user state in static masks, where a user is one bit of each mask, and names in a fixed
 * table of slots. GetUserName and SetUserName both reach a slot through NameOf, so the sign-in
 * test and the bounds test stand in one place.
 */
#include "eRuntime/system/eUser.h"

#include "cFoundation/text/cString.h"

#include <cstring>

unsigned short eUser::s_nCurUserId = 0;
unsigned short eUser::s_nNumUsers = 0;
unsigned short eUser::s_nSignedInMask = 0;
unsigned short eUser::s_nGuestMask = 0;
unsigned short eUser::s_nOnlineMask = 0;
unsigned short eUser::s_nSigninChangedMask = 0;
unsigned short eUser::s_nSettingsChangedMask = 0;
unsigned short eUser::s_nRumbleEnabledMask = 0;
unsigned short eUser::s_nUserChangedMask = 0;
unsigned short eUser::s_nMultiplayerPrivMask = 0;
unsigned short eUser::s_nCommsPrivMask = 0;
unsigned short eUser::s_nCommsFriendsPrivMask = 0;
unsigned short eUser::s_nProfilePrivMask = 0;
unsigned short eUser::s_nProfileFriendsPrivMask = 0;
unsigned short eUser::s_nPurchasePrivMask = 0;
unsigned short eUser::s_nPresencePrivMask = 0;
unsigned short eUser::s_nPresenceFriendsPrivMask = 0;
char eUser::s_sNames[kMaxNamedUsers][kNameSize] = {};

bool eUser::Initialize()
{
    std::memset(s_sNames, 0, sizeof(s_sNames));
    return true;
}

bool eUser::SignIn(unsigned short count)
{
    s_nNumUsers = count;
    return true;
}

// Drops the two change marks of one user; the sign-in, privilege and name state stay as they are.
void eUser::Reset(unsigned short user)
{
    ChangeMask(user, false, s_nUserChangedMask);
    ChangeMask(user, false, s_nSigninChangedMask);
}

void eUser::ChangeMask(unsigned short user, bool value, unsigned short& mask)
{
    const uint32_t bits = value ? mask | Bit(user) : mask & ~Bit(user);
    mask = static_cast<unsigned short>(bits);
}

char* eUser::NameOf(unsigned short user)
{
    // The table may have fewer slots than there are user numbers, so a signed-in user can still
    // have no name; callers must expect null.
    return IsSignedIn(user) && user < kMaxNamedUsers ? s_sNames[user] : nullptr;
}

// The caller's buffer must have room for kNameSize characters, and it is left untouched when false
// is returned.
bool eUser::GetUserName(unsigned short user, char* outName)
{
    const char* const name = NameOf(user);
    if (name == nullptr || outName == nullptr) {
        return false;
    }
    cStrCopy(outName, name, kNameSize);
    return true;
}

void eUser::SetUserName(unsigned short user, char* name)
{
    if (char* const slot = NameOf(user)) {
        cStrCopy(slot, name, kNameSize);
    }
}
