/*
 * Supplies the Xbox settings object with its default push buffer size and the one-entry table that
 * describes it, added to the base class's properties.
 */
#include "eRuntime/system/eConfigXbox.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cSetPlatform.h"

template class cReflected<eConfigXbox, eConfigBase>;

// In bytes: 4 * 1024 * 1024, half the upper limit in Fields.
eConfigXbox::eConfigXbox(cBase* owner) : cReflected(owner), m_nPushBufferSize(4194304) {}

const cFields& eConfigXbox::Fields()
{
    static const cFieldTable<1> s_fields("Xbox", eConfigBase::Properties(), {
        cField<&eConfigXbox::m_nPushBufferSize>(cPropertyKind_Int, "Push Buffer Size", "Push Buffer Size in bytes")
            .Shown([](cPropertyDesc& d) { d.Range(512.0, 8388608.0).ApplicableIf<&cIsCurrentPlatform<2>>(); }),
    });
    return s_fields;
}
