/*
 * Ties the dynamic model settings to the controller type they configure, and extends the inherited
 * geometry properties with one template property built for the eDynamicModelTemplate type.
 */
#include "gcKernel/entity/controller/gcDynamicModelConfig.h"

#include "gcKernel/entity/controller/gcDynamicModelController.h"

#include "eRuntime/model/eDynamicModelTemplate.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDynamicModelConfig, gcEntityGeomConfig>;

const cType* gcDynamicModelConfig::GetControllerType() const { return gcDynamicModelController::Type(); }

const cFields& gcDynamicModelConfig::Fields()
{
    static const cFieldTable<1> s_fields("General", gcEntityGeomConfig::Properties(), {
        cProperty(GeomTemplateProperty(eDynamicModelTemplate::Type())),
    });
    return s_fields;
}
