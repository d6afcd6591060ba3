#include "gcKernel/entity/controller/gcDynamicModelConfig.h"

#include "gcKernel/entity/controller/gcDynamicModelController.h"

#include "eRuntime/model/eDynamicModelTemplate.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcDynamicModelConfig, gcEntityGeomConfig>;

const cType* gcDynamicModelConfig::GetControllerType() const { return gcDynamicModelController::Type(); }

void gcDynamicModelConfig::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool gcDynamicModelConfig::Read(cFile& file, cMemPool* pool) { return ReadBlock(file, pool, kVersion, kVersion); }

const cPropertyGroup* gcDynamicModelConfig::Properties()
{
    static const cPropertyTable s_general("General", gcEntityGeomConfig::Properties(), {
        GeomTemplateProperty(eDynamicModelTemplate::Type()),
    });
    return &s_general;
}
