/*
 * Reads and sets voice options held by nwHeadset; the field table here carries only the choice of
 * option. Whether a headset is available can only be read, since Set passes over that option
 * without effect.
 */
#include "gcKernel/value/gcValHeadset.h"

#include "gcKernel/script/gcText.h"

#include "nwLink/link/nwHeadset.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

template class cReflected<gcValHeadset, gcLValue>;

const cEnum* cGetEnum(gcValHeadset::gcHeadsetOp)
{
    using T = gcValHeadset;
    static const cEnumTable s_table("Headset options", {
        {"HeadsetAvailable", "User has headset hardware available", T::kHeadsetAvailable},
        {"VoiceChannel", "Sets current voice channel for current client", T::kVoiceChannel},
        {"AllowVoice", "Allows voice for game (to be set by server only)", T::kAllowVoice},
    });
    return &s_table;
}

const cFields& gcValHeadset::Fields()
{
    using T = gcValHeadset;
    static const cFieldTable<1> s_fields("General", gcLValue::Properties(), {
        cField<&T::m_Option>(cPropertyKind_Enum, "Options", ""),
    });
    return s_fields;
}

float gcValHeadset::Evaluate() const
{
    switch (m_Option) {
    case kHeadsetAvailable: return Truth(nwHeadset::IsHeadsetAvailable());
    case kVoiceChannel: return static_cast<float>(nwHeadset::GetChannel());
    case kAllowVoice: return Truth(nwHeadset::IsVoiceAllowed());
    // A number outside the enum reads as 0.
    default: return 0.0f;
    }
}

void gcValHeadset::Set(float value)
{
    if (m_Option == kVoiceChannel) {
        // The channel number arrives as a float and is cut to an integer, so 2.7 selects channel
        // 2.
        nwHeadset::SetChannel(cTruncateToInt32(value));
    } else if (m_Option == kAllowVoice) {
        // Any non-zero value allows voice, negative ones included.
        nwHeadset::AllowVoice(value != 0.0f);
    }
}

void gcValHeadset::GetText(gcText& out) const
{
    out.Append("Headset[").AppendEnum(m_Option).Append("]");
}
