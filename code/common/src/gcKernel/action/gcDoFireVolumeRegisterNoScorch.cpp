/*
 * Registers one fire volume with the global fire manager as a no-scorch volume. The volume is
 * resolved at each evaluation, and the manager receives a non-const pointer to it.
 */
#include "gcKernel/action/gcDoFireVolumeRegisterNoScorch.h"

#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoFireVolumeRegisterNoScorch, gcAction>;

const cFields& gcDoFireVolumeRegisterNoScorch::Fields()
{
    using T = gcDoFireVolumeRegisterNoScorch;
    static const cFieldTable<1> s_fields("General", gcAction::Properties(), {
        cField<&T::m_FireVolume>(gcPropertyKind_DesiredFireVolume, "Fire Volume", "Specifies the volume to use."),
    });
    return s_fields;
}

float gcDoFireVolumeRegisterNoScorch::Evaluate() const
{
    // An unresolved volume registers nothing, and the result is still 1.
    if (gcFireVolume* const volume = m_FireVolume.Get(true)) {
        g_FireMgr.RegisterNoScorch(volume);
    }
    return 1.0f;
}

void gcDoFireVolumeRegisterNoScorch::GetText(gcText& out) const
{
    m_FireVolume.GetText(out);
    out.Append(".RegisterNoScorch()");
}
