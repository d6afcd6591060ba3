#pragma once

// cPlayStationProducts: the territories and demo editions for which a PlayStation
// configuration (cConfigPS2, cConfigPSP) keeps a product code, and the entries of their
// table. Each configuration takes its own instance, so its enumeration stays a type of its
// own and names its own table:
//
//     const cEnum* cGetEnum(cConfigPS2::cProductId)
//     {
//         static const cEnumTable s_table("PS2 ProductId", cConfigPS2::cProducts::kEntries);
//         return &s_table;
//     }

#include "cFoundation/object/cEnum.h"

template <class Config>
struct cPlayStationProducts {
    enum cProductId : int {
        kSCEA = 0,
        kSCEADemo = 1,
        kSCEE = 2,
        kSCEEDemo = 3,
        kSCEI = 4,
        kSCEIDemo = 5,
        kSCEEFIGS = 6,
        kSCEEDemoFIGS = 7,
    };
    static constexpr int kNumProductIds = 8;

    // In the order the editor lists them.
    static constexpr cEnum::cEntry kEntries[] = {
        {"SCEA", kSCEA},
        {"SCEE", kSCEE},
        {"SCEE FIGS", kSCEEFIGS},
        {"SCEI", kSCEI},
        {"SCEA Demo", kSCEADemo},
        {"SCEE Demo", kSCEEDemo},
        {"SCEE Demo FIGS", kSCEEDemoFIGS},
        {"SCEI Demo", kSCEIDemo},
    };
    static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == kNumProductIds, "one entry per product");
};
