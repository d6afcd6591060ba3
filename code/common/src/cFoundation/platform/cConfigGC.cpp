/*
 * Adds a company id and one game id per territory to the base configuration. A territory out of
 * range is ignored by the setter and gives an empty text from the getter. All the ids share one
 * stored form, written by WriteIds and read back by ReadIds in the same order.
 */
#include "cFoundation/platform/cConfigGC.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/text/cString.h"
#include "cFoundation/io/cWriteBlock.h"

template class cReflected<cConfigGC, cConfigBase>;

namespace {

constexpr const char* kDefaultCompanyId = "7T";
constexpr const char* kDefaultGameId = "GQVE";

} // namespace

cConfigGC::cConfigGC(cBase* owner) : cReflected(owner)
{
    SetCompanyId(kDefaultCompanyId);
    for (int territory = 0; territory < kNumGameIds; ++territory) {
        SetGameId(territory, kDefaultGameId);
    }
}

void cConfigGC::SetCompanyId(const char* id)
{
    cStrCopy(m_companyId, id, kCompanyIdSize);
}

const char* cConfigGC::GetGameId(int territory) const
{
    return territory >= 0 && territory < kNumGameIds ? m_gameIds[territory] : "";
}

void cConfigGC::SetGameId(int territory, const char* id)
{
    if (territory >= 0 && territory < kNumGameIds) {
        cStrCopy(m_gameIds[territory], id, kGameIdSize);
    }
}


void cConfigGC::WriteIds(cWriteBlock& block) const
{
    // The size goes ahead of the whole slot, so a block written with another slot size can still
    // be read.
    block.Write(kCompanyIdSize);
    block.WriteRaw(kCompanyIdSize, m_companyId);
    WriteTexts(block, &m_gameIds[0][0], kNumGameIds, kGameIdSize);
}

bool cConfigGC::ReadIds(cReadBlock& block)
{
    // ReadCount is an argument, so it takes the length off the block before ReadTextInto starts on
    // the text. The game ids bring their own count and length.
    ReadTextInto(block, ReadCount(block, 1), m_companyId, kCompanyIdSize);
    ReadTexts(block, &m_gameIds[0][0], kNumGameIds, kGameIdSize);
    return true;
}

// The unnamed parameter only selects the overload by its type, which is why Fields passes an empty
// cGameId. The table is built on the first call and shared by later ones.
const cEnum* cGetEnum(cConfigGC::cGameId)
{
    static const cEnumTable s_table("GC Game Id", {
        {"America", cConfigGC::kAmerica},
        {"Europe", cConfigGC::kEurope},
        {"Japan", cConfigGC::kJapan},
    });
    return &s_table;
}

const cFields& cConfigGC::Fields()
{
    static const cFieldTable<3> s_fields("GC", cConfigBase::Properties(), {
        cStoredForm<&cConfigGC::WriteIds, &cConfigGC::ReadIds>(),
        cProperty(cPropertyDesc::Accessors<&cConfigGC::SetCompanyId, &cConfigGC::GetCompanyId>(cPropertyKind_Text,
                                                                                                "Company Id", "")),
        cProperty(cPropertyDesc::Accessors<&cConfigGC::SetGameId, &cConfigGC::GetGameId>(
                      cPropertyKind_Text, "Game Ids", "Various Game Ids per territory")
                      .Enum(cGetEnum(cGameId {}))),
    });
    return s_fields;
}
