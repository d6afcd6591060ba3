#include "gcKernel/entity/controller/gcShadowConfig.h"

#include "gcKernel/entity/controller/gcShadowController.h"

#include "eRuntime/render/light/eShadowTemplate.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcShadowConfig, gcEntityGeomConfig>;

const cType* gcShadowConfig::GetControllerType() const { return gcShadowController::Type(); }

void gcShadowConfig::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool gcShadowConfig::Read(cFile& file, cMemPool* pool) { return ReadBlock(file, pool, kVersion, kVersion); }

const cPropertyGroup* gcShadowConfig::Properties()
{
    static const cPropertyTable s_general("General", gcEntityGeomConfig::Properties(), {
        GeomTemplateProperty(eShadowTemplate::Type()),
    });
    return &s_general;
}
