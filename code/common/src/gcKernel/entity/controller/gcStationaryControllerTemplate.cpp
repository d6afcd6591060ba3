/*
 * Names gcStationaryController as the type to use for this template and presents the inherited
 * properties under a General group; unlike the simple and rigid-body templates, its constructor
 * does not turn on trigger queries.
 */
#include "gcKernel/entity/controller/gcStationaryControllerTemplate.h"

#include "gcKernel/entity/controller/gcStationaryController.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcStationaryControllerTemplate, gcEntityControllerTemplate>;

gcStationaryControllerTemplate::gcStationaryControllerTemplate(cBase* owner) : cReflected(owner) {}

const cType* gcStationaryControllerTemplate::GetControllerType() const { return gcStationaryController::Type(); }

const cPropertyGroup* gcStationaryControllerTemplate::Properties()
{
    static const cPropertyTable<0> s_general("General", gcEntityControllerTemplate::Properties());
    return &s_general;
}
