/*
 * Lets scripts read and write game settings that live in several places: user variables and save
 * state in a profile, volumes in the sound manager and movie player, rumble in the joystick input,
 * and the time scale in the config. Evaluate and Set both begin with FindProfile and stop if it
 * gives null, even for settings that do not use the profile. Sound changes go out as commands to
 * the sound manager, while the others call their owner directly.
 */
#include "gcKernel/value/gcValGameSetting.h"

#include "gcKernel/net/gcNetState.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/settings/gcGameSettings.h"
#include "gcKernel/settings/gcProfile.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/render/device/eMovie.h"
#include "eRuntime/sound/eLumoSoundMgr.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

#include <algorithm>

template class cReflected<gcValGameSetting, gcLValue>;

namespace {

// value held to 0..1; 0 for NaN.
float UnitOf(float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; }

void QueueSoundCommand(eLumoSoundMgr::ECmd command, float value)
{
    // Without a created sound manager the command is dropped, not kept for later.
    if (g_LumoSoundMgr.IsCreated()) {
        g_LumoSoundMgr.AddCmd(command, value);
    }
}

} // namespace

const cEnum* cGetEnum(gcValGameSetting::gcSetting)
{
    using V = gcValGameSetting;
    static const cEnumTable s_table("Game Setting", {
        {"UserVariable", V::kUserVariable},
        {"MusicVolume", V::kMusicVolume},
        {"2DVolume", V::k2DVolume},
        {"3DVolume", V::k3DVolume},
        {"VOVolume", V::kVOVolume},
        {"MovieVolume", V::kMovieVolume},
        {"RumbleEnabled", V::kRumbleEnabled},
        {"ProfileDirty", V::kProfileDirty},
        {"NewProfile", V::kNewProfile},
        {"UpdateTimeScale", V::kUpdateTimeScale},
        {"UseRemoteSpeaker", V::kUseRemoteSpeaker},
    });
    return &s_table;
}

const cFields& gcValGameSetting::Fields()
{
    using V = gcValGameSetting;
    static const cFieldTable<3> s_fields("General", gcLValue::Properties(), {
        cField<&V::m_Profile>(cPropertyKind_OwnedValue, "Profile", ""),
        cField<&V::m_Setting>(cPropertyKind_Enum, "Setting", "").Shown([](cPropertyDesc& d) {
            d.OnChanged<&V::OnSettingChanged>();
        }),
        cField<&V::m_UserVariable>(gcPropertyKind_EnumEntryRef, "User Variable", "").Shown([](cPropertyDesc& d) {
            d.ApplicableIf<&V::ShowsUserVariable>();
        }),
    });
    return s_fields;
}

void gcValGameSetting::SetSetting(gcSetting setting)
{
    m_Setting = setting;
    // Runs the same cleanup that the field table ties to a change of the setting, so a setting
    // assigned in code leaves no stale user variable behind.
    OnSettingChanged();
}

void gcValGameSetting::OnSettingChanged()
{
    if (m_Setting != kUserVariable) {
        m_UserVariable.SetHelper(gcDesiredEnumerationEntryHelper());
    }
}

gcProfile* gcValGameSetting::FindProfile() const
{
    const gcGameSettings* const settings = gcGameSettings::Get();
    if (settings == nullptr) {
        return nullptr;
    }
    // A chosen profile counts only outside network play; when networked, or with no Profile value,
    // the current profile is used.
    if (m_Profile.Get() != nullptr && !gcNetIsNetworked()) {
        const int index = cTruncateToInt32(m_Profile.Evaluate());
        // An index out of range gives null rather than the current profile: with 2 profiles, 1.9
        // becomes 1 and is valid, while 2 stops the read or write.
        return index >= 0 && index < settings->GetNumProfiles() ? settings->GetProfile(index) : nullptr;
    }
    return settings->GetCurProfile();
}

float gcValGameSetting::Evaluate() const
{
    const gcProfile* const profile = FindProfile();
    if (profile == nullptr) {
        return 0.0f;
    }
    switch (m_Setting) {
    case kUserVariable: {
        gcEnumEntryRef entry;
        m_UserVariable.GetSubObject(&entry);
        return profile->GetUserVariable(entry);
    }
    case kMusicVolume: return g_LumoSoundMgr.GetMusicVolume();
    case k3DVolume: return g_LumoSoundMgr.GetSfxVolume();
    case kVOVolume: return g_LumoSoundMgr.GetVoiceVolume();
    // 2DVolume is a constant on reading, and Set ignores writes to it.
    case k2DVolume: return 1.0f;
    case kUseRemoteSpeaker: return Truth(g_LumoSoundMgr.IsUsingRemoteSpeaker());
    case kRumbleEnabled: {
        const int controller = profile->GetControllerIndex();
        // A negative index means there is no controller to ask, which reads as rumble off.
        return controller >= 0 ? Truth(eInputJoystick::IsRumbleEnabled(controller)) : 0.0f;
    }
    case kProfileDirty: return Truth(profile->NeedsSave());
    // The profile counts as new while its new name is empty.
    case kNewProfile: return Truth(profile->GetNewName()[0] == '\0');
    case kUpdateTimeScale: return gcConfig::GetUpdateTimeScale();
    case kMovieVolume: return eMovie::GetVolume();
    }
    return 0.0f;
}

void gcValGameSetting::Set(float value)
{
    gcProfile* const profile = FindProfile();
    if (profile == nullptr) {
        return;
    }
    switch (m_Setting) {
    case kUserVariable: {
        gcEnumEntryRef entry;
        m_UserVariable.GetSubObject(&entry);
        profile->SetUserVariable(entry, value);
        break;
    }
    case kMusicVolume: QueueSoundCommand(eLumoSoundMgr::kCmd_SetMusicVolume, UnitOf(value)); break;
    case k3DVolume: QueueSoundCommand(eLumoSoundMgr::kCmd_SetSfxVolume, UnitOf(value)); break;
    case kVOVolume: QueueSoundCommand(eLumoSoundMgr::kCmd_SetVoiceVolume, UnitOf(value)); break;
    case kUseRemoteSpeaker:
        if (g_LumoSoundMgr.IsCreated()) {
            // Clamping first makes negative values and NaN switch the speaker off; 0.5 switches it
            // on.
            g_LumoSoundMgr.AddCmd(eLumoSoundMgr::kCmd_UseRemoteSpeaker, UnitOf(value) != 0.0f);
        }
        break;
    case kRumbleEnabled: {
        const int controller = profile->GetControllerIndex();
        // Unlike the remote speaker, rumble tests the raw value, so -1 enables it.
        if (controller >= 0) {
            eInputJoystick::SetRumbleEnabled(controller, value != 0.0f); // disabling stops its rumble
        }
        break;
    }
    // The value is not looked at: writing 0 marks the profile dirty as well.
    case kProfileDirty: profile->SetDirty(); break;
    case kUpdateTimeScale: gcConfig::SetUpdateTimeScale(UnitOf(value)); break;
    case kMovieVolume: eMovie::SetVolume(UnitOf(value)); break;
    case k2DVolume:
    case kNewProfile: break;
    }
}

void gcValGameSetting::GetText(gcText& out) const
{
    out.Append("GameSetting( ");
    m_Profile.GetText(out);
    out.AppendF(", %s", cGetEnum(m_Setting)->GetEntryName(m_Setting));
    if (m_Setting == kUserVariable) {
        out.Append(", ");
        m_UserVariable.GetText(out, false);
    }
    out.Append(" )");
}
