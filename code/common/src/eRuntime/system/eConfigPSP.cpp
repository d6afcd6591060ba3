/*
 * Supplies the PSP settings object with its defaults and its field table, which covers the display
 * list size and the mipmap settings. The mipmap mode is an enum field, and cGetEnum gives the
 * names of its values.
 */
#include "eRuntime/system/eConfigPSP.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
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

// The unnamed parameter only selects this overload by its type; its value is not read. The table
// is static, so the returned pointer stays valid after the call.
const cEnum* cGetEnum(eConfigPSP::eTLevelMode)
{
    static const cEnumTable s_table("Update Time", {
        {"Auto", eConfigPSP::kAuto},
        {"Constant", eConfigPSP::kConstant},
        {"Slope", eConfigPSP::kSlope},
    });
    return &s_table;
}

const cFields& eConfigPSP::Fields()
{
    using P = eConfigPSP;
    // Being constexpr, the pointer can serve as a template argument inside the lambdas below
    // without being captured.
    constexpr auto isPSP = &cIsCurrentPlatform<4>;
    // The array size must follow the number of entries. Each field carries the same platform
    // condition, also those without a range.
    static const cFieldTable<6> s_fields("PSP", eConfigBase::Properties(), {
        cField<&P::m_nDisplayListSize>(cPropertyKind_Int, "Display List Size (DW)", "Display List Size in DWORDS")
            .Shown([](cPropertyDesc& d) { d.Range(128.0, 65536.0).ApplicableIf<isPSP>(); }),
        cField<&P::m_mipmapMode>(cPropertyKind_Enum, "Mipmap Mode", "").Shown([](cPropertyDesc& d) {
            d.ApplicableIf<isPSP>();
        }),
        cField<&P::m_nMipmapModeOffset>(cPropertyKind_Int, "Mipmap Mode Offset", "").Shown([](cPropertyDesc& d) {
            d.Range(0.0, 16.0).ApplicableIf<isPSP>();
        }),
        cField<&P::m_fMipmapModeSlope>(cPropertyKind_Float, "Mipmap Mode Slope", "").Shown([](cPropertyDesc& d) {
            d.Range(0.0, 1.0, 2).ApplicableIf<isPSP>();
        }),
        cField<&P::m_fMipmapSlopeBias>(cPropertyKind_Float, "Mipmap Slope Bias", "").Since(2).Shown(
            [](cPropertyDesc& d) { d.ApplicableIf<isPSP>(); }),
        cField<&P::m_bMipmapTriLinear>(cPropertyKind_Bool, "Mipmap TriLinear", "").Since(3).Shown(
            [](cPropertyDesc& d) { d.ApplicableIf<isPSP>(); }),
    });
    return s_fields;
}
