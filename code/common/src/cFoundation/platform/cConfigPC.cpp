/*
 * Adds one flag per target platform to the base configuration, all switched on at construction.
 * The flags are stored as a count and then a byte each, so a block written for another number of
 * platforms still loads: missing flags keep their current value and surplus ones are skipped.
 */
#include "cFoundation/platform/cConfigPC.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/text/cString.h"
#include "cFoundation/io/cWriteBlock.h"

#include <algorithm>

template class cReflected<cConfigPC, cConfigBase>;

cConfigPC::cConfigPC(cBase* owner) : cReflected(owner)
{
    std::fill(std::begin(m_targetPlatforms), std::end(m_targetPlatforms), true);
}


void cConfigPC::WriteTargets(cWriteBlock& block) const
{
    block.Write(int(cNumPlatforms));
    block.Write(int(cNumPlatforms), m_targetPlatforms);
}

bool cConfigPC::ReadTargets(cReadBlock& block)
{
    const int count = ReadCount(block, 1);
    const int kept = std::min(count, int(cNumPlatforms));
    block.Read(kept, m_targetPlatforms);
    SkipBytes(block, count - kept);
    return true;
}

void cConfigPC::GetPlatformName(int platform, char* out) const
{
    // A negative index is caught before the cast, which would turn it into a huge unsigned one. A
    // null name becomes an empty label.
    const char* const name = platform >= 0 ? cGetPlatformName(unsigned(platform)) : nullptr;
    cStrCopy(out, name != nullptr ? name : "", cPropertyListParams::kLabelSize);
}

const cFields& cConfigPC::Fields()
{
    static const cFieldTable<2> s_fields("Conversion", cConfigBase::Properties(), {
        cStoredForm<&cConfigPC::WriteTargets, &cConfigPC::ReadTargets>(),
        cProperty(cPropertyDesc::Array<&cConfigPC::m_targetPlatforms>(cPropertyKind_Bool, "Target Platforms", "")
                      .ElementLabels<&cConfigPC::GetPlatformName>()),
    });
    return s_fields;
}
