#pragma once

// cConfigPS2: the foundation configuration of the ps2: the common settings and the product
// code of each territory and edition.

#include "cFoundation/platform/cConfigBase.h"
#include "cFoundation/platform/cPlayStationProducts.h"

class cConfigPS2 : public cReflected<cConfigPS2, cConfigBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "cConfigPS2", .friendlyName = "Foundation Config (ps2)", .id = 656};
    static constexpr unsigned int kVersion = 1; // of the stored block
    static constexpr int kProductIdSize = 11; // bytes: 10 characters and the terminator

    // Territories and their demo editions.
    using cProducts = cPlayStationProducts<cConfigPS2>;
    using cProductId = cProducts::cProductId;
    using enum cPlayStationProducts<cConfigPS2>::cProductId;
    static constexpr int kNumProductIds = cProducts::kNumProductIds;

    // "SLUS-12345" for every product.
    explicit cConfigPS2(cBase* owner);

    // The base's groups, then "PS2".
    static const cFields& Fields();

private:
    // The product ids under their count.
    void WriteProductIds(cWriteBlock& block) const;
    bool ReadProductIds(cReadBlock& block);
    // The empty text outside the products.
    const char* GetProductId(int product) const;
    // At most 10 characters of id; nothing outside the products.
    void SetProductId(int product, const char* id);

    char m_productIds[kNumProductIds][kProductIdSize]; // by cProductId
};

// The table "PS2 ProductId".
const cEnum* cGetEnum(cConfigPS2::cProductId);

extern template class cReflected<cConfigPS2, cConfigBase>;
