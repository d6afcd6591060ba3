#pragma once

// gcProfile: one in-memory player profile: its short name (the name of its folder in the
// save storage), the title and description the storage records with every save, the values
// of the designer's option variables and strings (its options, kept in its profile file) and
// of the save-game variables and strings (kept with each save game), the name a player types
// for a new profile, and the CRC of the options as last loaded or saved. Owned by the game
// settings (gcGameSettings), which load and save it; main thread only.

#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/settings/gcProfileValues.h"

#include "cFoundation/object/cNamed.h"

#include <cstdint>

class cInStream;
class cOutStream;
class gcGameSettings;

class gcProfile : public cReflected<gcProfile, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcProfile", .friendlyName = "Profile", .id = 502};
    static constexpr int kTextSize = 128; // wide characters of the title and the description, terminator included
    static constexpr int kNewNameSize = 9; // characters of the typed name, terminator included
    static constexpr int kNumVolumes = 5; // floats of the options stream

    // Title, description, new name and CRC cleared.
    explicit gcProfile(cBase* owner);

    const char16_t* GetTitle() const { return m_title; }
    const char16_t* GetDescription() const { return m_description; }
    // Cut to kTextSize - 1 characters; null gives the empty text.
    void SetTitle(const char16_t* text);
    void SetDescription(const char16_t* text);
    // "ProfileNameNew": the short name a player types for a new profile, cut to 8 characters.
    const char* GetNewName() const { return m_newName; }
    void SetNewName(const char* name);

    gcProfileValues& GetOptions() { return m_options; }
    const gcProfileValues& GetOptions() const { return m_options; }
    gcProfileValues& GetSaveGameValues() { return m_saveGame; }
    const gcProfileValues& GetSaveGameValues() const { return m_saveGame; }

    // The options stream: title, description, the five volumes (music, 1.0, effects, voice,
    // movie), the rumble flag of the profile's controller, then the option values, strings
    // and the settings' option tables (gcProfileValues::Write).
    void WriteOptions(cOutStream& out) const;
    // Mirrors WriteOptions and applies what it read: the volumes to the sound manager and the
    // movies (the second is not used), the rumble flag to the profile's controller. False
    // (logged) for a stream that runs out, a volume that is not a number of 0 or more, or
    // values that do not read (gcProfileValues::Read); then nothing has changed.
    bool ReadOptions(cInStream& in);
    // ReadOptions without taking or applying anything.
    bool CheckOptions(cInStream& in) const;

    // The CRC-32 of the options written into "Profile Buffer Size" bytes.
    uint32_t CalcOptionsCRC() const;
    // "ProfileDirty": the options changed since they were last loaded or saved, or the
    // profile was marked changed since.
    bool NeedsSave() const { return m_bDirty || CalcOptionsCRC() != m_nOptionsCRC; }
    // Marks the profile changed until its options are next loaded, saved or reset.
    void SetDirty() { m_bDirty = true; }
    uint32_t GetOptionsCRC() const { return m_nOptionsCRC; }
    // The CRC of the options as just loaded, saved or reset; clears the changed mark.
    void SetOptionsCRC(uint32_t crc)
    {
        m_nOptionsCRC = crc;
        m_bDirty = false;
    }

    // The value of the variable entry names: the option value of the first option set of
    // entry's enumeration, else the save-game value of the first save-game set of it; 0 when
    // neither exists or the entry is not valid.
    float GetUserVariable(const gcEnumEntryRef& entry) const;
    // Stores value as the variable entry names, where GetUserVariable reads it: an option
    // value through the option rules installed (the achievements, gcOptionRules), a save-game
    // value without rules. Nothing for an entry that is not valid, that no set of the
    // settings takes, or whose index lies past the profile's values of its set.
    void SetUserVariable(const gcEnumEntryRef& entry, float value);
    // The save-game values and strings back to the settings' defaults (kept without
    // settings), the first player's play time to zero; with notify the settings' profile
    // reset follows (gcGameSettings::OnProfileReset, value 1).
    void ResetSaveGameVars(bool notify);
    // The controller of the player slot whose index is this profile's among the settings'
    // profiles; -1 for a profile past the eighth or a slot without a controller.
    int GetControllerIndex() const;

    // The settings that own the profile; null for a profile of no settings.
    const gcGameSettings* GetSettings() const;
    gcGameSettings* GetSettings();

private:
    // The settings' option tables; none without settings.
    const gcProfileValues::gcTables& GetOptionTables() const;

    char16_t m_title[kTextSize] = {}; // "ProfileTitle"
    char16_t m_description[kTextSize] = {}; // "ProfileDescription"
    gcProfileValues m_options;
    gcProfileValues m_saveGame;
    char m_newName[kNewNameSize] = {};
    uint32_t m_nOptionsCRC = 0; // of the options as last loaded or saved; 0 after a reset
    bool m_bDirty = false; // marked changed since
};

extern template class cReflected<gcProfile, cNamed>;
