#include "gcKernel/entity/controller/gcNPCBipedControllerTemplate.h"

#include "gcKernel/entity/controller/gcNPCBipedController.h"

template class cReflected<gcNPCBipedControllerTemplate, gcBipedControllerTemplate>;

gcNPCBipedControllerTemplate::gcNPCBipedControllerTemplate(cBase* owner) : cReflected(owner)
{
    m_nFlags |= kQueryTriggers;
}

const cType* gcNPCBipedControllerTemplate::GetControllerType() const { return gcNPCBipedController::Type(); }

void gcNPCBipedControllerTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(m_nNPCValue); });
}

bool gcNPCBipedControllerTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_nNPCValue);
        return true;
    });
}
