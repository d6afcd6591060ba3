#include "eRuntime/physics/controller/ePhysicsController.h"

template class cReflected<ePhysicsController, cBase>;

void ePhysicsController::Write(cFile& file) const
{
    WriteBlock(file, kVersion);
}

bool ePhysicsController::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}

void ePhysicsController::ApplyUnembedImpulse(int /*body*/, const mVec3& /*velocity*/)
{
}

void ePhysicsController::SnapConstraints()
{
}

void ePhysicsController::OnSnappedTo()
{
}

unsigned int ePhysicsController::GetCollisionMask() const
{
    return 0;
}

void ePhysicsController::SetCollisionMask(unsigned int /*mask*/)
{
}
