#include "eRuntime/system/eConfigXbox.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cSetPlatform.h"

template class cReflected<eConfigXbox, eConfigBase>;

eConfigXbox::eConfigXbox(cBase* owner) : cReflected(owner), m_nPushBufferSize(4194304) {}

void eConfigXbox::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(m_nPushBufferSize); });
}

bool eConfigXbox::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_nPushBufferSize);
        return true;
    });
}

const cPropertyGroup* eConfigXbox::Properties()
{
    static const cPropertyTable s_xbox("Xbox", eConfigBase::Properties(), {
        cPropertyDesc::Field<&eConfigXbox::m_nPushBufferSize>(
            cPropertyKind_Int, "Push Buffer Size", "Push Buffer Size in bytes")
            .Range(512.0, 8388608.0)
            .ApplicableIf<&cIsCurrentPlatform<2>>(),
    });
    return &s_xbox;
}
