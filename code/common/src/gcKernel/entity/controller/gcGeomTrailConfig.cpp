#include "gcKernel/entity/controller/gcGeomTrailConfig.h"

#include "gcKernel/entity/controller/gcGeomTrailController.h"

#include "eRuntime/effect/eGeomTrailTemplate.h"

template class cReflected<gcGeomTrailConfig, gcEntityGeomConfig>;

const cType* gcGeomTrailConfig::GetControllerType() const { return gcGeomTrailController::Type(); }

const gcFields& gcGeomTrailConfig::Fields()
{
    static const gcFieldTable<1> s_fields("General", gcEntityGeomConfig::Properties(), {
        gcProperty(GeomTemplateProperty(eGeomTrailTemplate::Type())),
    });
    return s_fields;
}
