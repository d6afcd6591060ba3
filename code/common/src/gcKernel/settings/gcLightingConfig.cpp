/*
 * Holds the lighting settings and describes how they are stored and edited. Bounces, exposure and
 * quality are written as one leading block by a pair of hand-written methods, and the field table
 * handles the rest. The reader accepts several stream versions: ReadLeadingFields deals with the
 * older layout of the block, and OnRead then corrects single fields.
 */
#include "gcKernel/settings/gcLightingConfig.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

template class cReflected<gcLightingConfig, cBase>;

namespace {

constexpr float kReservedValue = 1.0f;
constexpr float kVersion4SampleDensity = 2.0f;

} // namespace

gcLightingConfig::gcLightingConfig(cBase* owner)
    : cReflected(owner)
    , m_nBounces(8)
    , m_fExposure(1.5f)
    , m_quality(kMedium)
    , m_fLightGridSampleDensity(2.0f)
    , m_nMaxLightGridSamples(5000)
    , m_fReserved(kReservedValue)
    , m_ambient(0)
{
}

void gcLightingConfig::WriteLeadingFields(cWriteBlock& block) const
{
    // The order and types here must match ReadLeadingFields, since nothing in the block names its
    // values.
    block.Write(m_nBounces);
    block.Write(m_fExposure);
    block.Write(static_cast<int>(m_quality));
}

bool gcLightingConfig::ReadLeadingFields(cReadBlock& block)
{
    // Values go into locals first, so a rejected quality leaves the object's three fields as they
    // were.
    int32_t bounces = 0;
    float exposure = 0.0f;
    block.Read(bounces);
    block.Read(exposure);
    gcLightConfigQuality quality = m_quality;
    // Before version 3 a float stood where the quality is now. It is read only to move past it,
    // and the current quality stays.
    if (block.GetVersion() < 3) {
        float dropped = 0.0f;
        block.Read(dropped);
    } else {
        int stored = 0;
        block.Read(stored);
        // Checked before the cast, so that m_quality never takes a number outside the enumeration
        // from a stream.
        if (stored < 0 || stored >= kNumQualities) {
            cLogWarn_("gcLightingConfig: lighting quality %d is not in the table.", stored);
            return false;
        }
        quality = static_cast<gcLightConfigQuality>(stored);
    }
    m_nBounces = bounces;
    m_fExposure = exposure;
    m_quality = quality;
    return true;
}

bool gcLightingConfig::OnRead(unsigned int version)
{
    // Version 4 alone gets a fixed density: whatever such a stream held for it is replaced by 2.0.
    // Other versions keep what they have.
    if (version == 4) {
        m_fLightGridSampleDensity = kVersion4SampleDensity;
    }
    // Replaces any value from the stream, so the field is 1.0 after each successful read.
    m_fReserved = kReservedValue;
    return true;
}

const cEnum* cGetEnum(gcLightingConfig::gcLightConfigQuality)
{
    // The stream holds the quality as its enumerator's number, so renumbering the enumerators
    // would change the meaning of stored configurations.
    static const cEnumTable s_table("Lighting Quality", {
        {"Low (Fast)", "Used fpr fast renders", gcLightingConfig::kLow},
        {"Medium", "Medium quality setting", gcLightingConfig::kMedium},
        {"High", "High Quality setting", gcLightingConfig::kHigh},
        {"Production", "For final lighting", gcLightingConfig::kProduction},
        {"Higher Production", "For very smooth lighting ( Very Slow )", gcLightingConfig::kHigherProduction},
    });
    return &s_table;
}

const cFields& gcLightingConfig::Fields()
{
    using T = gcLightingConfig;
    // The table size counts the stored-form entry too: one for the block and seven fields.
    // Bounces, exposure and quality are marked NotStored because the block already carries them;
    // without the mark they would be stored twice. Since gives the first version that holds a
    // field, so a version 3 stream has the density but neither the sample limit nor the ambient
    // color.
    static const cFieldTable<8> s_fields("General", cBase::Properties(), {
        cStoredForm<&T::WriteLeadingFields, &T::ReadLeadingFields>(),
        cField<&T::m_nBounces>(cPropertyKind_Int, "Bounces", "Number of light bounces to simulate")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 32.0); })
            .NotStored(),
        cField<&T::m_fExposure>(cPropertyKind_Float, "Exposure", "Higher Exposure results in a brighter result")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2); })
            .NotStored(),
        cField<&T::m_quality>(cPropertyKind_Enum, "Lighting Quality", "Lighting Quality").NotStored(),
        cField<&T::m_fLightGridSampleDensity>(cPropertyKind_Float, "Light Grid Sample Density",
            "Sample Density to use while computing light grid")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 100.0, 2); })
            .Since(2),
        cField<&T::m_nMaxLightGridSamples>(cPropertyKind_Int, "Max Light grid samples",
            "Maximum number of samples to use per zone")
            .Shown([](cPropertyDesc& record) { record.Range(100.0, 25000.0); })
            .Since(5),
        cField<&T::m_fReserved>(),
        cField<&T::m_ambient>(cPropertyKind_Color, "Ambient Amount", "Ambient color")
            .Shown([](cPropertyDesc& record) { record.ColorSwitch(1); })
            .Since(4),
    });
    return s_fields;
}
