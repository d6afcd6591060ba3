#include "gcKernel/entity/controller/gcShadowConfig.h"

#include "gcKernel/entity/controller/gcShadowController.h"

#include "eRuntime/render/light/eShadowTemplate.h"

template class cReflected<gcShadowConfig, gcEntityGeomConfig>;

const cType* gcShadowConfig::GetControllerType() const { return gcShadowController::Type(); }

const gcFields& gcShadowConfig::Fields()
{
    static const gcFieldTable<1> s_fields("General", gcEntityGeomConfig::Properties(), {
        gcProperty(GeomTemplateProperty(eShadowTemplate::Type())),
    });
    return s_fields;
}
