/*
 * Writes a profile's options to a stream, reads or checks them, and gives access to its user
 * variables. Title, description, volumes and rumble come first in the stream, followed by the
 * values and tables of m_options. Volumes and rumble are live settings: writing asks the sound
 * manager, the movie player and the controller for them, and reading sends them back there. The
 * tables and variable sets belong to the gcGameSettings that owns the profile, so a profile
 * without such an owner uses no tables and reads its variables as 0.
 */
#include "gcKernel/settings/gcProfile.h"

#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/settings/gcGameSettings.h"
#include "gcKernel/settings/gcOptionRules.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/render/device/eMovie.h"
#include "eRuntime/sound/eLumoSoundMgr.h"

#include "cFoundation/io/cCRC.h"
#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"

#include <cmath>
#include <utility>
#include <vector>

template class cReflected<gcProfile, cNamed>;

namespace {

// The options stream's volumes, in their order.
enum gcVolume : int {
    kMusicVolume,
    kUnusedVolume, // written as 1.0, not read
    kSfxVolume,
    kVoiceVolume,
    kMovieVolume,
};

const gcProfileValues::gcTables& NoTables()
{
    // Static because GetOptionTables returns a reference, which must stay valid after the call.
    static const gcProfileValues::gcTables s_none;
    return s_none;
}

bool IsVolume(float volume)
{
    // Rejects NaN, infinities and negative numbers. There is no upper limit, so 1.5 passes.
    return std::isfinite(volume) && volume >= 0.0f;
}

// What the options stream holds before the values.
struct gcOptionsHead {
    char16_t title[gcProfile::kTextSize];
    char16_t description[gcProfile::kTextSize];
    float volumes[gcProfile::kNumVolumes];
    bool rumble;
};

// False (logged) for a stream that ends inside it or a volume that is not one.
bool ReadHead(cInStream& in, const char* profile, gcOptionsHead* outHead)
{
    // The reads follow the order of the writes in WriteOptions; a change to one needs the same
    // change in the other.
    in.Read(outHead->title, gcProfile::kTextSize);
    in.Read(outHead->description, gcProfile::kTextSize);
    in.Read(gcProfile::kNumVolumes, outHead->volumes, true);
    in.Read(outHead->rumble);
    // One test after the four reads is enough, as long as it comes before the volumes are looked
    // at.
    if (in.HasBufferOverflowed()) {
        cLogError_("gcProfile: [%s] options end before their volumes.", profile);
        return false;
    }
    for (const float volume : outHead->volumes) {
        if (!IsVolume(volume)) {
            cLogError_("gcProfile: [%s] options hold the volume [%f].", profile, static_cast<double>(volume));
            return false;
        }
    }
    return true;
}

void SendVolume(eLumoSoundMgr::ECmd command, float volume)
{
    // Without a created sound manager the volume is dropped, not kept for later.
    if (g_LumoSoundMgr.IsCreated()) {
        g_LumoSoundMgr.AddCmd(command, volume);
    }
}

// The first set of sets whose enumeration is that of entry; -1 when none.
int FindSetOf(const cBaseArrayT<gcFloatSet>& sets, const cHandleT<gcEnumeration>& enumeration)
{
    for (int i = 0; i < sets.GetSize(); ++i) {
        // Empty slots are skipped but still counted, so the result is a position in the full
        // array.
        if (sets[i] != nullptr && sets[i]->GetEnumeration() == enumeration) {
            return i;
        }
    }
    return -1;
}

// A profile's option values as the option rules see them: a value the profile does not hold
// is absent.
class tOptionTables : public eAchievementTables {
public:
    explicit tOptionTables(gcProfileValues& values) : m_values(values) {}

    bool Get(int table, int entry, float* outValue) const override
    {
        if (!Holds(table, entry)) {
            return false;
        }
        *outValue = m_values.GetNumber(table, entry);
        return true;
    }
    bool Set(int table, int entry, float value) override
    {
        if (!Holds(table, entry)) {
            return false;
        }
        m_values.SetNumber(table, entry, value);
        return true;
    }

private:
    bool Holds(int table, int entry) const
    {
        // The table is tested before GetNumNumbers is asked for its size. Both Get and Set rely on
        // this test to report an absent value as false.
        return table >= 0 && table < m_values.GetNumNumberSets() && entry >= 0 && entry < m_values.GetNumNumbers(table);
    }

    // A reference, so rules that set a value change the profile itself. The adapter must not
    // outlive the values.
    gcProfileValues& m_values;
};

} // namespace

gcProfile::gcProfile(cBase* owner) : cReflected(owner)
{
}

void gcProfile::SetTitle(const char16_t* text)
{
    cStrCopy(m_title, text != nullptr ? text : u"", kTextSize);
}

void gcProfile::SetDescription(const char16_t* text)
{
    cStrCopy(m_description, text != nullptr ? text : u"", kTextSize);
}

void gcProfile::SetNewName(const char* name)
{
    cStrCopy(m_newName, name != nullptr ? name : "", kNewNameSize);
}

const gcGameSettings* gcProfile::GetSettings() const
{
    const cBase* const owner = GetOwner();
    // The type test makes the static cast valid; an owner of another type counts as no settings.
    return owner != nullptr && owner->IsA(gcGameSettings::Type()) ? static_cast<const gcGameSettings*>(owner) : nullptr;
}

gcGameSettings* gcProfile::GetSettings()
{
    return const_cast<gcGameSettings*>(std::as_const(*this).GetSettings());
}

int gcProfile::GetControllerIndex() const
{
    const gcGameSettings* const settings = GetSettings();
    // Goes from the profile to its index in the settings, then to the player of that index and the
    // player's controller. A gap on the way or a slot outside the joystick range ends as -1, which
    // callers take as no controller.
    const gcPlayer* const player = gcPlayer::Get(settings != nullptr ? settings->GetProfileIndex(this) : -1);
    const int controller = player != nullptr ? player->GetController() : -1;
    return controller >= 0 && controller < eInputJoystick::kNumSlots ? controller : -1;
}

void gcProfile::WriteOptions(cOutStream& out) const
{
    out.Write(m_title);
    out.Write(m_description);
    float volumes[kNumVolumes] = {};
    volumes[kMusicVolume] = g_LumoSoundMgr.GetMusicVolume();
    // This slot is still written because the reader expects kNumVolumes values in fixed places.
    volumes[kUnusedVolume] = 1.0f;
    volumes[kSfxVolume] = g_LumoSoundMgr.GetSfxVolume();
    volumes[kVoiceVolume] = g_LumoSoundMgr.GetVoiceVolume();
    volumes[kMovieVolume] = eMovie::GetVolume();
    out.Write(kNumVolumes, volumes, true);
    const int controller = GetControllerIndex();
    // With no controller the rumble flag is stored as false.
    out.Write(controller >= 0 && eInputJoystick::IsRumbleEnabled(controller));
    m_options.Write(out, GetOptionTables());
}

bool gcProfile::ReadOptions(cInStream& in)
{
    gcOptionsHead head;
    // Both parts must read before anything is applied. A bad volume or a short stream thus leaves
    // title, description, volumes and rumble untouched, and m_options.Read puts back its own
    // changes.
    if (!ReadHead(in, GetName(), &head) || !m_options.Read(in, GetOptionTables())) {
        return false;
    }
    SetTitle(head.title);
    SetDescription(head.description);
    SendVolume(eLumoSoundMgr::kCmd_SetMusicVolume, head.volumes[kMusicVolume]);
    SendVolume(eLumoSoundMgr::kCmd_SetSfxVolume, head.volumes[kSfxVolume]);
    SendVolume(eLumoSoundMgr::kCmd_SetVoiceVolume, head.volumes[kVoiceVolume]);
    eMovie::SetVolume(head.volumes[kMovieVolume]);
    const int controller = GetControllerIndex();
    if (controller >= 0) {
        eInputJoystick::SetRumbleEnabled(controller, head.rumble); // disabling stops its rumble
    }
    return true;
}

bool gcProfile::CheckOptions(cInStream& in) const
{
    gcOptionsHead head;
    // Follows the same path as ReadOptions but keeps nothing: the head is local, and Check
    // restores the tables it had to read into.
    return ReadHead(in, GetName(), &head) && gcProfileValues::Check(in, GetOptionTables());
}

const gcProfileValues::gcTables& gcProfile::GetOptionTables() const
{
    const gcGameSettings* const settings = GetSettings();
    return settings != nullptr ? settings->GetOptionTables() : NoTables();
}

uint32_t gcProfile::CalcOptionsCRC() const
{
    // The vector starts zero-filled and the CRC covers the whole profile size, not just the bytes
    // written. Unused bytes are therefore zero, and equal options give equal sums. Live volumes
    // and rumble are part of the sum, so changing one of them changes it as well.
    std::vector<uint8_t> buffer(gcGameSettings::kMaxProfileBufferSize);
    const int size = gcGameSettings::GetProfileBufferSize();
    cOutStream out(buffer.data(), size, false);
    WriteOptions(out);
    return cCRC::Calc(buffer.data(), size, 0xFFFFFFFFu);
}

float gcProfile::GetUserVariable(const gcEnumEntryRef& entry) const
{
    const gcEnumeration* const enumeration = entry.Get();
    const gcGameSettings* const settings = GetSettings();
    if (enumeration == nullptr || settings == nullptr || !enumeration->IsValid(entry.sub, 0)) {
        return 0.0f;
    }
    const int index = entry.sub.GetIndex();
    // Options are searched before save game variables, so an enumeration found in both is read
    // from the options. SetUserVariable keeps the same order, so both reach the same value. The
    // position of the set found is also the set number in the profile's values.
    const int option = FindSetOf(settings->GetOptionVariables(), entry.handle);
    if (option >= 0) {
        return m_options.GetNumber(option, index);
    }
    const int saved = FindSetOf(settings->GetSaveGameVariables(), entry.handle);
    return saved >= 0 ? m_saveGame.GetNumber(saved, index) : 0.0f;
}

void gcProfile::SetUserVariable(const gcEnumEntryRef& entry, float value)
{
    const gcEnumeration* const enumeration = entry.Get();
    const gcGameSettings* const settings = GetSettings();
    if (enumeration == nullptr || settings == nullptr || !enumeration->IsValid(entry.sub, 0)) {
        return;
    }
    const int index = entry.sub.GetIndex();
    const int option = FindSetOf(settings->GetOptionVariables(), entry.handle);
    if (option >= 0) {
        tOptionTables tables(m_options);
        // Option values go through the current rules, which get access to the whole set of tables
        // and not just this entry. Save game values below are stored directly.
        gcOptionRules::Get().SetOptionValue(tables, option, index, value);
        return;
    }
    const int saved = FindSetOf(settings->GetSaveGameVariables(), entry.handle);
    if (saved >= 0) {
        m_saveGame.SetNumber(saved, index, value); // an index past the set's values stores nothing
    }
}

void gcProfile::ResetSaveGameVars(bool notify)
{
    // The play time goes back to zero even when the profile has no settings and the rest is
    // skipped.
    gcPlayer::Get(0)->SetPlayTime(0);
    gcGameSettings* const settings = GetSettings();
    if (settings == nullptr) {
        return;
    }
    // Values return to those in the settings' sets; m_options is not touched. This comes before
    // OnProfileReset, so the settings are told after the new values are in place.
    m_saveGame.Reset(settings->GetSaveGameVariables(), settings->GetSaveGameStrings());
    if (notify) {
        settings->OnProfileReset(this, 1.0f);
    }
}
