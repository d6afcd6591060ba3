/*
 * Answers script questions about save games and player profiles as a float. m_Setting picks the
 * question, and the index, value and name operands narrow it; UsesIndex, UsesValue and UsesName
 * tell which settings need which operand. A change of setting has to be followed by
 * OnSettingChanged, which drops an index or name the new setting has no use for. Evaluate gives 0
 * without a game settings object and otherwise leaves the answer to AnswerOf.
 */
#include "gcKernel/value/gcValSaveGame.h"

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/settings/gcGameSettings.h"

#include "eRuntime/system/eMemCard.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"
#include "cFoundation/system/cTimeValue.h"

template class cReflected<gcValSaveGame, gcValue>;

// The argument serves only to select this overload by its type; its value is not read. The table
// is built on the first call and shared from then on.
const cEnum* cGetEnum(gcValSaveGame::gcInfo)
{
    using V = gcValSaveGame;
    static const cEnumTable s_table("Save Game Info", {
        {"SaveGameAvailable", V::kSaveGameAvailable},
        {"SaveGameCount", V::kSaveGameCount},
        {"SaveGameMap", V::kSaveGameMap},
        {"SaveGameTimePlayed", V::kSaveGameTimePlayed},
        {"SaveGameSize", V::kSaveGameSize},
        {"SaveGameCorrupt", V::kSaveGameCorrupt},
        {"SaveGameLastModified", V::kSaveGameLastModified},
        {"ProfileCount", V::kProfileCount},
        {"ProfileMax", V::kProfileMax},
        {"ProfileExists", V::kProfileExists},
        {"ProfileCorrupt", V::kProfileCorrupt},
        {"ProfileCorruptByName", V::kProfileCorruptByName},
        {"ProfileLastModified", V::kProfileLastModified},
        {"ProfileCheckFreeSpace", V::kProfileCheckFreeSpace},
        {"ProfileListValue", V::kProfileListValue},
        {"ProfileListValueByName", V::kProfileListValueByName},
        {"ProfileListIndex", V::kProfileListIndex},
        {"ProfileListTimePlayed", V::kProfileListTimePlayed},
        {"ProfileListTimePlayedByName", V::kProfileListTimePlayedByName},
        {"AutoSaveEnabled", V::kAutoSaveEnabled},
        {"NANDCheckFsBlocks", V::kNANDCheckFsBlocks},
        {"NANDCheckInodes", V::kNANDCheckInodes},
    });
    return &s_table;
}

const cFields& gcValSaveGame::Fields()
{
    using V = gcValSaveGame;
    static const cFieldTable<4> s_fields("General", gcValue::Properties(), {
        cField<&V::m_Setting>(cPropertyKind_Enum, "Setting", "").Shown([](cPropertyDesc& d) {
            d.OnChanged<&V::OnSettingChanged>();
        }),
        cField<&V::m_Index>(cPropertyKind_OwnedValue, "Index", "").Shown([](cPropertyDesc& d) {
            d.ApplicableIf<&V::ShowsIndex>();
        }),
        cField<&V::m_Value>(cPropertyKind_OwnedValue, "Value", "").Shown([](cPropertyDesc& d) {
            d.ApplicableIf<&V::ShowsValue>();
        }),
        cField<&V::m_Name>(cPropertyKind_ObjectRelationship, "Name", "").Shown([](cPropertyDesc& d) {
            d.Accepts(gcStringValue::Type()).ApplicableIf<&V::ShowsName>();
        }),
    });
    return s_fields;
}

// This list must agree with the cases in AnswerOf that read the index: a setting that uses it
// there but is absent here would have its index cleared by OnSettingChanged. The same holds for
// UsesName and the name. kProfileListValue needs index and value, kProfileListValueByName name and
// value.
bool gcValSaveGame::UsesIndex(int32_t setting)
{
    switch (setting) {
    case kSaveGameAvailable:
    case kSaveGameMap:
    case kSaveGameTimePlayed:
    case kProfileCorrupt:
    case kSaveGameCorrupt:
    case kProfileListValue:
    case kProfileListTimePlayed:
        return true;
    default:
        return false;
    }
}

bool gcValSaveGame::UsesValue(int32_t setting)
{
    return setting == kProfileListValue || setting == kProfileListValueByName;
}

bool gcValSaveGame::UsesName(int32_t setting)
{
    switch (setting) {
    case kProfileExists:
    case kProfileCorruptByName:
    case kProfileListValueByName:
    case kProfileListIndex:
    case kProfileCheckFreeSpace:
    case kProfileListTimePlayedByName:
        return true;
    default:
        return false;
    }
}

// Assigning m_Setting alone would leave stale operands behind, so the callback registered with the
// Setting field is called here by hand.
void gcValSaveGame::SetSetting(gcInfo setting)
{
    m_Setting = setting;
    OnSettingChanged();
}

void gcValSaveGame::OnSettingChanged()
{
    // Index and name are dropped when unused; the value operand keeps what it holds.
    if (!UsesIndex(m_Setting)) {
        m_Index.Clear();
    }
    if (!UsesName(m_Setting)) {
        m_Name = nullptr;
    }
}

float gcValSaveGame::Evaluate() const
{
    const gcGameSettings* const settings = gcGameSettings::Get();
    return settings != nullptr ? AnswerOf(*settings) : 0.0f;
}

float gcValSaveGame::AnswerOf(const gcGameSettings& settings) const
{
    // Both operands are evaluated before the switch, whatever the setting is. They come as floats
    // and are truncated, so 2.9 asks for slot 2.
    const int index = cTruncateToInt32(m_Index.Evaluate());
    const int which = cTruncateToInt32(m_Value.Evaluate());
    const gcStringValue* const name = m_Name.Get();
    // Three settings read the slot's header, and it is fetched for them alone. A further case that
    // uses the header must be added here, or it will find null. The lookup itself can also give
    // null, which each of the three cases handles.
    const bool slotRead = m_Setting == kSaveGameMap || m_Setting == kSaveGameTimePlayed || m_Setting == kSaveGameCorrupt;
    const gcSaveGameHeader* const header = slotRead ? settings.SaveGameGetHeader(index) : nullptr;
    switch (m_Setting) {
    case kSaveGameAvailable: return Truth(settings.IsSaveGameAvailable(index));
    case kSaveGameCount: return static_cast<float>(settings.SaveGameGetCount());
    case kSaveGameMap: {
        const gcGame* const game = gcGame::Get();
        // A missing header or game gives -1, which stays distinct from map index 0.
        return header != nullptr && game != nullptr ? static_cast<float>(game->GetMapIndex(header->map)) : -1.0f;
    }
    case kSaveGameTimePlayed: return header != nullptr ? cTimeValue(header->timePlayed).GetSeconds() : 0.0f;
    case kSaveGameSize: return static_cast<float>(settings.SaveGameGetSize());
    // A slot without a header counts as not corrupt.
    case kSaveGameCorrupt: return Truth(header != nullptr && header->corrupt != 0);
    case kSaveGameLastModified: return static_cast<float>(settings.SaveGameGetLastModified());
    case kProfileCount: return static_cast<float>(settings.ProfileGetCount());
    case kProfileMax: return static_cast<float>(settings.ProfileGetMax());
    case kProfileExists: return Truth(settings.ProfileExists(name));
    case kProfileCorrupt: return Truth(settings.ProfileIsCorrupt(index));
    case kProfileCorruptByName: return Truth(settings.ProfileIsCorrupt(name));
    case kProfileLastModified: return static_cast<float>(settings.ProfileGetLastModified());
    case kProfileCheckFreeSpace: return static_cast<float>(settings.ProfileCheckFreeSpace(name));
    case kProfileListValue: return settings.ProfileHeaderValue(index, which);
    case kProfileListValueByName: return settings.ProfileHeaderValue(name, which);
    case kProfileListIndex: return static_cast<float>(settings.ProfileFind(name));
    case kProfileListTimePlayed: return settings.ProfileHeaderTimePlayed(index).GetSeconds();
    case kProfileListTimePlayedByName: return settings.ProfileHeaderTimePlayed(name).GetSeconds();
    // This answer does not come from the settings object, yet Evaluate still gives 0 for it when
    // there is none.
    case kAutoSaveEnabled: return Truth(eMemCard::IsAutoSaveEnabled());
    case kNANDCheckFsBlocks:
    case kNANDCheckInodes: return 0.0f;
    }
    return 0.0f;
}

void gcValSaveGame::GetText(gcText& out) const
{
    // Each operand is followed by its own comma and the setting name closes the list, so the text
    // reads SaveGame( 2, SaveGameMap ) or, without operands, SaveGame( SaveGameCount ).
    out.Append("SaveGame( ");
    if (ShowsIndex()) {
        m_Index.GetText(out);
        out.Append(", ");
    }
    if (ShowsValue()) {
        m_Value.GetText(out);
        out.Append(", ");
    }
    if (ShowsName()) {
        gcStringValue::AppendName(out, m_Name.Get());
        out.Append(", ");
    }
    out.AppendF("%s )", cGetEnum(m_Setting)->GetEntryName(m_Setting));
}
