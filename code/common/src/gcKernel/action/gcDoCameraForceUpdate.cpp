/*
 * Runs one update of the chosen camera on the spot, with the fixed step kUpdateTicks rather than a
 * measured time. Evaluate returns 0 when the camera does not resolve, and 1 once the update has
 * run.
 */
#include "gcKernel/action/gcDoCameraForceUpdate.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoCameraForceUpdate, gcAction>;

const cFields& gcDoCameraForceUpdate::Fields()
{
    using T = gcDoCameraForceUpdate;
    static const cFieldTable<1> s_fields("General", gcAction::Properties(), {
        cField<&T::m_Camera>(gcPropertyKind_DesiredCamera, "Camera", "Camera to update"),
    });
    return s_fields;
}

float gcDoCameraForceUpdate::Evaluate() const
{
    gcCamera* const camera = m_Camera.Get(true);
    if (camera == nullptr) {
        return 0.0f;
    }
    camera->Update(cTimeValue(kUpdateTicks));
    return 1.0f;
}

void gcDoCameraForceUpdate::GetText(gcText& out) const
{
    m_Camera.GetText(out);
    out.Append(".ForceMotionUpdate");
}
