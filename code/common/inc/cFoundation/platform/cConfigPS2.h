#pragma once

// cConfigPS2: the foundation configuration of the ps2: the common settings and the product
// code of each territory and edition.

#include "cFoundation/platform/cConfigBase.h"

class cConfigPS2 : public cReflected<cConfigPS2, cConfigBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "cConfigPS2", .friendlyName = "Foundation Config (ps2)", .id = 656};
    static constexpr unsigned int kVersion = 1; // of the stored block
    static constexpr int kProductIdSize = 11; // bytes: 10 characters and the terminator

    // Territories and their demo editions.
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

    // "SLUS-12345" for every product.
    explicit cConfigPS2(cBase* owner);

    void Write(cFile& file) const override;
    // False, with the block skipped, for another version or when the base's block fails.
    bool Read(cFile& file, cMemPool* pool) override;

    // The base's groups, then "PS2".
    static const cPropertyGroup* Properties();

protected:
    void AssignCopy(const cBase* source) override;

private:
    // The empty text outside the products.
    const char* GetProductId(int product) const;
    // At most 10 characters of id; nothing outside the products.
    void SetProductId(int product, const char* id);

    char m_productIds[kNumProductIds][kProductIdSize]; // by cProductId
};

// The table "PS2 ProductId".
const cEnum* cGetEnum(cConfigPS2::cProductId);

extern template class cReflected<cConfigPS2, cConfigBase>;
