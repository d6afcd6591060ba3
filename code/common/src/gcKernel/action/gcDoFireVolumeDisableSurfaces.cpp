/*
 * Switches the surfaces of one fire volume on or off through the global fire manager. The volume
 * is resolved anew at each evaluation, and m_Enable steers both the manager call and the script
 * text.
 */
#include "gcKernel/action/gcDoFireVolumeDisableSurfaces.h"

#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoFireVolumeDisableSurfaces, gcAction>;

const cFields& gcDoFireVolumeDisableSurfaces::Fields()
{
    using T = gcDoFireVolumeDisableSurfaces;
    static const cFieldTable<2> s_fields("General", gcAction::Properties(), {
        cField<&T::m_FireVolume>(gcPropertyKind_DesiredFireVolume, "Fire Volume", "Specifies the volume to use."),
        cField<&T::m_Enable>(cPropertyKind_Bool, "Enable", "Enables surfaces if checked.  Disables if not."),
    });
    return s_fields;
}

float gcDoFireVolumeDisableSurfaces::Evaluate() const
{
    // With no volume resolved nothing is switched, yet the action still returns 1.
    if (const gcFireVolume* const volume = m_FireVolume.Get(true)) {
        g_FireMgr.DisableSurfaces(volume, m_Enable);
    }
    return 1.0f;
}

void gcDoFireVolumeDisableSurfaces::GetText(gcText& out) const
{
    m_FireVolume.GetText(out);
    out.Append(m_Enable ? ".EnableSurfaces()" : ".DisableSurfaces()");
}
