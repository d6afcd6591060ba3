// The game settings' save games (gcGameSettings.h): requests for a capture or a restore, the
// capture of the running game into a capture buffer and its restore from one at the map
// update's fixed point, and the current profile's save files written from, read into and
// listed beside the buffers.
//
// A capture holds, in order: the header (gcSaveGameHeader, raw), the current profile's
// save-game values, strings and tables (gcProfileValues), the map's dynamically loaded
// objects, the game's save-game replication and the objects waiting to be loaded; zeros fill
// the rest of the buffer. The network messages of a restore come with the network messages.

#include "gcKernel/settings/gcGameSettings.h"

#include "gcKernel/kernel/gcBackgroundLoader.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/net/gcReplicationVisitor.h"
#include "gcKernel/settings/gcStorageBracket.h"
#include "gcKernel/ui/gcViewport.h"

#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/system/eMemCard.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cBuildInfo.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cStr.h"

#include <cstring>
#include <vector>

namespace {

// A restored game replays the collision order it was captured with.
void MakeBroadphaseDeterministic()
{
    // Without physics there is no collision order to settle and the call does nothing.
    if (ePhysics* const physics = ePhysics::Get()) {
        physics->GetBroadphase()->MakeDeterministic();
    }
}

} // namespace

// Only records the request; HandleSaveGame carries it out later. The conditions are tested again
// then, since the game, map or profile may have gone in between.
void gcGameSettings::SaveGameCapture(int buffer)
{
    if (gcGame::Get() == nullptr || GetRunningMap() == nullptr || !IsBuffer(buffer) || GetCurProfile() == nullptr) {
        return;
    }
    m_nFlags |= kFlag_CapturePending;
    // Capture and restore share this field, so the latest request decides the buffer.
    m_nPendingBuffer = buffer;
}

// Needs a buffer that already holds a capture. Dialogs close only once the request is accepted;
// whether a map is running is tested when the restore is carried out.
void gcGameSettings::SaveGameRestore(int buffer)
{
    if (!IsSaveGameAvailable(buffer) || GetCurProfile() == nullptr) {
        return;
    }
    gcViewport::CloseAllDialogs();
    m_nFlags |= kFlag_RestorePending;
    m_nPendingBuffer = buffer;
}

// Handles at most one request a call, the capture first. While a capture is put off, its flag
// stays set and a pending restore waits behind it.
void gcGameSettings::HandleSaveGame()
{
    if ((m_nFlags & kFlag_CapturePending) != 0) {
        SaveGameCapture();
    } else if ((m_nFlags & kFlag_RestorePending) != 0) {
        SaveGameRestore();
    }
}

bool gcGameSettings::IsSaveGameAvailable(int buffer) const
{
    // The range test comes first because it guards the index.
    return IsBuffer(buffer) && m_bufferAvailable[buffer] != 0;
}

void gcGameSettings::OnMapEnded()
{
    // Requests die with their map, but kFlag_RestoreAtStart is left alone: a restore that moves to
    // another map has to outlive the end of this one.
    m_nFlags &= ~(kFlag_CapturePending | kFlag_RestorePending);
}

// The returns before the flag is cleared keep the request pending, so it is tried again at the
// next call. Past that point it is used up, even if the script refuses the capture.
void gcGameSettings::SaveGameCapture()
{
    gcGame* const game = gcGame::Get();
    const gcMap* const map = GetRunningMap();
    if (game == nullptr || map == nullptr) {
        return;
    }
    // A region streaming in alone is captured only once the loader has run a frame past its start.
    if (map->GetFlag(gcMap::kFlag_SingleRegionLoading) && gcBackgroundLoader::Get().GetFrameCounter() <= 1) {
        return;
    }
    if (!IsBuffer(m_nPendingBuffer) || GetCurProfile() == nullptr) {
        return;
    }
    // The flag is cleared and the buffer number copied before the event runs, because its script
    // may make a new request that changes both.
    m_nFlags &= ~kFlag_CapturePending;
    const int buffer = m_nPendingBuffer;
    // An event without a script counts as consent; only a script that returns zero refuses.
    if (!game->GetEvent(gcGame::kOnGameCanSave).IsEmpty() && game->ApplyEvent(gcGame::kOnGameCanSave) == 0.0f) {
        cLogWarn_("SaveGameCapture: Capture ignored. OnGameCanSave returned false");
        return;
    }
    const gcProfile* const profile = GetCurProfile();
    if (profile == nullptr || !IsBuffer(buffer)) {
        return; // the event took them away
    }
    MakeBroadphaseDeterministic();
    TakeCapture(*game, *map, *profile, buffer);
}

// Writes into a working buffer and copies it over only when everything fitted, so an overflow
// cannot spoil an earlier capture. The order of the writes is the file format: RestoreCapture has
// to read in the same order.
void gcGameSettings::TakeCapture(gcGame& game, const gcMap& map, const gcProfile& profile, int buffer)
{
    const int size = GetSaveBufferSize();
    std::vector<uint8_t> working(static_cast<size_t>(size));
    cOutStream out(working.data(), size, false);
    // The visitor writes to the same stream as the direct calls, which puts the replication
    // between the two object lists.
    gcReplicationVisitor visitor(gcReplicationVisitor::MemCardWrite);
    visitor.SetMemCardStream(&out);

    gcSaveGameHeader header;
    header.timePlayed = gcPlayer::Get(0)->GetPlayTime();
    header.map = cGUIDT<gcMap>(map.GetGUID());
    header.loadingScreen = game.GetLoadingScreenToLoad(); // the screen the running map was loaded behind
    // Loaded and loading regions are kept apart because a restore loads the first to the end and
    // starts the second in the background afterwards.
    map.GetLoadedRegions(header.loadedRegions);
    map.GetLoadingRegions(header.loadingRegions);
    uint8_t stored[gcSaveGameHeader::kStoredSize];
    header.Store(stored);
    out.WriteRaw(gcSaveGameHeader::kStoredSize, stored);
    profile.GetSaveGameValues().Write(out, m_saveGameTables);
    map.WriteDynamicallyLoadedObjects(out);
    game.MemCardReplicate(visitor);
    map.WriteDynamicallyLoadedObjectsToLoad(out);

    const int written = out.NumBytesWritten();
    // For example, 49152 bytes written of 65536 are logged as 75.00%; the test on size avoids a
    // division by zero.
    cLogInfo_("SaveGameCapture: [%i] bytes ( %5.2f%% ) into buffer [%i].", written,
        size > 0 ? written * 100.0 / size : 0.0, buffer);
    if (out.HasBufferOverflowed()) {
        return; // the buffer keeps what it held
    }
    if (size > 0) {
        std::memcpy(&m_captureBuffers[buffer][0], working.data(), static_cast<size_t>(size));
    }
    // The buffer is marked before the event, so a script that saves it to a file at once finds it
    // available.
    m_bufferAvailable[buffer] = 1;
    game.ApplyEvent(gcGame::kOnGameSaved);
}

// Tests the header's size and the profile values behind it, without changing anything. The object
// lists and the replication are not covered; trouble there shows only when a restore reads them.
bool gcGameSettings::CheckCapture(const uint8_t* data, int size) const
{
    if (size < gcSaveGameHeader::kStoredSize) {
        cLogError_("gcGameSettings: a capture of %d bytes holds no header.", size);
        return false;
    }
    cInStream in(data, size);
    in.SetCurrentOffset(gcSaveGameHeader::kStoredSize * 8);
    return gcProfileValues::Check(in, m_saveGameTables);
}

void gcGameSettings::SaveGameRestore()
{
    gcGame* const game = gcGame::Get();
    gcMap* const map = GetRunningMap();
    gcProfile* const profile = GetCurProfile();
    const int buffer = m_nPendingBuffer;
    // Returning here leaves the request pending for a later call.
    if (!IsSaveGameAvailable(buffer) || profile == nullptr || game == nullptr || map == nullptr) {
        return;
    }
    // Pending gives way to restoring in one step, and kFlag_Restoring stays set for the whole of
    // RestoreCapture and the broadphase call.
    m_nFlags = (m_nFlags & ~kFlag_RestorePending) | kFlag_Restoring;
    RestoreCapture(*game, *map, *profile, buffer);
    MakeBroadphaseDeterministic();
    m_nFlags &= ~kFlag_Restoring;
}

// Reads what TakeCapture wrote, in the same order. On the captured map the game is restored in
// place; on another one, the values and play time are taken over, the captured map is set as the
// next and the rest is left unread.
void gcGameSettings::RestoreCapture(gcGame& game, gcMap& map, gcProfile& profile, int buffer)
{
    const cArray<uint8_t>& capture = m_captureBuffers[buffer];
    if (capture.GetSize() < gcSaveGameHeader::kStoredSize) {
        cLogError_("SaveGameRestore: buffer [%i] holds no header; not restored.", buffer);
        return;
    }
    gcSaveGameHeader header;
    header.Load(&capture[0]);
    if (!header.map.IsValid()) {
        cLogError_("SaveGameRestore: buffer [%i] names no map; not restored.", buffer);
        return;
    }
    gcReplicationVisitor visitor(gcReplicationVisitor::MemCardRead);
    cInStream in(&capture[0], capture.GetSize());
    visitor.SetMemCardStream(&in);
    in.SetCurrentOffset(gcSaveGameHeader::kStoredSize * 8);
    if (!profile.GetSaveGameValues().Read(in, m_saveGameTables)) { // all of them, or none
        cLogError_("SaveGameRestore: buffer [%i] does not read; not restored.", buffer);
        return;
    }
    // Set only after the values have been read, so a capture that fails there leaves the play time
    // as it was.
    gcPlayer::Get(0)->SetPlayTime(header.timePlayed);
    if (!map.ReadDynamicallyLoadedObjects(in)) {
        cLogError_("SaveGameRestore: buffer [%i] holds no list of loaded objects that reads; not restored.", buffer);
        return;
    }

    // The next map gets the captured loading screen and loaded regions, and kFlag_RestoreAtStart
    // records that the restore is still to be finished there.
    if (header.map != map.GetGUID()) {
        game.SetNextMapToLoad(header.map, header.loadingScreen, header.loadedRegions, 0);
        map.SetExit();
        m_nFlags |= kFlag_RestoreAtStart;
        cLogInfo_("SaveGameRestore: Restored. Different map.");
        return;
    }
    cLogInfo_("SaveGameRestore: Restoring...");
    // Unless a pure network client, a gcMsgLoadRegions of the loaded regions goes to every
    // connection here, with the network messages.
    {
        // Events stay off for this block only; its end lets kOnGameRestored through.
        const gcEventsOff eventsOff;
        // A background load still under way must end before regions and objects are replaced.
        gcBackgroundLoader::Get().WaitForFinish();
        // Regions and objects come before the replication, so that the captured state finds them
        // in place.
        LoadCapturedRegionsAndObjects(map, header);
        game.MemCardReplicate(visitor);
        // A failure is only logged, as the world has already been replaced and the old one cannot
        // be brought back.
        if (!map.ReadDynamicallyLoadedObjectsToLoad(in)) {
            cLogError_("SaveGameRestore: buffer [%i] holds no list of objects to load that reads.", buffer);
        }
        m_nFlags &= ~kFlag_RestoreAtStart;
    }
    game.ApplyEvent(gcGame::kOnGameRestored);
    // Unless a pure client, a gcMsgLoadRegions of the loading regions goes to every connection
    // here, with the network messages.
    map.LoadRegionsBackground(header.loadingRegions, nullptr, nullptr, false, false);
    cLogInfo_("SaveGameRestore: Restored profile [%s] from buffer [%i].", profile.GetName(), buffer);
}

// The captured regions, loaded to the end, and the captured objects: with regions, the
// objects are deleted first when they differ from the capture's; without, they are deleted
// and the capture's are loaded at once.
void gcGameSettings::LoadCapturedRegionsAndObjects(gcMap& map, const gcSaveGameHeader& header)
{
    // Asked once, before anything is loaded or deleted, because both the region load and the
    // deletion depend on the same answer.
    const bool differ = map.DynamicallyLoadedObjectsSetToLoadDiffer();
    if (map.GetPreset() == gcConfig::kWithRegions) {
        // When no region load starts, the objects are not deleted either.
        if (map.LoadRegionsBackground(header.loadedRegions, nullptr, nullptr, true, differ)) {
            if (differ) {
                map.DeleteDynamicLoadedObjects(-1, cHandle());
            }
            map.HandleMultiRegionLoading(true, false);
        }
    } else if (differ) {
        map.DeleteDynamicLoadedObjects(-1, cHandle());
        map.HandleObjectLoadingForeground();
    }
}

// Null has two meanings: no current profile, which leaves the status alone, or a refused name,
// which sets it to refusal. The listing passes kSuccess, so a bad name there gives an empty list
// and no error.
gcProfile* gcGameSettings::GetStorableCurProfile(const char* refused, eMemCard::eStatus refusal) const
{
    gcProfile* const profile = GetCurProfile();
    if (profile != nullptr && !CheckProfileName(profile->GetName(), refused)) {
        eMemCard::SetStatus(refusal);
        return nullptr;
    }
    return profile;
}

// Writes a captured buffer to a slot's file and then the profile itself. It takes no capture of
// its own: the buffer must have been filled before.
void gcGameSettings::SaveGameSaveFile(int slot, int buffer, bool overwrite)
{
    gcProfile* const profile =
        IsSaveGameAvailable(buffer) && IsSlot(slot) ? GetStorableCurProfile("saved", eMemCard::kSaveError) : nullptr;
    if (profile == nullptr) {
        return;
    }
    const char* const name = profile->GetName();
    // Slots count from 0 and files from 1, so slot 0 is file 1, as OnProfileSaved numbers them.
    const cStr file(kSaveFileFormat, name, slot + 1);
    char title[kStorageTitleSize];
    char text[gcProfile::kTextSize];
    GetStorageTexts(*profile, title, text);
    const gcStorageBracket bracket(gcStorageBracket::kSave);
    if (ProfileCheckFreeSpace(name) > 0) {
        return; // the check left "Not Enough Space"
    }
    // An unused slot can be refused here too, since OnProfileSaved gives slots an empty file.
    if (!overwrite && eMemCard::FileExists(name, file)) {
        eMemCard::SetStatus(eMemCard::kFileAlreadyExists);
        return;
    }
    cArray<uint8_t>& capture = m_captureBuffers[buffer];
    if (capture.GetSize() < gcSaveGameHeader::kStoredSize) {
        return; // cut below a capture by a smaller configuration since
    }
    gcSaveGameHeader header;
    header.Load(&capture[0]);
    // The time is brought up to date in the buffer itself, so a later restore from memory gives
    // the same play time as the file.
    header.timePlayed = gcPlayer::Get(0)->GetPlayTime();
    header.Store(&capture[0]);
    eMemCard::Save({name, file, title, text, 0, cGetBuildId(), &capture[0], capture.GetSize(), overwrite, true});
    if (eMemCard::GetStatus() != eMemCard::kSuccess) {
        return;
    }
    // The listing shows what the file holds: the map of its capture.
    header.corrupt = 0;
    m_saveGames[slot] = header;
    // Space was checked above and the profile's file is meant to be replaced; isNew is false, so
    // name and options are kept.
    ProfileSave(profile, false, true, false);
}

// Fills a buffer from a slot's file but restores nothing; that takes a SaveGameRestore of the
// buffer. The file is read into scratch memory first, so a failed load or check leaves the
// buffer's earlier capture usable.
void gcGameSettings::SaveGameLoadFile(int slot, int buffer)
{
    const gcProfile* const profile =
        IsSlot(slot) && IsBuffer(buffer) ? GetStorableCurProfile("loaded", eMemCard::kNoSaveFile) : nullptr;
    if (profile == nullptr) {
        return;
    }
    const char* const name = profile->GetName();
    const int size = GetSaveBufferSize();
    cArray<uint8_t>& file = m_loadScratch.value;
    file.SetSize(size, 0);
    // An empty array has no first element to point at. CheckCapture turns a size of zero down
    // before it looks at the data.
    uint8_t* const data = size > 0 ? &file[0] : nullptr;
    if (gcStorageBracket::Load(name, cStr(kSaveFileFormat, name, slot + 1), data, size) != eMemCard::kSuccess) {
        return;
    }
    if (!CheckCapture(data, size)) {
        cLogError_("Save game [%s:%i] corrupt.", name, slot);
        eMemCard::SetStatus(eMemCard::kCorruptedSaveFile);
        return;
    }
    std::memcpy(&m_captureBuffers[buffer][0], data, static_cast<size_t>(size)); // a header at least
    m_bufferAvailable[buffer] = 1;
    cLogInfo_("Save game [%s:%i] loaded into buffer [%i].", name, slot, buffer);
}

void gcGameSettings::SaveGameDeleteFile(int slot, bool force)
{
    const gcProfile* const profile = IsSlot(slot) ? GetStorableCurProfile("deleted", eMemCard::kDeleteError) : nullptr;
    if (profile == nullptr) {
        return;
    }
    const char* const name = profile->GetName();
    eMemCard::Delete(name, cStr(kSaveFileFormat, name, slot + 1), force);
    // Listing again clears the deleted game's header and finds the latest save anew.
    if (eMemCard::GetStatus() == eMemCard::kSuccess) {
        SaveGameListGames();
    }
}

// The slots are cleared first, so each early return leaves an empty list instead of another
// profile's games.
void gcGameSettings::SaveGameListGames()
{
    m_nLastModifiedSave = -1;
    for (int slot = 0; slot < GetNumSaveGames(); ++slot) {
        m_saveGames[slot] = {};
    }
    eMemCard::CardPresent();
    const gcProfile* const profile =
        eMemCard::GetStatus() == eMemCard::kSuccess ? GetStorableCurProfile("listed", eMemCard::kSuccess) : nullptr;
    if (profile == nullptr) {
        return;
    }
    const char* const name = profile->GetName();
    const bool profileExists = eMemCard::FileExists(name, name); // a profile has all its save files
    const int size = GetSaveBufferSize();
    std::vector<uint8_t> data(static_cast<size_t>(size));
    uint64_t latest = 0;
    for (int slot = 0; slot < GetNumSaveGames(); ++slot) {
        const cStr file(kSaveFileFormat, name, slot + 1);
        eMemCard::eFileTime time {};
        if (eMemCard::FileExists(name, file, &time)) {
            // The high half is widened before the shift, so no bits are lost: high 1 and low 5
            // give 4294967301. On equal times the lower slot stays the latest.
            const uint64_t written = uint64_t {time.high} << 32 | time.low;
            if (written > latest) {
                latest = written;
                m_nLastModifiedSave = slot;
            }
        }
        const eMemCard::eStatus status = gcStorageBracket::Load(name, file, data.data(), size);
        gcSaveGameHeader& header = m_saveGames[slot];
        // A buffer too small for a header leaves the slot cleared even when the load succeeds.
        if (status == eMemCard::kSuccess && size >= gcSaveGameHeader::kStoredSize) {
            header.Load(data.data());
        } else if (status == eMemCard::kCorruptedSaveFile || status == eMemCard::kOldSaveFile) {
            // A save in an old format is listed as corrupt, just like a damaged one.
            header.corrupt = 1;
        } else if (status == eMemCard::kNoSaveFile) {
            // A missing file is a fault only if the profile exists; without the profile the slot
            // is simply empty.
            header.corrupt = profileExists ? 1 : 0;
        } else if (status == eMemCard::kNoCard) {
            // With the card gone the loop ends, and the remaining slots stay cleared.
            break;
        }
    }
    // Asked again so that the status left behind is the card's own, not that of the last slot's
    // load.
    eMemCard::CardPresent();
}

// Corrupt slots count as well as those whose map the game knows. Of four slots, one corrupt, two
// with known maps and one without, three count. Without a game only the corrupt ones do.
int gcGameSettings::SaveGameGetCount() const
{
    const gcGame* const game = gcGame::Get();
    int count = 0;
    for (int slot = 0; slot < GetNumSaveGames(); ++slot) {
        const gcSaveGameHeader& header = m_saveGames[slot];
        count += header.corrupt != 0 || (game != nullptr && game->GetMapIndex(header.map) >= 0) ? 1 : 0;
    }
    return count;
}

// The pointer leads into the list itself, so the next listing or save to that slot changes what it
// shows.
const gcSaveGameHeader* gcGameSettings::SaveGameGetHeader(int slot) const
{
    return IsSlot(slot) ? &m_saveGames[slot] : nullptr;
}

// A negative group clears the states of all regions; otherwise both numbers are needed, and a
// group with a negative set clears nothing.
void gcGameSettings::SaveGameClear(int regionSetGroup, int regionSet)
{
    gcMap* const map = GetRunningMap();
    if (map == nullptr) {
        return;
    }
    if (regionSetGroup < 0) {
        map->ResetRegionStates();
    } else if (regionSet >= 0) {
        cLogInfo_("SaveGameClear: Clearing region set [%i / %i]", regionSetGroup, regionSet);
        map->ClearRegionSetState(regionSetGroup, regionSet);
    }
}
