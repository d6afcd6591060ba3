#include "gcKernel/entity/controller/gcStationaryControllerTemplate.h"

#include "gcKernel/entity/controller/gcStationaryController.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<gcStationaryControllerTemplate, gcEntityControllerTemplate>;

gcStationaryControllerTemplate::gcStationaryControllerTemplate(cBase* owner) : cReflected(owner) {}

const cType* gcStationaryControllerTemplate::GetControllerType() const { return gcStationaryController::Type(); }

void gcStationaryControllerTemplate::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool gcStationaryControllerTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}

const cPropertyGroup* gcStationaryControllerTemplate::Properties()
{
    static const cPropertyTable<0> s_general("General", gcEntityControllerTemplate::Properties());
    return &s_general;
}
