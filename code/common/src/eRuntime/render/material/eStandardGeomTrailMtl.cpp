/*
 * Builds and copies the standard trail material; both paths finish with CreateData, after the base
 * part is set.
 */
#include "eRuntime/render/material/eStandardGeomTrailMtl.h"

template class cReflected<eStandardGeomTrailMtl, eGeomTrailMtl>;

eStandardGeomTrailMtl::eStandardGeomTrailMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eStandardGeomTrailMtl& eStandardGeomTrailMtl::operator=(const eStandardGeomTrailMtl& source)
{
    eGeomTrailMtl::operator=(source);
    CreateData();
    return *this;
}
