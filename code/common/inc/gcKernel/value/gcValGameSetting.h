#pragma once

// gcValGameSetting: "Game Setting", the assignable script value of one setting of a profile
// (a profile variable, rumble, the changed mark, whether it is new) or of the running game
// (the music, effect, voice and movie volumes, the update time scale, the remote speaker).
// The profile is the one the Profile operand names, or the settings' current one on a
// network client or without the operand; without that profile every setting reads 0 and
// takes nothing. Keeps no state; main thread only.

#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/script/ref/gcDesiredValue.h"
#include "gcKernel/value/gcLValue.h"

#include <cstdint>

class gcProfile;

class gcValGameSetting : public cReflected<gcValGameSetting, gcLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValGameSetting", .friendlyName = "Game Setting", .id = 436};
    static constexpr unsigned int kVersion = 4;
    static constexpr unsigned int kOldestVersion = 3; // ends in a word since dropped

    // "Game Setting": what the value reads and sets.
    enum gcSetting : int32_t {
        kUserVariable = 0,
        kMusicVolume = 1,
        k3DVolume = 2,
        kVOVolume = 3,
        kRumbleEnabled = 4,
        k2DVolume = 5,
        kProfileDirty = 6,
        kNewProfile = 7,
        kUpdateTimeScale = 8,
        kMovieVolume = 9,
        kUseRemoteSpeaker = 10,
    };

    explicit gcValGameSetting(cBase* owner) : cReflected(owner) {}

    // The setting; truth values 1 or 0; 0 without the profile or for a setting outside the
    // table.
    float Evaluate() const override;
    // Sets the setting; volumes, the time scale and the speaker take value held to 0..1,
    // a profile variable takes it as it is.
    void Set(float value) override;
    // "GameSetting( <profile>, <setting>[, <variable>] )".
    void GetText(gcText& out) const override;

    gcSetting GetSetting() const { return m_Setting; }
    // As the editor sets it: any setting but UserVariable resets the variable reference.
    void SetSetting(gcSetting setting);
    gcDesiredValue& GetProfile() { return m_Profile; }
    gcDesiredEnumerationEntry& GetUserVariable() { return m_UserVariable; }
    const gcDesiredEnumerationEntry& GetUserVariable() const { return m_UserVariable; }

    static const cFields& Fields();

private:
    bool ShowsUserVariable() const { return m_Setting == kUserVariable; }
    void OnSettingChanged();
    // The profile the value reads and sets; null without one.
    gcProfile* FindProfile() const;

    gcDesiredValue m_Profile {this};
    gcSetting m_Setting = kUserVariable;
    gcDesiredEnumerationEntry m_UserVariable {this};
};

const cEnum* cGetEnum(gcValGameSetting::gcSetting);

extern template class cReflected<gcValGameSetting, gcLValue>;
