#pragma once

// gcGameSettings: the game's persistent-state settings that the game object holds and
// stores: how many profiles, save slots and capture buffers there are, the designer's
// option and save-game variable sets, strings and tables, the two values listed with every
// profile, and the title and description save games carry. So far its stored form; the
// profiles, the listing and the save games themselves come with the save-game change. Owned
// by the game object; main thread only.

#include "gcKernel/script/data/gcFloatSet.h"
#include "gcKernel/script/data/gcStringSet.h"
#include "gcKernel/script/data/gcStringTable.h"
#include "gcKernel/script/data/gcTableTemplate.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcScriptClass.h"

#include <cstdint>

class gcGameSettings : public gcScriptClass<gcGameSettings, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcGameSettings", .friendlyName = "Game Settings", .id = 435};
    static constexpr unsigned int kVersion = 8; // written, and the newest read
    // read still: 4 has no save-game sets, 5 no title, 6 no tables, 7 one capture buffer
    static constexpr unsigned int kOldestVersion = 4;
    static constexpr int kNumProfileListValues = 2;
    static constexpr int kMaxCount = 4; // profiles, save slots, capture buffers
    static constexpr int kMaxSets = 50; // of each list

    explicit gcGameSettings(cBase* owner);

    int32_t GetNumProfiles() const { return m_nNumProfiles; }
    int32_t GetNumSaveGames() const { return m_nNumSaveGames; }
    int32_t GetNumSaveBuffers() const { return m_nNumSaveBuffers; }
    // Each count held to 0 to kMaxCount.
    void SetCounts(int32_t profiles, int32_t saveGames, int32_t saveBuffers);
    cBaseArrayT<gcFloatSet>& GetOptionVariables() { return m_optionVariables; }
    const cBaseArrayT<gcFloatSet>& GetOptionVariables() const { return m_optionVariables; }
    const gcStringRef& GetGameTitle() const { return m_gameTitle; }
    void SetGameTitle(const gcStringRef& title) { m_gameTitle = title; }

    // Counts outside 0 to kMaxCount, lists longer than kMaxSets, or a profile-list count
    // other than kNumProfileListValues fail the read.
    bool OnRead(unsigned int version);

    static const gcFields& Fields();

private:
    int32_t m_nNumProfiles = 0;
    int32_t m_nNumSaveGames = 0;
    int32_t m_nNumSaveBuffers = 1;
    cBaseArrayT<gcFloatSet> m_optionVariables {this};
    cBaseArrayT<gcStringSet> m_optionStrings {this};
    cArray<cHandleT<gcTableTemplate>> m_optionTables;
    cBaseArrayT<gcFloatSet> m_saveGameVariables {this};
    cBaseArrayT<gcStringSet> m_saveGameStrings {this};
    cArray<cHandleT<gcTableTemplate>> m_saveGameTables;
    cArray<gcEnumEntryRef> m_profileListValues;
    gcStringRef m_gameTitle;
    gcStringRef m_gameDescription;
};

extern template class cReflected<gcGameSettings, cBase>;
