/*
 * Ties a shadow geometry entry to gcShadowController and offers one property of its own, the
 * geometry template, set up for the eShadowTemplate type; the remaining properties come from
 * gcEntityGeomConfig.
 */
#include "gcKernel/entity/controller/gcShadowConfig.h"

#include "gcKernel/entity/controller/gcShadowController.h"

#include "eRuntime/render/light/eShadowTemplate.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcShadowConfig, gcEntityGeomConfig>;

const cType* gcShadowConfig::GetControllerType() const { return gcShadowController::Type(); }

const cFields& gcShadowConfig::Fields()
{
    static const cFieldTable<1> s_fields("General", gcEntityGeomConfig::Properties(), {
        cProperty(GeomTemplateProperty(eShadowTemplate::Type())),
    });
    return s_fields;
}
