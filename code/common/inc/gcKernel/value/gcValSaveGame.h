#pragma once

// gcValSaveGame: "Save Game Info", the script value the load and save screens read of the
// save games and profiles the game settings list (gcGameSettings): whether a slot holds a
// game, its map and time played, how many profiles there are, whether a named profile exists
// or is corrupt, the values in a profile's header, and whether saving is automatic. Reads the
// settings at each evaluation; keeps no state; main thread only.

#include "gcKernel/script/ref/gcDesiredValue.h"
#include "gcKernel/value/gcStringValue.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cBasePtr.h"

#include <cstdint>

class gcGameSettings;

class gcValSaveGame : public cReflected<gcValSaveGame, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValSaveGame", .friendlyName = "Save Game Info", .id = 438};
    static constexpr unsigned int kVersion = 3;

    // "Save Game Info": what the value answers.
    enum gcInfo : int32_t {
        kSaveGameAvailable = 0,
        kSaveGameCount = 1,
        kSaveGameMap = 2,
        kSaveGameTimePlayed = 3,
        kSaveGameSize = 4,
        kProfileExists = 5,
        kProfileLastModified = 6,
        kProfileCorrupt = 7,
        kProfileCheckFreeSpace = 8,
        kSaveGameCorrupt = 9,
        kProfileCount = 10,
        kProfileMax = 11,
        kSaveGameLastModified = 12,
        kProfileCorruptByName = 13,
        kProfileListValue = 14,
        kProfileListValueByName = 15,
        kProfileListIndex = 16,
        kAutoSaveEnabled = 17,
        kProfileListTimePlayed = 18,
        kProfileListTimePlayedByName = 19,
        kNANDCheckFsBlocks = 20,
        kNANDCheckInodes = 21,
    };

    explicit gcValSaveGame(cBase* owner) : cReflected(owner) {}

    // The answer; truth values 1 or 0; 0 without settings or for a setting outside the table.
    float Evaluate() const override;
    // "SaveGame( <index>, <value>, <name>, <setting> )", each operand the setting uses.
    void GetText(gcText& out) const override;

    gcInfo GetSetting() const { return m_Setting; }
    // As the editor sets it: the index and the name go unless the new setting uses them.
    void SetSetting(gcInfo setting);
    gcDesiredValue& GetIndex() { return m_Index; }
    gcDesiredValue& GetValue() { return m_Value; }
    void SetName(gcStringValue* name) { m_Name = name; }
    const gcStringValue* GetName() const { return m_Name.Get(); }

    static const cFields& Fields();

private:
    static bool UsesIndex(int32_t setting);
    static bool UsesValue(int32_t setting);
    static bool UsesName(int32_t setting);
    bool ShowsIndex() const { return UsesIndex(m_Setting); }
    bool ShowsValue() const { return UsesValue(m_Setting); }
    bool ShowsName() const { return UsesName(m_Setting); }
    void OnSettingChanged();
    float AnswerOf(const gcGameSettings& settings) const;

    gcInfo m_Setting = kSaveGameAvailable;
    gcDesiredValue m_Index {this};
    gcDesiredValue m_Value {this};
    cBasePtrT<gcStringValue> m_Name {this};
};

const cEnum* cGetEnum(gcValSaveGame::gcInfo);

extern template class cReflected<gcValSaveGame, gcValue>;
