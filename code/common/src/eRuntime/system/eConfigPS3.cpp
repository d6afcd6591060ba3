/*
 * Supplies the PS3 settings object with its default command buffer size and the one-entry table
 * that describes it, added to the base class's properties.
 */
#include "eRuntime/system/eConfigPS3.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cSetPlatform.h"

template class cReflected<eConfigPS3, eConfigBase>;

eConfigPS3::eConfigPS3(cBase* owner) : cReflected(owner), m_nCommandBufferSize(2) {}

const cFields& eConfigPS3::Fields()
{
    // The range is in megabytes, like the field, so the default 2 is valid.
    static const cFieldTable<1> s_fields("PS3", eConfigBase::Properties(), {
        cField<&eConfigPS3::m_nCommandBufferSize>(
            cPropertyKind_Int, "Command Buffer Size (MB)", "Command Buffer Size in megabytes")
            .Shown([](cPropertyDesc& d) { d.Range(1.0, 8.0).ApplicableIf<&cIsCurrentPlatform<6>>(); }),
    });
    return s_fields;
}
