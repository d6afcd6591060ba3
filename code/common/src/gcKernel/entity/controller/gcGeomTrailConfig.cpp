#include "gcKernel/entity/controller/gcGeomTrailConfig.h"

#include "gcKernel/entity/controller/gcGeomTrailController.h"

#include "eRuntime/effect/eGeomTrailTemplate.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcGeomTrailConfig, gcEntityGeomConfig>;

const cType* gcGeomTrailConfig::GetControllerType() const { return gcGeomTrailController::Type(); }

void gcGeomTrailConfig::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool gcGeomTrailConfig::Read(cFile& file, cMemPool* pool) { return ReadBlock(file, pool, kVersion, kVersion); }

const cPropertyGroup* gcGeomTrailConfig::Properties()
{
    static const cPropertyTable s_general("General", gcEntityGeomConfig::Properties(), {
        GeomTemplateProperty(eGeomTrailTemplate::Type()),
    });
    return &s_general;
}
