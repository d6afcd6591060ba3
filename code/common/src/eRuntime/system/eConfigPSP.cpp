#include "eRuntime/system/eConfigPSP.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cSetPlatform.h"

template class cReflected<eConfigPSP, eConfigBase>;

eConfigPSP::eConfigPSP(cBase* owner)
    : cReflected(owner)
    , m_nDisplayListSize(58000)
    , m_mipmapMode(kAuto)
    , m_nMipmapModeOffset(0)
    , m_fMipmapModeSlope(0.15f)
    , m_fMipmapSlopeBias(0.0018f)
    , m_bMipmapTriLinear(false)
{
}

void eConfigPSP::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_nDisplayListSize);
        block.Write(static_cast<int>(m_mipmapMode));
        block.Write(m_nMipmapModeOffset);
        block.Write(m_fMipmapModeSlope);
        block.Write(m_fMipmapSlopeBias);
        block.Write(m_bMipmapTriLinear);
    });
}

bool eConfigPSP::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_nDisplayListSize);
        int mode = 0;
        block.Read(mode);
        m_mipmapMode = static_cast<eTLevelMode>(mode);
        block.Read(m_nMipmapModeOffset);
        block.Read(m_fMipmapModeSlope);
        if (block.GetVersion() >= 2) {
            block.Read(m_fMipmapSlopeBias);
        }
        if (block.GetVersion() >= 3) {
            block.Read(m_bMipmapTriLinear);
        }
        return true;
    });
}

const cEnum* cGetEnum(eConfigPSP::eTLevelMode)
{
    static const cEnumTable s_table("Update Time", {
        {"Auto", eConfigPSP::kAuto},
        {"Constant", eConfigPSP::kConstant},
        {"Slope", eConfigPSP::kSlope},
    });
    return &s_table;
}

const cPropertyGroup* eConfigPSP::Properties()
{
    constexpr auto isPSP = &cIsCurrentPlatform<4>;
    static const cPropertyTable s_psp("PSP", eConfigBase::Properties(), {
        cPropertyDesc::Field<&eConfigPSP::m_nDisplayListSize>(
            cPropertyKind_Int, "Display List Size (DW)", "Display List Size in DWORDS")
            .Range(128.0, 65536.0)
            .ApplicableIf<isPSP>(),
        cPropertyDesc::Field<&eConfigPSP::m_mipmapMode>(cPropertyKind_Enum, "Mipmap Mode", "").ApplicableIf<isPSP>(),
        cPropertyDesc::Field<&eConfigPSP::m_nMipmapModeOffset>(cPropertyKind_Int, "Mipmap Mode Offset", "")
            .Range(0.0, 16.0)
            .ApplicableIf<isPSP>(),
        cPropertyDesc::Field<&eConfigPSP::m_fMipmapModeSlope>(cPropertyKind_Float, "Mipmap Mode Slope", "")
            .Range(0.0, 1.0, 2)
            .ApplicableIf<isPSP>(),
        cPropertyDesc::Field<&eConfigPSP::m_fMipmapSlopeBias>(cPropertyKind_Float, "Mipmap Slope Bias", "")
            .ApplicableIf<isPSP>(),
        cPropertyDesc::Field<&eConfigPSP::m_bMipmapTriLinear>(cPropertyKind_Bool, "Mipmap TriLinear", "")
            .ApplicableIf<isPSP>(),
    });
    return &s_psp;
}
