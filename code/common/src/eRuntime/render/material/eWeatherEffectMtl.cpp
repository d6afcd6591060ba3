/*
 * Adds one colour to a geometry material; the field is listed without a name or description, and
 * assignment copies it after the base part.
 */
#include "eRuntime/render/material/eWeatherEffectMtl.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eWeatherEffectMtl, eGeomMtl>;

const cFields& eWeatherEffectMtl::Fields()
{
    static const cFieldTable<1> s_fields("General", eGeomMtl::Properties(), {
        cField<&eWeatherEffectMtl::m_color>(),
    });
    return s_fields;
}

eWeatherEffectMtl& eWeatherEffectMtl::operator=(const eWeatherEffectMtl& source)
{
    eGeomMtl::operator=(source);
    m_color = source.m_color;
    return *this;
}
