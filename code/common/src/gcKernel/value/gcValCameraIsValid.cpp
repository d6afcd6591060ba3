/*
 * Tells a script whether a camera reference currently resolves to a camera. The lookup result is
 * tested against null and never dereferenced, so a missing camera is an ordinary false answer.
 */
#include "gcKernel/value/gcValCameraIsValid.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValCameraIsValid, gcValue>;

const cFields& gcValCameraIsValid::Fields()
{
    static const cFieldTable<1> s_fields("General", gcValue::Properties(), {
        cField<&gcValCameraIsValid::m_Camera>(gcPropertyKind_DesiredCamera, "Camera", ""),
    });
    return s_fields;
}

float gcValCameraIsValid::Evaluate() const
{
    return Truth(m_Camera.Get(false) != nullptr);
}

void gcValCameraIsValid::GetText(gcText& out) const
{
    m_Camera.GetText(out);
    out.Append(".IsValid( )");
}
