#pragma once

// gcDoEntityPlaySound: "Entity Play Sound", the script statement that plays a sound picked at
// random from its list on one of an entity's numbered sound channels (from the entity's
// place), or stops that channel, and answers the started sound's length so that a script can
// wait for it. Plays whoever controls the entity. Owns its list of sound references. Main
// thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredSoundData.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/container/cBaseArray.h"

#include <array>
#include <cstdint>

class gcDoEntityPlaySound : public cReflected<gcDoEntityPlaySound, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntityPlaySound", .friendlyName = "Entity Play Sound",
        .id = 335, .flags = 128};
    static constexpr unsigned int kVersion = 7; // written
    // Read too: 3 holds one sound, 4 and 5 four more operands, 5 and 6 a flag and an operand.
    static constexpr unsigned int kOldestVersion = 3;
    static constexpr int kMaxSounds = 32; // the list's bound, in the editor and in files
    static constexpr int kRetiredValues = 4;

    explicit gcDoEntityPlaySound(cBase* owner) : cReflected(owner) {}

    // Stop Channel: the channel (the operand truncated) stops, 0. Else one entry picked at
    // random plays on the channel and the answer is its sound's length at its own pitch; 0
    // when the entity does not resolve, the list is empty, the picked entry is empty or does
    // not resolve, or nothing plays (a channel outside the entity's, an inactive entity).
    float Evaluate() const override;
    // "<entity>.PlaySound( [ <sound>, ... ], [ Channel = <channel> ] )", or
    // ".StopChannel( [ Channel = <channel> ] )".
    void GetText(gcText& out) const override;

    // The entry a draw r of the shared generator picks of count (> 0) entries.
    static int PickIndex(uint32_t r, int count);

    gcDesiredValue& GetChannel() { return m_Channel; }
    const gcDesiredValue& GetChannel() const { return m_Channel; }
    gcDesiredEntity& GetEntity() { return m_Entity; }
    const gcDesiredEntity& GetEntity() const { return m_Entity; }
    cBaseArrayT<gcDesiredSoundData>& GetSounds() { return m_Sounds; }
    const cBaseArrayT<gcDesiredSoundData>& GetSounds() const { return m_Sounds; }
    bool GetStopChannel() const { return m_bStopChannel; }
    // As the editor sets "Stop Channel": setting it empties the list.
    void SetStopChannel(bool stop);
    // Operands old blocks stored; nothing reads them and they are not written. i is 0 to
    // kRetiredValues (the last one the later versions stored).
    const gcDesiredValue& GetRetiredValue(int i) const
    {
        return i < kRetiredValues ? m_RetiredValues[i] : m_RetiredValue;
    }

    // A list longer than kMaxSounds fails the read (logged).
    bool OnRead(unsigned int version);
    // The list is emptied.
    void OnReadFailed() { m_Sounds.RemoveAll(); }

    static const cFields& Fields();

private:
    void OnStopChannelChanged();
    bool ShowsSounds() const { return !m_bStopChannel; }
    // Version 3 holds one sound reference's block in place of the list.
    static bool ReadSounds(cBaseArrayT<gcDesiredSoundData>& sounds, cReadBlock& block);
    static bool ReadRetiredValues(std::array<gcDesiredValue, kRetiredValues>& values, cReadBlock& block);
    static bool ReadRetiredValue(gcDesiredValue& value, cReadBlock& block);
    template <class V>
    static void WriteNothing(const V& /*retired*/, cWriteBlock& /*block*/)
    {
    }

    gcDesiredValue m_Channel {this}; // truncated to the channel number
    gcDesiredEntity m_Entity {this};
    cBaseArrayT<gcDesiredSoundData> m_Sounds {this}; // at most kMaxSounds; entries may be empty
    std::array<gcDesiredValue, kRetiredValues> m_RetiredValues {gcDesiredValue(this), gcDesiredValue(this),
        gcDesiredValue(this), gcDesiredValue(this)};
    bool m_bStopChannel = false;
    gcDesiredValue m_RetiredValue {this};
};

extern template class cReflected<gcDoEntityPlaySound, gcAction>;
