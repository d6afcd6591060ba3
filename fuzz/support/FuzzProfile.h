#pragma once

// What the profile-options and save-game targets and their seed writers share: game settings
// of one profile and one save slot whose option variables and save-game variables are each two
// float sets and a string set, and whose option and save-game tables are the table of
// fuzz::TableData (filed in a group of its own, so that its handle resolves) and a handle
// that resolves to nothing; capture buffers of kCaptureBytes, so that a save file stays small.
// The map a capture of the running game names, and one other.

#include "support/FuzzTableData.h"

#include "gcKernel/script/data/gcTableTemplateGroup.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/settings/gcGameSettings.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

namespace fuzz {

class ProfileSettings {
public:
    static constexpr int kCaptureBytes = 4096;
    static constexpr cGUID kRunningMap {0x4D, 0x5EED};
    static constexpr cGUID kOtherMap {0x4D, 0x5EEE};

    // Shapes settings (the current configuration's capture sizes among them) and resets them.
    explicit ProfileSettings(gcGameSettings& settings) : m_settings(settings)
    {
        m_tables->AddObject(table, cGUID(0x7AB20, 0x5EED), false, false);
        gcConfig& config = *gcConfig::Get();
        config.GetProperties()->FindProperty("Map State Buffer Size")->SetValue(config, int32_t {kCaptureBytes});
        config.GetProperties()->FindProperty("Region State BufferSize")->SetValue(config, int32_t {0});
        cMemPool* const pool = cMemPool::GetPoolFromPtr(&settings);
        Fill(settings.GetOptionVariables(), settings.GetOptionStrings(), settings.GetOptionTables(), pool);
        Fill(settings.GetSaveGameVariables(), settings.GetSaveGameStrings(), settings.GetSaveGameTables(), pool);
        settings.SetCounts(1, 1, 1);
        settings.Reset(pool, false);
    }
    ~ProfileSettings() { delete m_tables; }
    ProfileSettings(const ProfileSettings&) = delete;
    ProfileSettings& operator=(const ProfileSettings&) = delete;

    gcProfile& GetProfile() const { return *m_settings.GetProfile(0); }

private:
    void Fill(cBaseArrayT<gcFloatSet>& numbers, cBaseArrayT<gcStringSet>& texts,
        cArray<cHandleT<gcTableTemplate>>& tables, cMemPool* pool) const
    {
        for (const int size : {3, 1}) {
            gcFloatSet* const set = gcFloatSet::New(pool, nullptr);
            set->SetSize(size);
            set->SetValue(0, 0.25f);
            numbers.Add(set);
        }
        gcStringSet* const strings = gcStringSet::New(pool, nullptr);
        strings->SetSize(2);
        texts.Add(strings);
        tables.SetSize(2, cHandleT<gcTableTemplate>());
        tables[0] = cHandleT<gcTableTemplate>(table);
    }

    gcGameSettings& m_settings;
    TableData m_data;
    cDynamicMemPool m_pool {"fuzz ProfileSettings", 1u << 18, 0};
    gcTableTemplateGroup* m_tables = gcTableTemplateGroup::New(&m_pool, nullptr);

public:
    gcTableTemplate* const table = m_data.MakeTable(&m_pool);
};

} // namespace fuzz
