// The game settings' profiles (gcGameSettings.h): a profile's default options, its profile
// file written and read with the empty save files of a new profile, the free-space checks
// and what the game and the map are told when a profile is loaded or reset.

#include "gcKernel/settings/gcGameSettings.h"

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/settings/gcStorageBracket.h"
#include "gcKernel/value/gcStringValue.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/render/device/eMovie.h"
#include "eRuntime/sound/eLumoSoundMgr.h"
#include "eRuntime/system/eMemCard.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cBuildInfo.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cMinWait.h"
#include "cFoundation/text/cStr.h"

#include <vector>

namespace {

// Each volume travels as a command and is simply dropped when the sound manager has not been
// created; nothing here keeps it to be sent later.
void SendProfilesVolume(eLumoSoundMgr::ECmd command, float volume)
{
    if (g_LumoSoundMgr.IsCreated()) {
        g_LumoSoundMgr.AddCmd(command, volume);
    }
}

} // namespace

// Callers take null as "no map to act on", whether there is no map at all or one that is not
// running.
gcMap* gcGameSettings::GetRunningMap()
{
    gcMap* const map = gcMap::Get();
    return map != nullptr && map->IsRunning() ? map : nullptr;
}

// The title has three outcomes: no title set gives kDefaultTitle, a title set but absent from the
// string table gives an empty text, and one that is found gives its string. Taking the arrays by
// reference fixes their sizes at compile time, so the copies' limits match the callers' buffers.
void gcGameSettings::GetStorageTexts(const gcProfile& profile, char (&outTitle)[kStorageTitleSize],
    char (&outText)[gcProfile::kTextSize]) const
{
    const gcString* const title = gcStringTable::Find(m_gameTitle);
    if (m_gameTitle.Get() != nullptr) {
        cStrCopy(outTitle, title != nullptr ? title->Get() : u"", kStorageTitleSize);
    } else {
        cStrCopy(outTitle, kDefaultTitle, kStorageTitleSize);
    }
    cStrCopy(outText, profile.GetTitle(), gcProfile::kTextSize);
}

// Besides the profile's own values this resets what the player hears and feels and player 0's play
// time. ProfileLoad therefore runs it before it applies anything from the file.
void gcGameSettings::ProfileResetOptions(gcProfile* profile, bool notify)
{
    if (profile == nullptr) {
        return;
    }
    SendProfilesVolume(eLumoSoundMgr::kCmd_SetMusicVolume, 1.0f);
    SendProfilesVolume(eLumoSoundMgr::kCmd_SetSfxVolume, 1.0f);
    SendProfilesVolume(eLumoSoundMgr::kCmd_SetVoiceVolume, 1.0f);
    eMovie::SetVolume(1.0f);
    const int controller = profile->GetControllerIndex();
    // A negative index means there is no joystick to address.
    if (controller >= 0) {
        eInputJoystick::SetRumbleEnabled(controller, true);
    }
    gcPlayer::Get(0)->SetPlayTime(0);
    profile->GetOptions().Reset(m_optionVariables, m_optionStrings);
    profile->GetSaveGameValues().Reset(m_saveGameVariables, m_saveGameStrings);
    // The event comes after both resets, so its script sees default values and may change them.
    if (notify) {
        OnProfileReset(profile, 0.0f);
    }
    // The zero stays until a successful ProfileSave or ProfileLoad puts the calculated checksum in
    // its place.
    profile->SetOptionsCRC(0);
}

// Builds the whole file in memory, header first and options after it, then writes it, lets
// OnProfileSaved add the save files and records the checksum last. The result is left in
// eMemCard's status.
void gcGameSettings::ProfileSave(gcProfile* profile, bool checkSpace, bool overwrite, bool isNew)
{
    if (profile == nullptr) {
        return;
    }
    // The name is checked before anything changes, so a refused new name leaves the profile's
    // current name and options alone.
    if (!CheckProfileName(isNew ? profile->GetNewName() : profile->GetName(), "saved")) {
        eMemCard::SetStatus(eMemCard::kSaveError);
        return;
    }
    // The new name is set first, so the reset's event already meets the profile under it.
    if (isNew) {
        profile->SetName(profile->GetNewName());
        ProfileResetOptions(profile, true);
    }
    const char* const name = profile->GetName();
    const int size = GetProfileBufferSize();
    // The vector starts as zeros and the file is written at its full fixed size, so the bytes
    // behind the options are zeros. The stream stops at size, not at the vector's larger length.
    std::vector<uint8_t> buffer(kMaxProfileBufferSize);
    cOutStream out(buffer.data(), size, false);
    char title[kStorageTitleSize];
    char text[gcProfile::kTextSize];
    GetStorageTexts(*profile, title, text);
    // The bracket lives until the method returns and so spans the space check, the profile's file
    // and the save files of OnProfileSaved.
    const gcStorageBracket bracket(gcStorageBracket::kSave);
    if (checkSpace && ProfileCheckFreeSpace(name) > 0) {
        return; // the check left "Not Enough Space"
    }
    gcProfileHeader header;
    cStrCopy(header.name, name, gcProfileHeader::kNameSize);
    for (int i = 0; i < kNumProfileListValues; ++i) {
        header.values[i] = profile->GetUserVariable(m_profileListValues[i]);
    }
    header.timePlayed = gcPlayer::Get(0)->GetPlayTime();
    uint8_t stored[gcProfileHeader::kStoredSize];
    header.Store(stored);
    out.WriteRaw(gcProfileHeader::kStoredSize, stored);
    profile->WriteOptions(out);
    // One test after the last write covers header and options together, before anything reaches
    // the card.
    if (out.HasBufferOverflowed()) {
        cLogError_("gcProfile: [%s] needs %d bytes, more than the profile's %d; not saved.", name,
            out.NumBytesWritten(), size);
        eMemCard::SetStatus(eMemCard::kSaveError);
        return;
    }
    // The profile's file goes under the profile's name twice; the save files pass the same first
    // name with a file name of their own.
    eMemCard::Save({name, name, title, text, 0, cGetBuildId(), buffer.data(), size, overwrite, true});
    if (eMemCard::GetStatus() != eMemCard::kSuccess) {
        return;
    }
    OnProfileSaved(profile, isNew);
    // The status is read again because OnProfileSaved may have failed on a save file; the old
    // checksum then stays.
    if (eMemCard::GetStatus() == eMemCard::kSuccess) {
        profile->SetOptionsCRC(profile->CalcOptionsCRC());
        cLogInfo_("gcProfile: [%s] saved.", name);
    }
}

// Gives a profile a file for each save slot. With three slots and only file 2 missing, an existing
// profile gets file 2 alone, while a new one gets 3, 2 and 1 written afresh, over any left under
// the same name.
void gcGameSettings::OnProfileSaved(gcProfile* profile, bool isNew)
{
    if (GetNumSaveBuffers() == 0) {
        return;
    }
    const char* const name = profile->GetName();
    char title[kStorageTitleSize];
    char text[gcProfile::kTextSize];
    GetStorageTexts(*profile, title, text);
    std::vector<uint8_t> empty(static_cast<size_t>(GetSaveBufferSize()));
    gcSaveGameHeader().Store(empty.data());
    for (int slot = GetNumSaveGames(); slot >= 1; --slot) {
        const cStr file(kSaveFileFormat, name, slot);
        if (!isNew && eMemCard::FileExists(name, file)) {
            continue;
        }
        const eMemCard::eStatus status = gcStorageBracket::Save({name, file, title, text, 0, cGetBuildId(),
            empty.data(), static_cast<int32_t>(empty.size()), true, true});
        // The first failure ends the loop, and ProfileSave finds it in the status.
        if (status != eMemCard::kSuccess) {
            return;
        }
    }
}

// A headerIndex of zero or more picks a listed profile, a negative one reloads the profile's own
// name. With three listed, 0 to 2 are accepted and 3 is ignored. The file is checked in full
// before the reset, so a missing or corrupt one leaves the current options in place.
void gcGameSettings::ProfileLoad(gcProfile* profile, int headerIndex)
{
    const cMinWait guard(eMemCard::GetMinLoadTime());
    if (profile == nullptr || (headerIndex >= 0 && headerIndex >= m_nListedProfiles)) {
        return;
    }
    const char* const listed = headerIndex >= 0 ? m_profileHeaders[headerIndex].name : profile->GetName();
    if (!CheckProfileName(listed, "loaded")) {
        eMemCard::SetStatus(eMemCard::kNoSaveFile);
        return;
    }
    // The profile keeps this name even when the load below fails.
    profile->SetName(listed);
    const char* const name = profile->GetName();
    const int size = GetProfileBufferSize();
    std::vector<uint8_t> buffer(static_cast<size_t>(size));
    eMemCard::eStatus status = gcStorageBracket::Load(name, name, buffer.data(), size);
    uint8_t stored[gcProfileHeader::kStoredSize];
    if (status == eMemCard::kSuccess) {
        // This first pass only checks the options; it also fills stored, from which the header is
        // loaded further down.
        cInStream check(buffer.data(), size);
        check.ReadRaw(gcProfileHeader::kStoredSize, stored);
        if (check.HasBufferOverflowed() || !profile->CheckOptions(check)) {
            status = eMemCard::kCorruptedSaveFile;
            eMemCard::SetStatus(status);
        }
    }
    if (status == eMemCard::kNoSaveFile) {
        cLogWarn_("gcProfile: [%s] not found.", name);
        return;
    }
    if (status == eMemCard::kCorruptedSaveFile) {
        cLogWarn_("gcProfile: [%s] corrupt.", name);
        return;
    }
    if (status != eMemCard::kSuccess) {
        cLogWarn_("gcProfile: [%s] failed to load.", name);
        return;
    }
    ProfileResetOptions(profile, true);
    gcProfileHeader header;
    header.Load(stored);
    // This must follow the reset, which sets the play time to zero.
    gcPlayer::Get(0)->SetPlayTime(header.timePlayed);
    cInStream in(buffer.data(), size);
    // Stream offsets count bits, hence the 8: a header of 64 bytes would put the options at bit
    // 512.
    in.SetCurrentOffset(gcProfileHeader::kStoredSize * 8);
    if (!profile->ReadOptions(in)) { // checked above; only the reset's event could change a table's shape
        eMemCard::SetStatus(eMemCard::kCorruptedSaveFile);
        cLogWarn_("gcProfile: [%s] corrupt.", name);
        return;
    }
    OnProfileLoaded(profile);
    profile->SetOptionsCRC(profile->CalcOptionsCRC());
    cLogInfo_("gcProfile: [%s] loaded.", name);
}

// Zero means that the files fit; callers treat a positive result as too little space.
int gcGameSettings::ProfileCheckFreeSpace(const char* name) const
{
    return eMemCard::GetRequiredFreeSpace(name, kSaveFileFormat, GetProfileBufferSize(), GetNumSaveGames(),
        GetSaveBufferSize());
}

// A listed, uncorrupted profile that fits answers zero, whatever name was given. Only then does
// the given name count, and without a usable name the answer is the full size of a profile with
// its save files.
int gcGameSettings::ProfileCheckFreeSpace(const gcStringValue* name) const
{
    for (int i = 0; i < m_nListedProfiles; ++i) {
        if (m_profileHeaders[i].corrupt == 0 && ProfileCheckFreeSpace(m_profileHeaders[i].name) == 0) {
            return 0;
        }
    }
    char text[gcProfileHeader::kNameSize];
    if (NameOf(name, text)) {
        return ProfileCheckFreeSpace(text);
    }
    return SaveGameGetSize();
}

int gcGameSettings::SaveGameGetSize() const
{
    return eMemCard::GetSaveSize(GetProfileBufferSize(), GetNumSaveGames(), GetSaveBufferSize());
}

// Region states belong to the running game, so loading a profile other than the current one leaves
// them alone.
void gcGameSettings::OnProfileLoaded(gcProfile* profile)
{
    gcMap* const map = GetRunningMap();
    if (profile == GetCurProfile() && map != nullptr) {
        map->ResetRegionStates();
    }
}

void gcGameSettings::OnProfileReset(gcProfile* profile, float value)
{
    gcGame* const game = gcGame::Get();
    if (game == nullptr) {
        return;
    }
    // Region states are reset ahead of the event, so its script does not meet the old ones.
    OnProfileLoaded(profile);
    gcEventParams params;
    gcEventStackData data(value, 0.0f, 0.0f, 0.0f);
    game->GetEvent(gcGame::kOnProfileReset).Apply(params, data);
}
