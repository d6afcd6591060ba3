#include "gcKernel/entity/controller/gcNPCFlyingControllerTemplate.h"

#include "gcKernel/entity/controller/gcNPCFlyingController.h"

template class cReflected<gcNPCFlyingControllerTemplate, gcFlyingControllerTemplate>;

gcNPCFlyingControllerTemplate::gcNPCFlyingControllerTemplate(cBase* owner) : cReflected(owner)
{
    m_nFlags |= kQueryTriggers;
}

const cType* gcNPCFlyingControllerTemplate::GetControllerType() const { return gcNPCFlyingController::Type(); }

void gcNPCFlyingControllerTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(m_nNPCValue); });
}

bool gcNPCFlyingControllerTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_nNPCValue);
        return true;
    });
}
