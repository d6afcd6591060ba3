#include "gcKernel/entity/controller/gcParticleSystemConfig.h"

#include "gcKernel/entity/controller/gcParticleSystemController.h"

#include "eRuntime/effect/eParticleSystemTemplate.h"

template class cReflected<gcParticleSystemConfig, gcEntityGeomConfig>;

const cType* gcParticleSystemConfig::GetControllerType() const { return gcParticleSystemController::Type(); }

const gcFields& gcParticleSystemConfig::Fields()
{
    static const gcFieldTable<1> s_fields("General", gcEntityGeomConfig::Properties(), {
        gcProperty(GeomTemplateProperty(eParticleSystemTemplate::Type())),
    });
    return s_fields;
}
