#include "eRuntime/system/eConfigPS2.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cSetPlatform.h"

template class cReflected<eConfigPS2, eConfigBase>;

eConfigPS2::eConfigPS2(cBase* owner) : cReflected(owner), m_nDynamicDMAChainSize(57000), m_nTextureDMAChainSize(2048)
{
}

void eConfigPS2::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_nDynamicDMAChainSize);
        block.Write(m_nTextureDMAChainSize);
    });
}

bool eConfigPS2::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_nDynamicDMAChainSize);
        block.Read(m_nTextureDMAChainSize);
        return true;
    });
}

const cPropertyGroup* eConfigPS2::Properties()
{
    static const cPropertyTable s_ps2("PS2", eConfigBase::Properties(), {
        cPropertyDesc::Field<&eConfigPS2::m_nDynamicDMAChainSize>(
            cPropertyKind_Int, "Dynamic DMA Chain Size (QW)", "DMA Chain Size in Qwadwords")
            .Range(128.0, 65536.0)
            .ApplicableIf<&cIsCurrentPlatform<3>>(),
        cPropertyDesc::Field<&eConfigPS2::m_nTextureDMAChainSize>(
            cPropertyKind_Int, "Texture DMA Chain Size (QW)", "DMA Chain Size in Qwadwords")
            .Range(128.0, 32768.0)
            .ApplicableIf<&cIsCurrentPlatform<3>>(),
    });
    return &s_ps2;
}
