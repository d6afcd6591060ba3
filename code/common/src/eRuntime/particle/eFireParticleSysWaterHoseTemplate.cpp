/*
 * Stores and describes the settings of a water hose segment and names the instance type made from
 * them. Writing and reading go through a hand-written pair of methods that must agree on the order
 * of values. Reading collects everything in locals first and takes it over only if the quad count
 * is allowed.
 */
#include "eRuntime/particle/eFireParticleSysWaterHoseTemplate.h"

#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/particle/eFireParticleSysWaterHose.h"

template class cReflected<eFireParticleSysWaterHoseTemplate, eFireParticleSysTemplate>;

const cFields& eFireParticleSysWaterHoseTemplate::Fields()
{
    using T = eFireParticleSysWaterHoseTemplate;
    // The count's described range starts at 1, yet ReadSettings also accepts 0; a hose with that
    // count draws nothing.
    static const cFieldTable<8> s_fields("Genteral", eFireParticleSysTemplate::Properties(), {
        cProperty(cPropertyDesc::Accessors<&T::SetCount, &T::GetCount>(cPropertyKind_Int, "Count", "")
            .Range(1, kMaxCount)),
        cProperty(cPropertyDesc::Accessors<&T::SetSizeStart, &T::GetSizeStart>(cPropertyKind_Float, "Size Start", "")
            .Range(0.0, 1.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetSizeEnd, &T::GetSizeEnd>(cPropertyKind_Float, "Size End", "")
            .Range(0.0, 5.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetSizeTol, &T::GetSizeTol>(cPropertyKind_Float, "Size Tol %", "")
            .Range(0.0, 100.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetOpagueTime, &T::GetOpagueTime>(cPropertyKind_Float, "Opague Time", "")
            .Range(0.0, 5.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetFadeTime, &T::GetFadeTime>(cPropertyKind_Float, "Fade Time", "")
            .Range(0.0, 5.0, 2)),
        cProperty(cPropertyDesc::Accessors<&T::SetIsUsingQuads, &T::IsUsingQuads>(cPropertyKind_Bool, "Use Quads", "")),
        cStoredForm<&T::WriteSettings, &T::ReadSettings>(),
    });
    return s_fields;
}

// ReadSettings depends on this order: count, two times, three sizes, then the flag, which came
// with version 2. A new value belongs at the end, behind a version test in the reader.
void eFireParticleSysWaterHoseTemplate::WriteSettings(cWriteBlock& block) const
{
    block.Write(m_nCount);
    block.Write(m_fFadeTime);
    block.Write(m_fOpagueTime);
    block.Write(m_fSizeEnd);
    block.Write(m_fSizeStart);
    block.Write(m_fSizeTol);
    block.Write(m_bUseQuads);
}

bool eFireParticleSysWaterHoseTemplate::ReadSettings(cReadBlock& block)
{
    int32_t count = 0;
    // Each array is read in one call and matches consecutive single writes, so the indices below
    // must follow the written order.
    float times[2] = {}; // fade, opague
    float sizes[3] = {}; // end, start, tolerance
    // Starts from the present setting, which therefore survives a version 1 block that has no
    // flag.
    bool useQuads = m_bUseQuads;
    block.Read(count);
    block.Read(2, times);
    block.Read(3, sizes);
    if (block.GetVersion() >= 2) {
        block.Read(useQuads);
    }
    // Tested before anything is assigned, so a refused block leaves every setting as it was.
    if (!IsCountInRange("quads", count, kMaxCount)) {
        return false;
    }
    m_nCount = count;
    m_fFadeTime = times[0];
    m_fOpagueTime = times[1];
    m_fSizeEnd = sizes[0];
    m_fSizeStart = sizes[1];
    m_fSizeTol = sizes[2];
    m_bUseQuads = useQuads;
    return true;
}

const cType* eFireParticleSysWaterHoseTemplate::GetInstanceType() const { return eFireParticleSysWaterHose::Type(); }
