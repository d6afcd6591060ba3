/*
 * Describes a value bound to one sound channel of an entity: its property table and the text that
 * names it. The same class covers volume, pitch and frequency offsets, chosen by two flags.
 */
#include "gcKernel/value/gcValEntitySoundFrequency.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValEntitySoundFrequency, gcLValue>;

const cFields& gcValEntitySoundFrequency::Fields()
{
    using T = gcValEntitySoundFrequency;
    static const cFieldTable<5> s_fields("General", gcLValue::Properties(), {
        cField<&T::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
        cField<&T::m_Channel>(cPropertyKind_OwnedValue, "Channel", "Sound channel to get/set frequency/volume on"),
        cField<&T::m_SetVolume>(cPropertyKind_Bool, "Set Volume", "").Since(kSetVolumeSince),
        cField<&T::m_UseSemitones>(cPropertyKind_Bool, "Use Semitones", "")
            .Since(kSemitonesAndFadeSince)
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&T::OffersSemitones>(); }),
        cField<&T::m_Fade>(cPropertyKind_Bool, "Fade", "").Since(kSemitonesAndFadeSince),
    });
    return s_fields;
}

void gcValEntitySoundFrequency::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    // Volume wins over semitones: with both flags set the text says Volume, and Pitch appears only
    // when m_SetVolume is off.
    const char* const quantity = m_SetVolume ? "Volume" : (m_UseSemitones ? "Pitch" : "Frequency");
    out.AppendF(".Sound%sOffset[", quantity);
    m_Channel.GetText(out);
    out.Append("]");
}
