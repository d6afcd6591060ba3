#include "gcKernel/settings/gcLightingConfig.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"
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

void gcLightingConfig::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_nBounces);
        block.Write(m_fExposure);
        block.Write(static_cast<int>(m_quality));
        block.Write(m_fLightGridSampleDensity);
        block.Write(m_nMaxLightGridSamples);
        block.Write(m_fReserved);
        m_ambient.Write(block);
    });
}

// The block is read into a copy, taken only when the whole of it was good.
bool gcLightingConfig::Read(cFile& file, cMemPool* pool)
{
    gcLightingConfig staged(GetOwner());
    staged = *this;
    if (!ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) { return staged.ReadFields(block); })) {
        return false;
    }
    *this = staged;
    return true;
}

bool gcLightingConfig::ReadFields(cReadBlock& block)
{
    const unsigned int version = block.GetVersion();
    block.Read(m_nBounces);
    block.Read(m_fExposure);
    if (version < 3) {
        float dropped = 0.0f;
        block.Read(dropped);
    } else {
        int quality = 0;
        block.Read(quality);
        if (quality < 0 || quality >= kNumQualities) {
            cLogWarn_("gcLightingConfig: lighting quality %d is not in the table.", quality);
            return false;
        }
        m_quality = static_cast<gcLightConfigQuality>(quality);
    }
    if (version >= 2) {
        block.Read(m_fLightGridSampleDensity);
        if (version == 4) {
            m_fLightGridSampleDensity = kVersion4SampleDensity;
        }
    }
    if (version >= 5) {
        block.Read(m_nMaxLightGridSamples);
    }
    block.Read(m_fReserved);
    if (version >= 4) {
        m_ambient.Read(block);
    }
    m_fReserved = kReservedValue;
    return true;
}

const cEnum* cGetEnum(gcLightingConfig::gcLightConfigQuality)
{
    static const cEnumTable s_table("Lighting Quality", {
        {"Low (Fast)", "Used fpr fast renders", gcLightingConfig::kLow},
        {"Medium", "Medium quality setting", gcLightingConfig::kMedium},
        {"High", "High Quality setting", gcLightingConfig::kHigh},
        {"Production", "For final lighting", gcLightingConfig::kProduction},
        {"Higher Production", "For very smooth lighting ( Very Slow )", gcLightingConfig::kHigherProduction},
    });
    return &s_table;
}

const cPropertyGroup* gcLightingConfig::Properties()
{
    static const cPropertyTable s_general("General", cBase::Properties(), {
        cPropertyDesc::Field<&gcLightingConfig::m_nBounces>(cPropertyKind_Int, "Bounces",
            "Number of light bounces to simulate")
            .Range(0.0, 32.0),
        cPropertyDesc::Field<&gcLightingConfig::m_fExposure>(cPropertyKind_Float, "Exposure",
            "Higher Exposure results in a brighter result")
            .Range(0.0, 1000.0, 2),
        cPropertyDesc::Field<&gcLightingConfig::m_quality>(cPropertyKind_Enum, "Lighting Quality", "Lighting Quality"),
        cPropertyDesc::Field<&gcLightingConfig::m_fLightGridSampleDensity>(cPropertyKind_Float,
            "Light Grid Sample Density", "Sample Density to use while computing light grid")
            .Range(0.0, 100.0, 2),
        cPropertyDesc::Field<&gcLightingConfig::m_nMaxLightGridSamples>(cPropertyKind_Int, "Max Light grid samples",
            "Maximum number of samples to use per zone")
            .Range(100.0, 25000.0),
        cPropertyDesc::Field<&gcLightingConfig::m_ambient>(cPropertyKind_Color, "Ambient Amount", "Ambient color")
            .ColorSwitch(1),
    });
    return &s_general;
}
