#include "eRuntime/system/eConfigPS3.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cSetPlatform.h"

template class cReflected<eConfigPS3, eConfigBase>;

eConfigPS3::eConfigPS3(cBase* owner) : cReflected(owner), m_nCommandBufferSize(2) {}

void eConfigPS3::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(m_nCommandBufferSize); });
}

bool eConfigPS3::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_nCommandBufferSize);
        return true;
    });
}

const cPropertyGroup* eConfigPS3::Properties()
{
    static const cPropertyTable s_ps3("PS3", eConfigBase::Properties(), {
        cPropertyDesc::Field<&eConfigPS3::m_nCommandBufferSize>(
            cPropertyKind_Int, "Command Buffer Size (MB)", "Command Buffer Size in megabytes")
            .Range(1.0, 8.0)
            .ApplicableIf<&cIsCurrentPlatform<6>>(),
    });
    return &s_ps3;
}
