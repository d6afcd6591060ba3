/*
 * Lets scripts read the state of the platform: signed-in users and their privileges, the memory
 * card, and the disk drive. Each value holds a selector that Evaluate checks against eUser,
 * eMemCard or cFileSystem at the time of the call, so results are not cached here. Most selectors
 * give a truth value, but the current user's id and the card's sizes come back as plain numbers.
 */
#include "gcKernel/value/gcValPlatformStatus.h"

#include "gcKernel/script/gcText.h"

#include "eRuntime/system/eUser.h"

#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

#include <iterator>

template class cReflected<gcValUserStatus, gcValue>;
template class cReflected<gcValMemCardStatus, gcValue>;
template class cReflected<gcValDriveStatus, gcValue>;

namespace {

// The masks are unsigned short with one bit for each user id, so ids run from 0 to 15.
constexpr int kNumUserBits = 16;

// The eUser mask a status tests, by status; null for CurrentUser and numbers beyond.
const unsigned short* MaskOf(int32_t status)
{
    // Position is the status number, so the rows must stay in step with gcStatus, and a new status
    // needs its row at its own number. Addresses are kept instead of values, so a lookup made once
    // still reads the mask as it is at that moment.
    static const unsigned short* const s_masks[] = {
        &eUser::s_nSignedInMask,
        &eUser::s_nGuestMask,
        &eUser::s_nOnlineMask,
        &eUser::s_nSigninChangedMask,
        &eUser::s_nSettingsChangedMask,
        &eUser::s_nUserChangedMask,
        nullptr,
        &eUser::s_nMultiplayerPrivMask,
        &eUser::s_nCommsPrivMask,
        &eUser::s_nCommsFriendsPrivMask,
        &eUser::s_nProfilePrivMask,
        &eUser::s_nProfileFriendsPrivMask,
        &eUser::s_nPurchasePrivMask,
        &eUser::s_nPresencePrivMask,
        &eUser::s_nPresenceFriendsPrivMask,
    };
    // The range test comes before the lookup: with 15 rows, status 14 gets the last mask, while 15
    // and -1 get null.
    return status >= 0 && status < int32_t(std::size(s_masks)) ? s_masks[status] : nullptr;
}

} // namespace

const cEnum* cGetEnum(gcValUserStatus::gcStatus)
{
    using T = gcValUserStatus;
    // Each row carries its value, so this order need not match the mask table, where position
    // counts. UserChanged, for one, stands before SigninStateChanged here and after it there.
    static const cEnumTable s_table("Status", {
        {"CurrentUser", "Current User", T::kCurrentUser},
        {"IsSignedIn", "Is User Signed In", T::kIsSignedIn},
        {"IsGuest", "Is User Guest", T::kIsGuest},
        {"IsOnline", "Is User Online", T::kIsOnline},
        {"UserChanged", "User Changed", T::kUserChanged},
        {"SigninStateChanged", "Signin State Changed", T::kSigninStateChanged},
        {"HasMultiplayerPrivileges", "Has Multiplayer Privileges", T::kHasMultiplayerPrivileges},
        {"HasCommsPrivileges", "Has Full Comms Privileges", T::kHasCommsPrivileges},
        {"HasFriendCommsPrivileges", "Has Friend-only Comms Privileges", T::kHasFriendCommsPrivileges},
        {"HasProfilePrivileges", "Has Full Profile Privileges", T::kHasProfilePrivileges},
        {"HasFriendProfilePrivileges", "Has Friend-only Profile Privileges", T::kHasFriendProfilePrivileges},
        {"HasPurchasePrivileges", "Has Purchase Privileges", T::kHasPurchasePrivileges},
        {"HasPresencePrivileges", "Has Full Presence Privileges", T::kHasPresencePrivileges},
        {"HasFriendsPresencePrivileges", "Has Friend-only Presence Privileges", T::kHasFriendsPresencePrivileges},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcValMemCardStatus::gcType)
{
    using T = gcValMemCardStatus;
    static const cEnumTable s_table("MemCardInfoType", {
        {"StatusCode", T::kStatusCode},
        {"IsCardPresent", T::kIsCardPresent},
        {"IsCardChanged", T::kIsCardChanged},
        {"IsCardDifferent", T::kIsCardDifferent},
        {"CardFreeSpace", T::kCardFreeSpace},
        {"CardClusterSize", T::kCardClusterSize},
    });
    return &s_table;
}

const cEnum* cGetEnum(gcValDriveStatus::gcDriveStatus)
{
    using T = gcValDriveStatus;
    static const cEnumTable s_table("DriveStatus", {
        {"RetryError", "Disk drive had a retry error.", T::kRetryError},
        {"NoDisk", "There is no disk in the drive.", T::kNoDisk},
        {"DriveOpen", "The disk drive is open.", T::kDriveOpen},
        {"WrongDisk", "The Wrong Disk is in the drive.", T::kWrongDisk},
        {"FatalError", "A fatal disk drive error occured.", T::kFatalError},
        {"Ready", "The disk drive has no errors.", T::kReady},
    });
    return &s_table;
}

const cFields& gcValUserStatus::Fields()
{
    using T = gcValUserStatus;
    static const cFieldTable<2> s_fields("General", gcValue::Properties(), {
        cField<&T::m_Status>(cPropertyKind_Enum, "Status", "Status you wish to check"),
        cField<&T::m_UserId>(cPropertyKind_OwnedValue, "UserId", "User id to check on")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsUserId>(); }),
    });
    return s_fields;
}

float gcValUserStatus::Evaluate() const
{
    // Gives the id itself, not a truth value, and leaves before m_UserId is evaluated.
    if (m_Status == kCurrentUser) {
        return static_cast<float>(eUser::s_nCurUserId);
    }
    const unsigned short* const mask = MaskOf(m_Status);
    // The id drops its fraction before it is compared: 1.9 means user 1, and -1.5 becomes -1.
    int user = cTruncateToInt32(m_UserId.Evaluate());
    // -1 stands for the current user. The range test has to follow this step, because the current
    // id put in here must pass it as well.
    if (user == -1) {
        user = eUser::s_nCurUserId;
    }
    if (mask == nullptr || user < 0 || user >= kNumUserBits) {
        return 0.0f;
    }
    // Tests the user's own bit: for user 2 that is 1 << 2, or 4, so a mask of 5 gives 1 for users
    // 0 and 2 and 0 for user 1.
    return Truth((*mask & (1u << user)) != 0);
}

void gcValUserStatus::GetText(gcText& out) const
{
    out.Append("User.").AppendEnum(m_Status).Append("( ");
    // The brackets stay empty for the current user, since that status takes no id.
    if (m_Status != kCurrentUser) {
        m_UserId.GetText(out);
    }
    out.Append(" )");
}

const cFields& gcValMemCardStatus::Fields()
{
    using T = gcValMemCardStatus;
    static const cFieldTable<2> s_fields("General", gcValue::Properties(), {
        cField<&T::m_InfoType>(cPropertyKind_Enum, "Info Type", ""),
        cField<&T::m_Status>(cPropertyKind_Enum, "Status", "Status to check against")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::ShowsStatus>(); }),
    });
    return s_fields;
}

// m_Status counts only for kStatusCode; the other kinds ignore it. An info type outside the list
// gives 0.
float gcValMemCardStatus::Evaluate() const
{
    switch (m_InfoType) {
    case kStatusCode: return Truth(eMemCard::GetStatus() == m_Status);
    case kIsCardPresent: return Truth(eMemCard::CardPresent());
    case kIsCardChanged: return Truth(eMemCard::CardChanged());
    case kIsCardDifferent: return Truth(eMemCard::CardDifferent());
    // The sizes are returned as float, which holds every whole number only up to 16777216; a
    // larger one may be rounded.
    case kCardFreeSpace: return static_cast<float>(eMemCard::GetCardFreeSpace());
    case kCardClusterSize: return static_cast<float>(eMemCard::GetCardClusterSize());
    default: return 0.0f;
    }
}

void gcValMemCardStatus::GetText(gcText& out) const
{
    // Only the status code is compared with m_Status, so the other kinds print just their own
    // name.
    if (m_InfoType == kStatusCode) {
        out.Append("MemCard.Status == [").AppendEnum(m_Status).Append("]");
    } else {
        out.AppendEnum(m_InfoType);
    }
}

const cFields& gcValDriveStatus::Fields()
{
    using T = gcValDriveStatus;
    static const cFieldTable<1> s_fields("General", gcValue::Properties(), {
        cField<&T::m_Status>(cPropertyKind_Enum, "Status", ""),
    });
    return s_fields;
}

float gcValDriveStatus::Evaluate() const
{
    // The two sides are compared as plain integers, so the numbers of gcDriveStatus must agree
    // with those GetFileStatus returns. It is a test for equality, not for bits, so at any moment
    // at most one status number can match.
    return Truth(static_cast<int32_t>(cFileSystem::GetFileStatus()) == m_Status);
}

void gcValDriveStatus::GetText(gcText& out) const
{
    out.Append("DriveStatus( ) == [").AppendEnum(m_Status).Append("]");
}
