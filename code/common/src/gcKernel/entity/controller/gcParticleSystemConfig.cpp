#include "gcKernel/entity/controller/gcParticleSystemConfig.h"

#include "gcKernel/entity/controller/gcParticleSystemController.h"

#include "eRuntime/effect/eParticleSystemTemplate.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcParticleSystemConfig, gcEntityGeomConfig>;

const cType* gcParticleSystemConfig::GetControllerType() const { return gcParticleSystemController::Type(); }

void gcParticleSystemConfig::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool gcParticleSystemConfig::Read(cFile& file, cMemPool* pool) { return ReadBlock(file, pool, kVersion, kVersion); }

const cPropertyGroup* gcParticleSystemConfig::Properties()
{
    static const cPropertyTable s_general("General", gcEntityGeomConfig::Properties(), {
        GeomTemplateProperty(eParticleSystemTemplate::Type()),
    });
    return &s_general;
}
