#include "cFoundation/platform/cConfigPS2.h"

#include "cFoundation/object/cEnum.h"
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

void cConfigPS2::Write(cFile& file) const
{
    WriteBlock(file, kVersion,
        [&](cWriteBlock& block) { WriteTexts(block, &m_productIds[0][0], kNumProductIds, kProductIdSize); });
}

bool cConfigPS2::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        ReadTexts(block, &m_productIds[0][0], kNumProductIds, kProductIdSize);
        return true;
    });
}

const cEnum* cGetEnum(cConfigPS2::cProductId)
{
    static const cEnumTable s_table("PS2 ProductId", cConfigPS2::cProducts::kEntries);
    return &s_table;
}

const cPropertyGroup* cConfigPS2::Properties()
{
    static const cPropertyTable s_ps2("PS2", cConfigBase::Properties(), {
        cPropertyDesc::Accessors<&cConfigPS2::SetProductId, &cConfigPS2::GetProductId>(
            cPropertyKind_Text, "Product Ids", "Various Product Ids per territory")
            .Enum(cGetEnum(cProductId {})),
    });
    return &s_ps2;
}
