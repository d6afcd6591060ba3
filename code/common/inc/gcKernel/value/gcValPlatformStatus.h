#pragma once

// The script values the front end asks about the machine with: gcValUserStatus ("User
// Status": the local users' sign-in state and privileges, eUser), gcValMemCardStatus ("Mem
// Card Status": the save storage, eMemCard) and gcValDriveStatus ("Drive Status": the data
// drive, cFileSystem). None keeps state: each evaluation reads the platform anew. Main thread
// only.

#include "gcKernel/script/ref/gcDesiredValue.h"
#include "gcKernel/value/gcValue.h"

#include "eRuntime/system/eMemCard.h"

#include <cstdint>

class gcValUserStatus : public cReflected<gcValUserStatus, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValUserStatus", .friendlyName = "User Status", .id = 649};
    static constexpr unsigned int kVersion = 1;

    // "Status": each but kCurrentUser tests one eUser mask; 4 (no entry) tests the settings
    // changed mask.
    enum gcStatus : int32_t {
        kIsSignedIn = 0,
        kIsGuest = 1,
        kIsOnline = 2,
        kSigninStateChanged = 3,
        kUserChanged = 5,
        kCurrentUser = 6,
        kHasMultiplayerPrivileges = 7,
        kHasCommsPrivileges = 8,
        kHasFriendCommsPrivileges = 9,
        kHasProfilePrivileges = 10,
        kHasFriendProfilePrivileges = 11,
        kHasPurchasePrivileges = 12,
        kHasPresencePrivileges = 13,
        kHasFriendsPresencePrivileges = 14,
    };

    explicit gcValUserStatus(cBase* owner) : cReflected(owner) {}

    // CurrentUser: the current user's id. Otherwise 1 when the user's bit of the mask is set
    // (a UserId of -1: the current user); 0 for an id outside 0 to 15 or a Status outside
    // the masks.
    float Evaluate() const override;
    // "User.<status>( <user id> )", the id left out for CurrentUser.
    void GetText(gcText& out) const override;

    void SetStatus(gcStatus status) { m_Status = status; }
    gcDesiredValue& GetUserId() { return m_UserId; }

    static const cFields& Fields();

private:
    bool ShowsUserId() const { return m_Status != kCurrentUser; }

    gcStatus m_Status = kCurrentUser;
    gcDesiredValue m_UserId {this};
};

class gcValMemCardStatus : public cReflected<gcValMemCardStatus, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValMemCardStatus", .friendlyName = "Mem Card Status", .id = 449};
    static constexpr unsigned int kVersion = 2;

    // "MemCardInfoType".
    enum gcType : int32_t {
        kStatusCode = 0, // whether the last storage operation left Status
        kIsCardPresent = 1,
        kIsCardChanged = 2,
        kCardFreeSpace = 3, // bytes
        kCardClusterSize = 4, // bytes
        kIsCardDifferent = 5,
    };

    explicit gcValMemCardStatus(cBase* owner) : cReflected(owner) {}

    // The answer of the save storage; truth values 1 or 0; 0 for a type outside the table.
    // Every type but StatusCode and CardClusterSize updates the storage's last status.
    float Evaluate() const override;
    // "MemCard.Status == [<status>]" for StatusCode, else the type's name.
    void GetText(gcText& out) const override;

    void SetType(gcType type) { m_InfoType = type; }
    void SetStatus(eMemCard::eStatus status) { m_Status = status; }

    static const cFields& Fields();

private:
    bool ShowsStatus() const { return m_InfoType == kStatusCode; }

    gcType m_InfoType = kStatusCode;
    eMemCard::eStatus m_Status = eMemCard::kSuccess;
};

class gcValDriveStatus : public cReflected<gcValDriveStatus, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValDriveStatus", .friendlyName = "Drive Status", .id = 523};
    static constexpr unsigned int kVersion = 1;

    // "DriveStatus", numbered as cFileSystem's file status.
    enum gcDriveStatus : int32_t {
        kRetryError = 0,
        kNoDisk = 1,
        kDriveOpen = 2,
        kWrongDisk = 3,
        kFatalError = 4,
        kReady = 5,
    };

    explicit gcValDriveStatus(cBase* owner) : cReflected(owner) {}

    // 1 when the drive's status is Status, else 0.
    float Evaluate() const override;
    // "DriveStatus( ) == [<status>]".
    void GetText(gcText& out) const override;

    void SetStatus(gcDriveStatus status) { m_Status = status; }

    static const cFields& Fields();

private:
    gcDriveStatus m_Status = kReady;
};

// The tables "Status", "MemCardInfoType" and "DriveStatus".
const cEnum* cGetEnum(gcValUserStatus::gcStatus);
const cEnum* cGetEnum(gcValMemCardStatus::gcType);
const cEnum* cGetEnum(gcValDriveStatus::gcDriveStatus);

extern template class cReflected<gcValUserStatus, gcValue>;
extern template class cReflected<gcValMemCardStatus, gcValue>;
extern template class cReflected<gcValDriveStatus, gcValue>;
