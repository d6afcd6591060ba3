#include "gcKernel/entity/controller/gcDynamicModelConfig.h"

#include "gcKernel/entity/controller/gcDynamicModelController.h"

#include "eRuntime/model/eDynamicModelTemplate.h"

template class cReflected<gcDynamicModelConfig, gcEntityGeomConfig>;

const cType* gcDynamicModelConfig::GetControllerType() const { return gcDynamicModelController::Type(); }

const gcFields& gcDynamicModelConfig::Fields()
{
    static const gcFieldTable<1> s_fields("General", gcEntityGeomConfig::Properties(), {
        gcProperty(GeomTemplateProperty(eDynamicModelTemplate::Type())),
    });
    return s_fields;
}
