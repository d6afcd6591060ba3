/*
 * Gives particle system materials their diffuse colour, stored through a row without an editor
 * description. Assignment copies it but builds nothing, leaving CreateData to the derived class.
 */
#include "eRuntime/render/material/eParticleSystemMtl.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eParticleSystemMtl, eGeomMtl>;

const cFields& eParticleSystemMtl::Fields()
{
    static const cFieldTable<1> s_fields("General", eGeomMtl::Properties(), {
        cField<&eParticleSystemMtl::m_diffuseColor>(),
    });
    return s_fields;
}

eParticleSystemMtl& eParticleSystemMtl::operator=(const eParticleSystemMtl& source)
{
    eGeomMtl::operator=(source);
    m_diffuseColor = source.m_diffuseColor;
    return *this;
}
