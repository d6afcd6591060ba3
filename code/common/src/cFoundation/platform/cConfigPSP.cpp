/*
 * Adds a CPU frequency, a set of product ids and one parental level per product to the base
 * configuration. Ids and levels share one stored form with a single count, so WriteProducts and
 * ReadProducts must agree on the order: all the texts first, then all the levels. The frequency is
 * stored as a field of its own.
 */
#include "cFoundation/platform/cConfigPSP.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/text/cString.h"
#include "cFoundation/io/cWriteBlock.h"

#include <algorithm>

template class cReflected<cConfigPSP, cConfigBase>;

namespace {

constexpr int32_t kDefaultParentalLevel = 3;

} // namespace

cConfigPSP::cConfigPSP(cBase* owner) : cReflected(owner), m_cpuFrequency(kCPU222)
{
    for (int product = 0; product < kNumProductIds; ++product) {
        SetProductId(product, "SLPS10000");
    }
    std::fill(std::begin(m_parentalLevels), std::end(m_parentalLevels), kDefaultParentalLevel);
}

const char* cConfigPSP::GetProductId(int product) const
{
    return product >= 0 && product < kNumProductIds ? m_productIds[product] : "";
}

void cConfigPSP::SetProductId(int product, const char* id)
{
    if (product >= 0 && product < kNumProductIds) {
        cStrCopy(m_productIds[product], id, kProductIdSize);
    }
}

void cConfigPSP::GetParentalLevelName(int level, char* out) const
{
    // Despite its name, level is the index of an element in m_parentalLevels, which is a product,
    // so the label is that product's name and not a level.
    cStrCopy(out, cGetEnum(cProductId {})->GetEntryName(level), cPropertyListParams::kLabelSize);
}


void cConfigPSP::WriteProducts(cWriteBlock& block) const
{
    WriteTexts(block, &m_productIds[0][0], kNumProductIds, kProductIdSize);
    // No second count is written here; the one from WriteTexts covers the levels as well.
    block.Write(kNumProductIds, m_parentalLevels);
}

// The parental levels share the product ids' count.
bool cConfigPSP::ReadProducts(cReadBlock& block)
{
    // Passing the size of a level cuts the count to the products whose text and level both fit in
    // the block. The loop then runs to the stored count rather than kNumProductIds: with two
    // products too many, their two levels are still read, then dropped.
    const int count = ReadTexts(block, &m_productIds[0][0], kNumProductIds, kProductIdSize, sizeof(int32_t));
    for (int product = 0; product < count; ++product) {
        int level = 0;
        block.Read(level);
        if (product < kNumProductIds) {
            m_parentalLevels[product] = level;
        }
    }
    return true;
}

const cEnum* cGetEnum(cConfigPSP::cProductId)
{
    static const cEnumTable s_table("PSP ProductId", cConfigPSP::cProducts::kEntries);
    return &s_table;
}

const cEnum* cGetEnum(cConfigPSP::cCPUFrequency)
{
    static const cEnumTable s_table("PSP CPU Frequency", {
        {"148 Mhz", cConfigPSP::kCPU148},
        {"190 Mhz", cConfigPSP::kCPU190},
        {"222 Mhz", cConfigPSP::kCPU222},
        {"266 Mhz", cConfigPSP::kCPU266},
        {"333 Mhz", cConfigPSP::kCPU333},
    });
    return &s_table;
}

const cFields& cConfigPSP::Fields()
{
    // The order of this list is not the stored order: the products are at position 0 and the
    // frequency at 1. Entries can be moved here as long as those numbers stay, since changing them
    // would misread existing blocks.
    static const cFieldTable<4> s_fields("PSP", cConfigBase::Properties(), {
        cField<&cConfigPSP::m_cpuFrequency>(cPropertyKind_Enum, "CPU Frequency", "Selects the CPU/PLL Clock Frequency")
            .Since(2)
            .StoredAt(1),
        cStoredForm<&cConfigPSP::WriteProducts, &cConfigPSP::ReadProducts>().StoredAt(0),
        cProperty(cPropertyDesc::Accessors<&cConfigPSP::SetProductId, &cConfigPSP::GetProductId>(
                      cPropertyKind_Text, "Product Ids", "Various Product Ids per territory")
                      .Enum(cGetEnum(cProductId {}))),
        cProperty(cPropertyDesc::Array<&cConfigPSP::m_parentalLevels>(cPropertyKind_Int, "Parental Levels", "")
                      .Range(0.0, 16.0)
                      .ElementLabels<&cConfigPSP::GetParentalLevelName>()),
    });
    return s_fields;
}
