/*
 * Narrows the base geom config to trail templates and names gcGeomTrailController as its
 * controller type. It adds no stored field; the template member remains the base's.
 */
#include "gcKernel/entity/controller/gcGeomTrailConfig.h"

#include "gcKernel/entity/controller/gcGeomTrailController.h"

#include "eRuntime/effect/eGeomTrailTemplate.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcGeomTrailConfig, gcEntityGeomConfig>;

const cType* gcGeomTrailConfig::GetControllerType() const { return gcGeomTrailController::Type(); }

const cFields& gcGeomTrailConfig::Fields()
{
    static const cFieldTable<1> s_fields("General", gcEntityGeomConfig::Properties(), {
        cProperty(GeomTemplateProperty(eGeomTrailTemplate::Type())),
    });
    return s_fields;
}
