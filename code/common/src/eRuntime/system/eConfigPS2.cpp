/*
 * Supplies the PS2 settings object with its defaults and with the table that describes its two DMA
 * chain sizes, added to the properties of the base class.
 */
#include "eRuntime/system/eConfigPS2.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cSetPlatform.h"

template class cReflected<eConfigPS2, eConfigBase>;

eConfigPS2::eConfigPS2(cBase* owner) : cReflected(owner), m_nDynamicDMAChainSize(57000), m_nTextureDMAChainSize(2048)
{
}

const cFields& eConfigPS2::Fields()
{
    // Built on the first call and shared by later ones. The constructor's 57000 and 2048 lie
    // inside the ranges given here.
    static const cFieldTable<2> s_fields("PS2", eConfigBase::Properties(), {
        cField<&eConfigPS2::m_nDynamicDMAChainSize>(
            cPropertyKind_Int, "Dynamic DMA Chain Size (QW)", "DMA Chain Size in Qwadwords")
            .Shown([](cPropertyDesc& d) { d.Range(128.0, 65536.0).ApplicableIf<&cIsCurrentPlatform<3>>(); }),
        cField<&eConfigPS2::m_nTextureDMAChainSize>(
            cPropertyKind_Int, "Texture DMA Chain Size (QW)", "DMA Chain Size in Qwadwords")
            .Shown([](cPropertyDesc& d) { d.Range(128.0, 32768.0).ApplicableIf<&cIsCurrentPlatform<3>>(); }),
    });
    return s_fields;
}
