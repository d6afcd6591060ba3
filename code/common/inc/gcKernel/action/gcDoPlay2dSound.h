#pragma once

// gcDoPlay2dSound: "Play 2D Sound", the script statement and value that plays and stops a
// sound without a place in the world (menus, music, voice) through the sound manager, or
// answers whether it plays, has started, or had its last play refused. The sound is a
// sound object the reference names, never a file. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredSoundData.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include <cstdint>

class gcDoPlay2dSound : public cReflected<gcDoPlay2dSound, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoPlay2dSound", .friendlyName = "Play 2D Sound", .id = 249,
        .flags = 128};
    static constexpr unsigned int kVersion = 12; // written
    static constexpr unsigned int kOldestVersion = 8; // read too: older blocks carry fields since dropped
    static constexpr unsigned int kSpareVersion = 9; // the one form that stores the spare value

    // "PlayActions": what the statement does, and what it answers.
    enum gcPlayAction : int32_t {
        kPlaySound = 0, // the sound's length in seconds
        kStopSound = 1,
        kIsSoundPlaying = 2,
        kStopAllSounds = 3,
        kHasStarted = 4,
        kHasBeenCanceled = 5,
    };

    explicit gcDoPlay2dSound(cBase* owner) : cReflected(owner) {}

    // PlaySound: the sound's length at its own pitch (0 without a sound); the questions: 1
    // or 0; the rest 0. A sound that does not resolve does nothing.
    float Evaluate() const override;
    // "PlaySound( <sound>, over <fade> seconds )"; "StopAllSounds(" names no sound.
    void GetText(gcText& out) const override;

    gcPlayAction GetAction() const { return m_Action; }
    // As the editor sets it: choosing StopAllSounds resets the sound reference.
    void SetAction(gcPlayAction action);
    gcDesiredSoundData& GetSound() { return m_Sound; }
    const gcDesiredSoundData& GetSound() const { return m_Sound; }
    gcDesiredValue& GetFadeTime() { return m_FadeTime; }
    const gcDesiredValue& GetFadeTime() const { return m_FadeTime; }
    const gcDesiredValue& GetSpare() const { return m_Spare; }

    static const cFields& Fields();

private:
    bool ShowsSound() const { return m_Action != kStopAllSounds; }
    void OnActionChanged();
    // Of the fields that older blocks store after the fade, the spare value of a version-9
    // block is kept; the rest is stepped over with the block's tail.
    static bool ReadSpare(gcDesiredValue& spare, cReadBlock& block);
    static void WriteNoSpare(const gcDesiredValue& spare, cWriteBlock& block);

    gcPlayAction m_Action = kPlaySound;
    gcDesiredSoundData m_Sound {this};
    gcDesiredValue m_FadeTime {this}; // seconds of the fade in or out
    gcDesiredValue m_Spare {this}; // read from version-9 blocks; copied, never evaluated
};

const cEnum* cGetEnum(gcDoPlay2dSound::gcPlayAction);

extern template class cReflected<gcDoPlay2dSound, gcAction>;
