/*
 * Describes a particle system attached to an entity: it names the controller type to create and
 * narrows the geometry template property to particle system templates.
 */
#include "gcKernel/entity/controller/gcParticleSystemConfig.h"

#include "gcKernel/entity/controller/gcParticleSystemController.h"

#include "eRuntime/effect/eParticleSystemTemplate.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcParticleSystemConfig, gcEntityGeomConfig>;

const cType* gcParticleSystemConfig::GetControllerType() const { return gcParticleSystemController::Type(); }

const cFields& gcParticleSystemConfig::Fields()
{
    static const cFieldTable<1> s_fields("General", gcEntityGeomConfig::Properties(), {
        cProperty(GeomTemplateProperty(eParticleSystemTemplate::Type())),
    });
    return s_fields;
}
