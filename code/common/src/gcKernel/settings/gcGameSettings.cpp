/*
 * Keeps the game's profile and save-game setup and works with the memory card to list, check and
 * delete profiles. The counts size the arrays of profiles, save games and capture buffers; Reset
 * then creates missing profiles and sizes the buffers from gcConfig, so that configuration has to
 * exist first. ProfileList scans the card into m_profileHeaders, and the first m_nListedProfiles
 * entries are the rows the query methods use. Subscribers sit in one ring for each kind of list
 * and hear of added and removed rows. Card operations report their outcome through eMemCard's
 * status.
 */
#include "gcKernel/settings/gcGameSettings.h"

#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/settings/gcStorageBracket.h"
#include "gcKernel/value/gcStringValue.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cListSubscriber.h"
#include "cFoundation/system/cBuildInfo.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"
#include "eRuntime/system/eMemCard.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

template class cReflected<gcGameSettings, cBase>;

gcGameSettings* gcGameSettings::s_pCurrent = nullptr;

namespace {

// Writes the lowest byte first whatever the machine's own order: 0x12345678 becomes 78 56 34 12.
// Stored headers thus read the same on each platform.
void StoreWord(uint8_t* out, uint32_t word)
{
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<uint8_t>(word >> (8 * i));
    }
}

uint32_t LoadWord(const uint8_t* in)
{
    // Each byte is widened before its shift, so the top byte does not shift into a sign bit.
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

void StoreGUID(uint8_t* out, const cGUID& guid)
{
    StoreWord(out, guid.word0);
    StoreWord(out + 4, guid.word1);
}

template <class T>
void LoadGUID(const uint8_t* in, cGUIDT<T>* outGUID)
{
    outGUID->Set(LoadWord(in), LoadWord(in + 4));
}

// The capture-buffer size the configuration names, held to the largest its ranges allow.
int ConfiguredCaptureBufferSize()
{
    const gcConfig* const config = gcConfig::Get();
    if (config == nullptr) {
        return 0;
    }
    // Added in 64 bits so two large sizes cannot overflow before the clamp. The default sizes,
    // 16384 and 0x18000, add up to 114688. Without a configuration the result is 0.
    const int64_t size = int64_t {config->GetMapStateBufferSize()} + config->GetRegionStateBufferSize();
    return static_cast<int>(std::clamp<int64_t>(size, 0, gcGameSettings::kMaxCaptureBufferSize));
}

} // namespace

// Fixed layout: the corrupt flag at byte 0, the name from 1, two floats at 12 and 16, the time
// played at 20. The name has to end before byte 12, or the first value would overwrite it.
void gcProfileHeader::Store(uint8_t* out) const
{
    // Clears the gaps between fields too, so equal headers give equal bytes.
    std::memset(out, 0, kStoredSize);
    out[0] = corrupt;
    std::memcpy(out + 1, name, kNameSize);
    // Ends the stored name even if the member had no terminator.
    out[1 + kNameSize - 1] = 0;
    StoreWord(out + 12, std::bit_cast<uint32_t>(values[0]));
    StoreWord(out + 16, std::bit_cast<uint32_t>(values[1]));
    StoreWord(out + 20, static_cast<uint32_t>(timePlayed));
}

void gcProfileHeader::Load(const uint8_t* in)
{
    corrupt = in[0];
    std::memcpy(name, in + 1, kNameSize);
    // The bytes come from storage and may lack the terminator that later string calls rely on.
    name[kNameSize - 1] = 0;
    values[0] = std::bit_cast<float>(LoadWord(in + 12));
    values[1] = std::bit_cast<float>(LoadWord(in + 16));
    timePlayed = static_cast<int32_t>(LoadWord(in + 20));
}

// Fixed layout: the corrupt flag at 0, the map at 4, the time played at 12, the loading screen at
// 16, then the regions. Bytes 1 to 3 stay zero.
void gcSaveGameHeader::Store(uint8_t* out) const
{
    std::memset(out, 0, kStoredSize);
    out[0] = corrupt;
    StoreGUID(out + 4, map);
    StoreWord(out + 12, static_cast<uint32_t>(timePlayed));
    StoreGUID(out + 16, loadingScreen);
    for (int i = 0; i < kNumRegions; ++i) {
        // Loaded regions start at 24 and loading ones at 40, which leaves room for two of 8 bytes
        // each: region 1 goes to 32 and 48. A third would run into the second list.
        StoreGUID(out + 24 + 8 * i, loadedRegions[i]);
        StoreGUID(out + 40 + 8 * i, loadingRegions[i]);
    }
}

void gcSaveGameHeader::Load(const uint8_t* in)
{
    corrupt = in[0];
    LoadGUID(in + 4, &map);
    timePlayed = static_cast<int32_t>(LoadWord(in + 12));
    LoadGUID(in + 16, &loadingScreen);
    for (int i = 0; i < kNumRegions; ++i) {
        LoadGUID(in + 24 + 8 * i, &loadedRegions[i]);
        LoadGUID(in + 40 + 8 * i, &loadingRegions[i]);
    }
}

// Gives the fixed-size lists their full length and sizes the buffer arrays from the count's
// initial value. It does not make this object the current one.
gcGameSettings::gcGameSettings(cBase* owner) : cReflected(owner)
{
    m_profileListValues.SetSize(kNumProfileListValues, {});
    m_profileHeaders.SetSize(kNumProfileHeaders, {});
    SetNumSaveBuffers(m_nNumSaveBuffers);
}

gcGameSettings::~gcGameSettings()
{
    // Held by reference, so that each unlink moves the ring's own head and the loop ends when it
    // becomes null. Subscribers may outlive this object and must not keep links into its rings.
    for (cListSubscriber*& head : m_rings.value.heads) {
        while (head != nullptr) {
            head->UnlinkFrom(head);
        }
    }
    if (s_pCurrent == this) {
        s_pCurrent = nullptr;
    }
}

// Brings everything that depends on the counts and the configuration up to date: buffer sizes,
// headers, option sets and profiles. The deep flag adds the base class's reset.
void gcGameSettings::Reset(cMemPool* pool, bool deep)
{
    if (deep) {
        cBase::Reset(pool, deep);
    }
    // Comes out as 0 while no gcConfig exists, which leaves the capture buffers empty until a
    // later Reset.
    const int captureSize = ConfiguredCaptureBufferSize();
    for (int i = 0; i < m_captureBuffers.GetSize(); ++i) {
        m_captureBuffers[i].SetSize(captureSize, 0);
    }
    m_bufferAvailable.SetSize(m_captureBuffers.GetSize(), 0);
    m_profileHeaders.SetSize(kNumProfileHeaders, {});
    m_nListedProfiles = std::min(m_nListedProfiles, int32_t(kNumProfileHeaders));
    m_optionVariables.Reset(pool);
    m_optionStrings.Reset(pool);
    m_saveGameVariables.Reset(pool);
    m_saveGameStrings.Reset(pool);
    cMemPool* const profilePool = pool != nullptr ? pool : cMemPool::GetPoolFromPtr(this);
    for (int i = 0; i < m_profiles.GetSize(); ++i) {
        // Existing profiles are kept and just reset; only empty slots, such as those
        // SetNumProfiles adds, get a new one.
        if (m_profiles[i] == nullptr) {
            m_profiles.Set(i, gcProfile::New(profilePool, this));
        }
        gcProfile* const profile = m_profiles[i];
        if (profile == nullptr) {
            continue; // the pool refused it
        }
        ProfileResetOptions(profile, false);
        // Names count from 1, so slot 0 becomes "Profile1". The wide copy of the same text serves
        // as title and description.
        profile->SetName(cStr("Profile%i", i + 1));
        const cStrW text(u"Profile%i", i + 1);
        profile->SetTitle(text);
        profile->SetDescription(text);
    }
    eMemCard::SetMaxDirectories(m_profiles.GetSize());
}

void gcGameSettings::GetText(char* out) const
{
    cStrCopy(out, "Edit...");
}

// Null for an index outside the array, and also for a slot that holds no profile yet.
gcProfile* gcGameSettings::GetProfile(int index) const
{
    return index >= 0 && index < m_profiles.GetSize() ? const_cast<gcProfile*>(m_profiles[index]) : nullptr;
}

int gcGameSettings::GetProfileIndex(const gcProfile* profile) const
{
    return profile != nullptr ? m_profiles.Find(profile) : -1;
}

void gcGameSettings::SetCurProfile(int index)
{
    // An index outside the array is ignored and the current profile stays.
    if (index >= 0 && index < m_profiles.GetSize()) {
        m_nCurProfile = index;
    }
}

int gcGameSettings::GetProfileBufferSize()
{
    const gcConfig* const config = gcConfig::Get();
    // The configured size is held between 0 and the maximum; 0 also stands for a missing
    // configuration, so callers get an empty buffer then.
    return config != nullptr ? std::clamp(config->GetProfileBufferSize(), 0, kMaxProfileBufferSize) : 0;
}

// The second argument completes the log line: "listed" makes it end in "not listed".
bool gcGameSettings::CheckProfileName(const char* name, const char* refused)
{
    if (IsProfileName(name)) {
        return true;
    }
    cLogWarn_("gcGameSettings: [%s] cannot name a profile; not %s.", name != nullptr ? name : "<null>", refused);
    return false;
}

// Profile names double as folder and file names on the card, so they are limited to ASCII letters,
// digits and underscores, with at least one character: "A_1" passes, "a b" and "a/b" do not. The
// ranges are written out to stay independent of the locale.
bool gcGameSettings::IsProfileName(const char* name)
{
    const size_t length = name != nullptr ? std::strlen(name) : 0;
    if (length < 1 || length > size_t(kMaxProfileName)) {
        return false;
    }
    return std::all_of(name, name + length, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Checks against the array's size, not the number listed, so a row past the listing returns a
// header that may be blank or left from an earlier scan.
const gcProfileHeader* gcGameSettings::ProfileGetHeader(int index) const
{
    return index >= 0 && index < m_profileHeaders.GetSize() ? &m_profileHeaders[index] : nullptr;
}

// Turns a row into an opaque id by adding 1, so row 0 has the id 1 and null can mean no row. The
// id is a number in a pointer's form and must not be dereferenced.
void* gcGameSettings::ProfileGetId(int index, int max)
{
    return index >= 0 && index < max ? reinterpret_cast<void*>(static_cast<uintptr_t>(index) + 1) : nullptr;
}

// Searches the listed rows only; -1 means not found or no name.
int gcGameSettings::ProfileFind(const char* name) const
{
    if (name == nullptr) {
        return -1;
    }
    for (int i = 0; i < m_nListedProfiles; ++i) {
        if (cStrNCompare(m_profileHeaders[i].name, name, kMaxProfileName, true) == 0) {
            return i;
        }
    }
    return -1;
}

// Fetches the wide text through a heap buffer of the full transfer size, then narrows it into the
// fixed name array, cutting it to fit. The array reference keeps callers from passing another
// size.
bool gcGameSettings::NameOf(const gcStringValue* value, char (&out)[gcProfileHeader::kNameSize])
{
    if (value == nullptr) {
        return false;
    }
    std::vector<char16_t> text(gcStringValue::kTransferSize);
    value->Get(text.data(), gcStringValue::kTransferSize);
    cStrCopy(out, text.data(), gcProfileHeader::kNameSize);
    return true;
}

int gcGameSettings::ProfileFind(const gcStringValue* name) const
{
    char text[gcProfileHeader::kNameSize];
    return NameOf(name, text) ? ProfileFind(text) : -1;
}

bool gcGameSettings::ProfileIsCorrupt(int index) const
{
    return index >= 0 && index < m_nListedProfiles && m_profileHeaders[index].corrupt != 0;
}

// A header has two values, so any other index, or a row that is not listed, gives 0.
float gcGameSettings::ProfileHeaderValue(int index, int which) const
{
    if (index < 0 || index >= m_nListedProfiles || which < 0 || which > 1) {
        return 0.0f;
    }
    return m_profileHeaders[index].values[which];
}

cTimeValue gcGameSettings::ProfileHeaderTimePlayed(int index) const
{
    return index >= 0 && index < m_nListedProfiles ? cTimeValue(m_profileHeaders[index].timePlayed) : cTimeValue(0);
}

// Loads the profile's own file and then its save games to build the header for one folder. False
// means the folder does not count as a profile at all; a damaged one still returns true with the
// corrupt flag set, so it can be shown and deleted.
bool gcGameSettings::CheckProfile(const char* folder, gcProfileHeader* outHeader) const
{
    std::vector<uint8_t> buffer(static_cast<size_t>(GetProfileBufferSize()));
    const eMemCard::eStatus status =
        gcStorageBracket::Load(folder, folder, buffer.data(), static_cast<int32_t>(buffer.size()));
    // A damaged or old file still shows that a profile is there; any other failure means there is
    // none to list.
    if (status != eMemCard::kSuccess && status != eMemCard::kCorruptedSaveFile && status != eMemCard::kOldSaveFile) {
        return false;
    }
    bool corrupt = status == eMemCard::kCorruptedSaveFile;
    std::vector<uint8_t> save(static_cast<size_t>(GetSaveBufferSize()));
    // Save files count from 1. Their contents are thrown away, as just the status matters. An old
    // save marks the profile corrupt here, though an old profile file does not; a slot that fails
    // in another way, such as a missing one, changes nothing.
    for (int slot = 1; slot <= GetNumSaveGames(); ++slot) {
        const eMemCard::eStatus saved = gcStorageBracket::Load(folder, cStr(kSaveFileFormat, folder, slot),
            save.data(), static_cast<int32_t>(save.size()));
        corrupt = corrupt || saved == eMemCard::kCorruptedSaveFile || saved == eMemCard::kOldSaveFile;
    }
    *outHeader = {};
    // A corrupt profile, or a configured buffer too small to hold a header, keeps zeroed values
    // rather than meaningless ones.
    if (!corrupt && buffer.size() >= size_t(gcProfileHeader::kStoredSize)) {
        outHeader->Load(buffer.data());
    }
    // The folder's name replaces the stored one, so later calls that build file names from the
    // header reach the folder that was scanned.
    cStrCopy(outHeader->name, folder, gcProfileHeader::kNameSize);
    outHeader->corrupt = corrupt ? 1 : 0;
    return true;
}

void gcGameSettings::ClearListing()
{
    // The count drops before the notice goes out, so a subscriber that asks back finds an empty
    // list.
    m_nListedProfiles = 0;
    cListSubscriber::NotifyClear(m_rings.value.heads[kProfileSubscription]);
}

// Scans the card and updates the listing in place. Rows are overwritten from 0 up, and subscribers
// are told just of the difference in length: going from 3 profiles to 5 adds two rows, and from 5
// to 3 removes two. Without a usable card the list is cleared.
void gcGameSettings::ProfileList()
{
    m_nLastModifiedProfile = -1;
    if (!eMemCard::CardPresent() || eMemCard::GetStatus() != eMemCard::kSuccess) {
        ClearListing();
        return;
    }
    int count = 0;
    uint64_t newest = 0;
    cStr name;
    eMemCard::eFileTime time {};
    std::vector<cStr> folders;
    std::vector<uint64_t> times;
    // Gathers the names before looking into any folder, so no load runs while the search is still
    // under way.
    while (eMemCard::FindNextSave("", &name, &time)) {
        folders.push_back(name);
        // Joins the two halves into one number so that times compare directly.
        times.push_back(uint64_t(time.high) << 32 | time.low);
    }
    for (size_t i = 0; i < folders.size() && count < ProfileGetMax(); ++i) {
        const char* const folder = folders[i];
        if (cStrCompare(folder, kLockName, true) == 0) {
            continue; // the storage's marker, never a profile
        }
        if (!CheckProfileName(folder, "listed")) {
            continue;
        }
        gcProfileHeader header;
        if (!CheckProfile(folder, &header)) {
            continue;
        }
        // The row being filled is count, which skips refused folders and so can lag behind i. On
        // equal times the earlier row stays, and a time of 0 is never the newest.
        if (times[i] > newest) {
            newest = times[i];
            m_nLastModifiedProfile = count;
        }
        m_profileHeaders[count] = header;
        ++count;
        if (count > m_nListedProfiles) {
            // The header and the count are set before the notice, so the subscriber can read the
            // new row from within its callback.
            m_nListedProfiles = count;
            cListSubscriber::NotifyAdd(m_rings.value.heads[kProfileSubscription], ProfileGetId(count - 1));
        }
    }
    if (count == 0) {
        ClearListing();
        return;
    }
    while (m_nListedProfiles > count) {
        // Removes the same position each time, since the rows behind it move up: from 5 rows to 3,
        // row 3 goes twice.
        cListSubscriber::NotifyRemove(m_rings.value.heads[kProfileSubscription], ProfileGetId(count));
        --m_nListedProfiles;
    }
}

// Deletes a listed profile's file together with its save games and reports through the card's
// status. The listing itself is left as it was, so ProfileList has to run again to drop the row.
void gcGameSettings::ProfileDelete(int index, bool force)
{
    if (index < 0 || index >= m_nListedProfiles) {
        return;
    }
    const char* const name = m_profileHeaders[index].name;
    // Header names become paths on the card, so they are checked again just before the deletion.
    if (!CheckProfileName(name, "deleted")) {
        eMemCard::SetStatus(eMemCard::kDeleteError);
        return;
    }
    // Without force, a profile that exists is left alone and the status says so; the caller has to
    // repeat the call with force to delete it.
    if (!force && eMemCard::FileExists(name, name)) {
        eMemCard::SetStatus(eMemCard::kFileAlreadyExists);
        return;
    }
    // The profile's main file has the same name as its folder; the save games follow as slots 1 up
    // to their number.
    std::vector<cStr> files {cStr("%s", name)};
    for (int slot = 1; slot <= GetNumSaveGames(); ++slot) {
        files.emplace_back(kSaveFileFormat, name, slot);
    }
    // Holds pointers into the strings above, so the list of files must be complete first: growing
    // it would move the strings.
    std::vector<const char*> names;
    for (const cStr& file : files) {
        names.push_back(file);
    }
    eMemCard::DeleteSaves(name, names.data(), static_cast<int>(names.size()));
    if (eMemCard::GetStatus() == eMemCard::kSuccess) {
        cLogInfo_("gcProfile: [%s] deleted.", name);
    }
}

// Changes the flag in memory and not the card, so the next ProfileList overwrites it with the real
// state. The limit is the maximum number of rows, not those listed.
void gcGameSettings::ProfileSpoofDataCorrupt(int index)
{
    if (index >= 0 && index < ProfileGetMax()) {
        m_profileHeaders[index].corrupt = 1;
        cLogInfo_("gcProfile: [%s] spoofed data corruption.", m_profileHeaders[index].name);
    }
}

// This and the next two set the card's status without touching storage; the index serves as a
// check and for the log text.
void gcGameSettings::ProfileSpoofNANDBusy(int index)
{
    if (index >= 0 && index < ProfileGetMax()) {
        eMemCard::SetStatus(eMemCard::kBusy);
        cLogInfo_("gcProfile: [%s] spoofed NAND busy.", m_profileHeaders[index].name);
    }
}

void gcGameSettings::ProfileSpoofNANDCorrupt(int index)
{
    if (index >= 0 && index < ProfileGetMax()) {
        eMemCard::SetStatus(eMemCard::kCardCorrupted);
        cLogInfo_("gcProfile: [%s] spoofed NAND corruption.", m_profileHeaders[index].name);
    }
}

void gcGameSettings::ProfileSpoofNANDNoAccess(int index)
{
    if (index >= 0 && index < ProfileGetMax()) {
        eMemCard::SetStatus(eMemCard::kFatalError);
        cLogInfo_("gcProfile: [%s] spoofed NAND no access.", m_profileHeaders[index].name);
    }
}

// Writes a small marker of zero bytes under the lock name. Its presence is what CheckLockFile
// tests, not its contents.
void gcGameSettings::SaveLockFile()
{
    static const char kLockData[4] = {};
    gcStorageBracket::Save({kLockName, kLockName, kLockName, kLockName, 0, 1, kLockData, sizeof(kLockData), true, false});
}

// Gives its answer through the card's status rather than a return value: kSuccess if the marker
// exists, otherwise kNoSaveFile.
void gcGameSettings::CheckLockFile()
{
    eMemCard::SetStatus(eMemCard::FileExists(kLockName, kLockName) ? eMemCard::kSuccess : eMemCard::kNoSaveFile);
}

void gcGameSettings::SaveGameFormat()
{
    // The test accepts the folder names this class itself uses, which are profile names and the
    // lock's marker.
    eMemCard::Format([](const char* name) { return IsProfileName(name) || std::strcmp(name, kLockName) == 0; });
}

int gcGameSettings::NandCheck() const
{
    // The space is worked out for the largest capture buffer allowed, not the configured one. The
    // request comes before the status is read.
    eMemCard::GetRequiredFreeSpace("", kSaveFileFormat, GetProfileBufferSize(), GetNumSaveGames(),
        kMaxCaptureBufferSize);
    return eMemCard::GetNandStatus();
}

bool gcGameSettings::IsInRing(gcSubscription kind, const cListSubscriber* subscriber) const
{
    const cListSubscriber* const head = m_rings.value.heads[kind];
    // The ring is circular, so the walk ends on coming back to the head; an empty ring has a null
    // head and skips the loop.
    for (const cListSubscriber* member = head; member != nullptr;) {
        if (member == subscriber) {
            return true;
        }
        member = member->GetNext();
        if (member == head) {
            break;
        }
    }
    return false;
}

// Links the subscriber and then reports the existing rows to it, so it starts with the whole list
// and needs no separate query. One that is already linked is refused, since it has one set of
// links and can be in one ring at a time.
void gcGameSettings::Subscribe(gcSubscription kind, cListSubscriber* subscriber)
{
    if (subscriber == nullptr || kind < 0 || kind >= kNumSubscriptions || subscriber->IsLinked()) {
        return;
    }
    subscriber->LinkInto(m_rings.value.heads[kind]);
    if (kind == kProfileSubscription) {
        for (int i = 0; i < m_nListedProfiles; ++i) {
            subscriber->OnAdded(ProfileGetId(i));
        }
    } else {
        for (int i = 0; i < GetNumSaveGames(); ++i) {
            subscriber->OnAdded(SaveGameGetId(i));
        }
    }
}

void gcGameSettings::Unsubscribe(gcSubscription kind, cListSubscriber* subscriber)
{
    if (subscriber == nullptr || kind < 0 || kind >= kNumSubscriptions) {
        return;
    }
    // Unlinking through the wrong head could damage both rings, so membership in this very ring is
    // checked first.
    if (IsInRing(kind, subscriber)) {
        subscriber->UnlinkFrom(m_rings.value.heads[kind]);
    }
}

// Goes through the setters so that each array is resized along with its count.
void gcGameSettings::SetCounts(int32_t profiles, int32_t saveGames, int32_t saveBuffers)
{
    SetNumProfiles(profiles);
    SetNumSaveGames(saveGames);
    SetNumSaveBuffers(saveBuffers);
}

// Clamps the count and resizes the array; new slots may stay empty until Reset puts profiles in
// them.
void gcGameSettings::SetNumProfiles(int count)
{
    m_nNumProfiles = std::clamp(count, 0, kMaxCount);
    m_profiles.SetSize(m_nNumProfiles);
}

void gcGameSettings::SetNumSaveGames(int count)
{
    m_nNumSaveGames = std::clamp(count, 0, kMaxCount);
    m_saveGames.SetSize(m_nNumSaveGames, {});
}

void gcGameSettings::SetNumSaveBuffers(int count)
{
    m_nNumSaveBuffers = std::clamp(count, 0, kMaxCount);
    // The two arrays run in parallel, with one entry each for a buffer number, and must be resized
    // together. New buffers get their bytes in Reset.
    m_captureBuffers.SetSize(m_nNumSaveBuffers, {});
    m_bufferAvailable.SetSize(m_nNumSaveBuffers, 0);
}

// Save games belong to profiles, so without profiles their number goes to 0 as well.
void gcGameSettings::OnNumProfilesChanged()
{
    if (GetNumProfiles() == 0) {
        SetNumSaveGames(0);
    }
}

const cArray<uint8_t>* gcGameSettings::GetSaveBuffer(int buffer) const
{
    return IsBuffer(buffer) ? &m_captureBuffers[buffer] : nullptr;
}

// Rows in the order of the reference visit: the sets and tables, then the title's and the
// description's string tables; the title, the description and the profile list values are
// shown first, and the profile list values are stored but not visited.
const cFields& gcGameSettings::Fields()
{
    using S = gcGameSettings;
    // Title and description appear twice: the first two rows show them, the last two store them at
    // places 10 and 11. Stored places 0 to 11 are used once each and are independent of the row
    // order. The setters run on an edit and clamp the count, while a read fills the fields
    // themselves, which is why OnRead checks them.
    static const cFieldTable<15> s_fields("General", cBase::Properties(), {
        cProperty(cPropertyDesc::Field<&S::m_gameTitle>(gcPropertyKind_TableString, "Game Title",
            "Game title for use by save games")),
        cProperty(cPropertyDesc::Field<&S::m_gameDescription>(gcPropertyKind_TableString, "Game Description",
            "Game description for use by save games")),
        cField<&S::m_nNumProfiles>(cPropertyDesc::Accessors<&S::SetNumProfiles, &S::GetNumProfiles>(cPropertyKind_Int,
            "Number of Active Profiles", "Number of in-memory profiles")
                                        .Range(0, kMaxCount)
                                        .OnChanged<&S::OnNumProfilesChanged>())
            .StoredAt(0),
        cField<&S::m_nNumSaveGames>(cPropertyDesc::Accessors<&S::SetNumSaveGames, &S::GetNumSaveGames>(
            cPropertyKind_Int, "Number of Saves", "Number of save games per profile")
                                         .Range(0, kMaxCount)
                                         .ApplicableIf<&S::HasProfiles>())
            .StoredAt(1),
        cField<&S::m_nNumSaveBuffers>(cPropertyDesc::Accessors<&S::SetNumSaveBuffers, &S::GetNumSaveBuffers>(
            cPropertyKind_Int, "Number of Capture Buffers", "Number of capture buffers")
                                           .Range(0, kMaxCount))
            .StoredAt(2)
            .Since(8),
        cProperty(cPropertyDesc::List<&S::m_profileListValues>(gcPropertyKind_EnumerationEntry, "Profile List Values",
            "Game Settings that are accessible when listing profiles", kNumProfileListValues)),
        cStoredForm<&S::WriteProfileListValues, &S::ReadProfileListValues>().StoredAt(9),
        cField<&S::m_optionVariables>(OwnedSets<&S::m_optionVariables>("Option Variables",
            "Variables saved with profile options file."))
            .StoredAt(3),
        cField<&S::m_optionStrings>(OwnedSets<&S::m_optionStrings>("Option Strings",
            "Strings saved with profile options file."))
            .StoredAt(4),
        cField<&S::m_optionTables>(cPropertyDesc::List<&S::m_optionTables>(gcPropertyKind_TableTemplate,
            "Option Tables", "Tables saved with profile options file.", kMaxSets))
            .StoredAt(5)
            .Since(7),
        cField<&S::m_saveGameVariables>(OwnedSets<&S::m_saveGameVariables>("Save Game Variables",
            "Variables saved with save games."))
            .StoredAt(6)
            .Since(5),
        cField<&S::m_saveGameStrings>(OwnedSets<&S::m_saveGameStrings>("Save Game Strings",
            "Strings saved with save games."))
            .StoredAt(7)
            .Since(5),
        cField<&S::m_saveGameTables>(cPropertyDesc::List<&S::m_saveGameTables>(gcPropertyKind_TableTemplate,
            "Save Game Tables", "", kMaxSets))
            .StoredAt(8)
            .Since(7),
        cField<&S::m_gameTitle>().StoredAt(10).Since(6),
        cField<&S::m_gameDescription>().StoredAt(11).Since(6),
    });
    return s_fields;
}

// Stores the list through the general element writer; a row of its own is needed because the shown
// list row has no stored place. ReadProfileListValues is its counterpart and must match it.
void gcGameSettings::WriteProfileListValues(cWriteBlock& block) const
{
    cFieldDetail::WriteOne(m_profileListValues, block);
}

bool gcGameSettings::ReadProfileListValues(cReadBlock& block)
{
    return cFieldDetail::ReadOne(m_profileListValues, block);
}

// Builds the editor record for one of the owned lists, with M choosing the member. Edits pass
// through the SetOwned and GetOwned accessors, and the element type limits what can be added.
template <auto M>
cPropertyDesc gcGameSettings::OwnedSets(const char* name, const char* description)
{
    using S = gcGameSettings;
    using Set = cFieldDetail::cOwnedElement<M>;
    return cPropertyDesc::ListAccessors<&S::SetOwned<M>, &S::GetOwned<M>, &S::GetOwnedCount<M>>(cPropertyKind_SubObject,
        name, description, kMaxSets)
        .Accepts(Set::Type());
}

// The read puts counts into the fields without resizing the arrays, so they are checked here
// first, and then applied.
bool gcGameSettings::OnRead(unsigned int version)
{
    // Blocks before version 8 have no buffer count, and they get one buffer.
    if (version < 8) {
        m_nNumSaveBuffers = 1;
    }
    if (!AreCountsRead()) {
        // The counts stay those of the arrays they size.
        m_nNumProfiles = GetNumProfiles();
        m_nNumSaveGames = GetNumSaveGames();
        m_nNumSaveBuffers = GetNumSaveBuffers();
        return false;
    }
    // The arrays get their sizes first, because Reset walks them to size the buffers and create
    // the profiles.
    SetCounts(m_nNumProfiles, m_nNumSaveGames, m_nNumSaveBuffers);
    Reset(cMemPool::GetPoolFromPtr(this), false);
    return true;
}

// Checks what the read left in the fields before anything is allocated from it: the three counts,
// the length of the six set lists and the exact number of profile list values. The first failure
// is logged and ends the check.
bool gcGameSettings::AreCountsRead() const
{
    const auto inRange = [](int32_t count, int32_t max) { return count >= 0 && count <= max; };
    if (!inRange(m_nNumProfiles, kMaxCount) || !inRange(m_nNumSaveGames, kMaxCount) ||
        !inRange(m_nNumSaveBuffers, kMaxCount)) {
        cLogError_("gcGameSettings: counts [%d/%d/%d] outside 0 to %d.", m_nNumProfiles, m_nNumSaveGames,
                   m_nNumSaveBuffers, kMaxCount);
        return false;
    }
    const int lists[] = {m_optionVariables.GetSize(), m_optionStrings.GetSize(), m_optionTables.GetSize(),
        m_saveGameVariables.GetSize(), m_saveGameStrings.GetSize(), m_saveGameTables.GetSize()};
    for (const int size : lists) {
        if (size > kMaxSets) {
            cLogError_("gcGameSettings: a list of [%d] sets, more than %d.", size, kMaxSets);
            return false;
        }
    }
    // This list has a fixed length set by the constructor, so a shorter one is refused just like a
    // longer one.
    if (m_profileListValues.GetSize() != kNumProfileListValues) {
        cLogError_("gcGameSettings: [%d] profile list values, not %d.", m_profileListValues.GetSize(),
                   kNumProfileListValues);
        return false;
    }
    return true;
}
