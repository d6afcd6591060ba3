#include "gcKernel/entity/controller/gcStationaryControllerTemplate.h"

#include "gcKernel/entity/controller/gcStationaryController.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcStationaryControllerTemplate, gcEntityControllerTemplate>;

gcStationaryControllerTemplate::gcStationaryControllerTemplate(cBase* owner) : cReflected(owner) {}

const cType* gcStationaryControllerTemplate::GetControllerType() const { return gcStationaryController::Type(); }

const cFields& gcStationaryControllerTemplate::Fields()
{
    static const cFieldTable<0> s_fields("General", gcEntityControllerTemplate::Properties());
    return s_fields;
}
