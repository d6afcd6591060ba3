/*
 * Adds a fixed set of product id texts to the base configuration. The constructor, the property
 * accessors and the stored form all work on the same array of equal slots. An index out of range
 * is ignored by the setter and gives an empty text from the getter.
 */
#include "cFoundation/platform/cConfigPS2.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/text/cString.h"
#include "cFoundation/io/cWriteBlock.h"

template class cReflected<cConfigPS2, cConfigBase>;

cConfigPS2::cConfigPS2(cBase* owner) : cReflected(owner)
{
    for (int product = 0; product < kNumProductIds; ++product) {
        SetProductId(product, "SLUS-12345");
    }
}

const char* cConfigPS2::GetProductId(int product) const
{
    return product >= 0 && product < kNumProductIds ? m_productIds[product] : "";
}

void cConfigPS2::SetProductId(int product, const char* id)
{
    if (product >= 0 && product < kNumProductIds) {
        cStrCopy(m_productIds[product], id, kProductIdSize);
    }
}


void cConfigPS2::WriteProductIds(cWriteBlock& block) const
{
    // The helper takes the two-dimensional array as one run of characters and finds slot i at i *
    // kProductIdSize.
    WriteTexts(block, &m_productIds[0][0], kNumProductIds, kProductIdSize);
}

bool cConfigPS2::ReadProductIds(cReadBlock& block)
{
    // The returned count is not needed, as nothing follows the texts. Slots beyond it keep what
    // they held.
    ReadTexts(block, &m_productIds[0][0], kNumProductIds, kProductIdSize);
    return true;
}

const cEnum* cGetEnum(cConfigPS2::cProductId)
{
    static const cEnumTable s_table("PS2 ProductId", cConfigPS2::cProducts::kEntries);
    return &s_table;
}

const cFields& cConfigPS2::Fields()
{
    static const cFieldTable<2> s_fields("PS2", cConfigBase::Properties(), {
        cStoredForm<&cConfigPS2::WriteProductIds, &cConfigPS2::ReadProductIds>(),
        cProperty(cPropertyDesc::Accessors<&cConfigPS2::SetProductId, &cConfigPS2::GetProductId>(
                      cPropertyKind_Text, "Product Ids", "Various Product Ids per territory")
                      .Enum(cGetEnum(cProductId {}))),
    });
    return s_fields;
}
