/*
 * Supplies the reflection instances, the assignment and the field table of ePoint, whose own state
 * is a frame and a display colour.
 */
#include "eRuntime/nav/ePoint.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<ePoint, cObject>;
template class cReflected<ePointGroup, cGroup>;

ePoint& ePoint::operator=(const ePoint& source)
{
    cObject::operator=(source);
    m_frame = source.m_frame;
    m_displayColor = source.m_displayColor;
    return *this;
}

const cFields& ePoint::Fields()
{
    // Built once, on the first call.
    static const cFieldTable<2> s_fields("General", cNamed::Properties(), {
        cField<&ePoint::m_frame>(),
        cField<&ePoint::m_displayColor>(cPropertyKind_Color, "Display Color", ""),
    });
    return s_fields;
}
