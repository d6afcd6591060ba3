#include "gcKernel/settings/gcGameSettings.h"

#include "cFoundation/system/cLog.h"

#include <algorithm>

template class cReflected<gcGameSettings, cBase>;

gcGameSettings::gcGameSettings(cBase* owner) : gcScriptClass(owner)
{
    m_profileListValues.SetSize(kNumProfileListValues, {});
}

void gcGameSettings::SetCounts(int32_t profiles, int32_t saveGames, int32_t saveBuffers)
{
    const auto held = [](int32_t count) { return std::clamp(count, 0, kMaxCount); };
    m_nNumProfiles = held(profiles);
    m_nNumSaveGames = held(saveGames);
    m_nNumSaveBuffers = held(saveBuffers);
}

const gcFields& gcGameSettings::Fields()
{
    static const gcFieldTable<12> s_fields("General", cBase::Properties(), {
        gcField<&gcGameSettings::m_nNumProfiles>(),
        gcField<&gcGameSettings::m_nNumSaveGames>(),
        gcField<&gcGameSettings::m_nNumSaveBuffers>().Since(8),
        gcField<&gcGameSettings::m_optionVariables>(),
        gcField<&gcGameSettings::m_optionStrings>(),
        gcField<&gcGameSettings::m_optionTables>().Since(7),
        gcField<&gcGameSettings::m_saveGameVariables>().Since(5),
        gcField<&gcGameSettings::m_saveGameStrings>().Since(5),
        gcField<&gcGameSettings::m_saveGameTables>().Since(7),
        gcField<&gcGameSettings::m_profileListValues>(),
        gcField<&gcGameSettings::m_gameTitle>().Since(6),
        gcField<&gcGameSettings::m_gameDescription>().Since(6),
    });
    return s_fields;
}

bool gcGameSettings::OnRead(unsigned int /*version*/)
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
    if (m_profileListValues.GetSize() != kNumProfileListValues) {
        cLogError_("gcGameSettings: [%d] profile list values, not %d.", m_profileListValues.GetSize(),
                   kNumProfileListValues);
        return false;
    }
    return true;
}
