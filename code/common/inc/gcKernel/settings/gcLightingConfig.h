#pragma once

// gcLightingConfig: the settings a map's static lighting is computed with in the editor:
// bounces, exposure, quality, the light grid's sample density and budget, and the ambient
// colour. A member of every map, stored with it. Main thread only.

#include "eRuntime/view/eColor.h"

#include "cFoundation/object/cReflected.h"

#include <cstdint>

class cEnum;

class gcLightingConfig : public cReflected<gcLightingConfig, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcLightingConfig", .friendlyName = "Lighting Configuration", .id = 252};
    static constexpr unsigned int kVersion = 5; // of the stored block
    static constexpr unsigned int kOldestVersion = 1; // read still; see Fields for what each lacks

    enum gcLightConfigQuality : int {
        kLow = 0,
        kMedium = 1,
        kHigh = 2,
        kProduction = 3,
        kHigherProduction = 4,
    };
    static constexpr int kNumQualities = 5;

    explicit gcLightingConfig(cBase* owner);
    gcLightingConfig& operator=(const gcLightingConfig& source) = default;

    int32_t GetBounces() const { return m_nBounces; }
    float GetExposure() const { return m_fExposure; }
    gcLightConfigQuality GetQuality() const { return m_quality; }
    float GetLightGridSampleDensity() const { return m_fLightGridSampleDensity; }
    int32_t GetMaxLightGridSamples() const { return m_nMaxLightGridSamples; }
    float GetReserved() const { return m_fReserved; }
    eColor GetAmbient() const { return m_ambient; }

    // The block, versions 1 to 5 read: versions 1 and 2 hold a dropped float where the
    // quality stands, only version 2 on a sample density (which version 4 sets to 2.0), only
    // 5 the sample budget and only 4 on the colour. False, with the block skipped and the
    // object as it was, for another version or a quality outside the table. "General".
    static const cFields& Fields();
    // After a read: the unnamed float is 1.0, a version 4 block's sample density 2.0.
    bool OnRead(unsigned int version);

private:
    // Bounces, exposure and quality, taken only when the quality is in the table, so that a
    // read that fails leaves every field as it was (nothing after them can fail).
    void WriteLeadingFields(cWriteBlock& block) const;
    bool ReadLeadingFields(cReadBlock& block);

    int32_t m_nBounces; // 0 to 32
    float m_fExposure; // 0 to 1000
    gcLightConfigQuality m_quality;
    float m_fLightGridSampleDensity; // samples per metre, 0 to 100
    int32_t m_nMaxLightGridSamples; // per zone, 100 to 25000
    float m_fReserved; // kept at 1.0
    eColor m_ambient;
};

// "Lighting Quality".
const cEnum* cGetEnum(gcLightingConfig::gcLightConfigQuality);

extern template class cReflected<gcLightingConfig, cBase>;
