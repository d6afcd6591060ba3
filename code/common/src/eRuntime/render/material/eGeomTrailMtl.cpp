/*
 * A geometry material for trails that adds one colour to eGeomMtl, listed for reflection without
 * an editor row and copied on assignment.
 */
#include "eRuntime/render/material/eGeomTrailMtl.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eGeomTrailMtl, eGeomMtl>;

const cFields& eGeomTrailMtl::Fields()
{
    static const cFieldTable<1> s_fields("General", eGeomMtl::Properties(), {
        cField<&eGeomTrailMtl::m_color>(),
    });
    return s_fields;
}

eGeomTrailMtl& eGeomTrailMtl::operator=(const eGeomTrailMtl& source)
{
    eGeomMtl::operator=(source);
    m_color = source.m_color;
    return *this;
}
