#pragma once

// gcValHeadset: "Headset", the script value that asks whether the player has a voice
// headset, and reads or sets the voice channel and whether the game allows voice
// (nwHeadset). Keeps no state; main thread only.

#include "gcKernel/value/gcLValue.h"

#include <cstdint>

class gcValHeadset : public cReflected<gcValHeadset, gcLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValHeadset", .friendlyName = "Headset", .id = 510};
    static constexpr unsigned int kVersion = 1;

    // "Headset options".
    enum gcHeadsetOp : int32_t {
        kHeadsetAvailable = 0,
        kVoiceChannel = 1,
        kAllowVoice = 2, // to be set by the server only
    };

    explicit gcValHeadset(cBase* owner) : cReflected(owner) {}

    // The option's answer; truth values 1 or 0; 0 for an option outside the table.
    float Evaluate() const override;
    // VoiceChannel takes value truncated, AllowVoice whether it is not 0 (a NaN counts);
    // the others do nothing.
    void Set(float value) override;
    // "Headset[<option>]".
    void GetText(gcText& out) const override;

    void SetOption(gcHeadsetOp option) { m_Option = option; }

    static const cFields& Fields();

private:
    gcHeadsetOp m_Option = kHeadsetAvailable;
};

// The table "Headset options".
const cEnum* cGetEnum(gcValHeadset::gcHeadsetOp);

extern template class cReflected<gcValHeadset, gcLValue>;
