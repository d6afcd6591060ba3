#pragma once

// cConfigPSP: the foundation configuration of the psp: the common settings, the product code
// and parental level of each territory and edition, and the CPU clock.

#include "cFoundation/platform/cConfigBase.h"
#include "cFoundation/platform/cPlayStationProducts.h"

#include <cstdint>

class cConfigPSP : public cReflected<cConfigPSP, cConfigBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "cConfigPSP", .friendlyName = "Foundation Config (psp)", .id = 657};
    static constexpr unsigned int kVersion = 2; // of the stored block
    static constexpr unsigned int kOldestVersion = 1; // read still: no CPU frequency
    static constexpr int kProductIdSize = 10; // bytes: 9 characters and the terminator

    // Territories and their demo editions, as on the ps2.
    using cProducts = cPlayStationProducts<cConfigPSP>;
    using cProductId = cProducts::cProductId;
    using enum cPlayStationProducts<cConfigPSP>::cProductId;
    static constexpr int kNumProductIds = cProducts::kNumProductIds;

    // Megahertz.
    enum cCPUFrequency : int {
        kCPU148 = 148,
        kCPU190 = 190,
        kCPU222 = 222,
        kCPU266 = 266,
        kCPU333 = 333,
    };

    // "SLPS10000" and parental level 3 for every product; 222 MHz.
    explicit cConfigPSP(cBase* owner);

    // The base's groups, then "PSP".
    static const cFields& Fields();

private:
    // The product ids and their parental levels under one count.
    void WriteProducts(cWriteBlock& block) const;
    bool ReadProducts(cReadBlock& block);
    // The empty text outside the products.
    const char* GetProductId(int product) const;
    // At most 9 characters of id; nothing outside the products.
    void SetProductId(int product, const char* id);
    // The product whose value is level, "???" for none.
    void GetParentalLevelName(int level, char* out) const;

    char m_productIds[kNumProductIds][kProductIdSize]; // by cProductId
    int32_t m_parentalLevels[kNumProductIds]; // by cProductId, 0 to 16
    cCPUFrequency m_cpuFrequency;
};

// The tables "PSP ProductId" and "PSP CPU Frequency".
const cEnum* cGetEnum(cConfigPSP::cProductId);
const cEnum* cGetEnum(cConfigPSP::cCPUFrequency);

extern template class cReflected<cConfigPSP, cConfigBase>;
