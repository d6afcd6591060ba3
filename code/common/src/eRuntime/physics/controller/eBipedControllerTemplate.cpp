#include "eRuntime/physics/controller/eBipedControllerTemplate.h"

#include "eRuntime/physics/controller/eBipedController.h"
#include "eRuntime/physics/controller/eBipedControllerConfig.h"

#include "cFoundation/io/cReadBlock.h"

template class cReflected<eBipedControllerTemplate, ePhysicsControllerTemplate>;

namespace {

// The list option the editor keeps for the body list.
constexpr int kBodyListOption = 1;

} // namespace

const cPropertyGroup* eBipedControllerTemplate::Properties()
{
    using T = eBipedControllerTemplate;
    static const cPropertyTable s_general("General", ePhysicsControllerTemplate::Properties(), {
        cPropertyDesc::ListAccessors<nullptr, &T::GetBodyConfig, &T::GetNumBodyConfigs>(
            cPropertyKind_SubObject, "Body properties", "List of rigid body properties", kMaxEditedBodies)
            .Accepts(eBipedControllerConfig::Type(), kBodyListOption),
        cPropertyDesc::Accessors<&T::SetCollisionMask, &T::GetCollisionMask>(cPropertyKind_Bitmask,
            "Default Collision Mask", "Collision mask the defines what objects are hit.")
            .BitCount(32),
        cPropertyDesc::Field<&T::m_fMaxSlope>(cPropertyKind_Float, "Max Slope", "Maximum slope the biped can walk on")
            .Range(0.0, 90.0, 2),
        cPropertyDesc::Field<&T::m_fGravityScale>(cPropertyKind_Float, "Gravity Scale",
            "How much to increase the effect of gravity for this object")
            .Range(0.1, 10.0, 2),
    });
    return &s_general;
}

void eBipedControllerTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_fGravityScale);
        block.Write(m_fMaxSlope);
    });
}

bool eBipedControllerTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        block.Read(m_fGravityScale);
        block.Read(m_fMaxSlope);
        return true;
    });
}

void eBipedControllerTemplate::SetMesh(cHandleT<eMesh> /*mesh*/)
{
}

const cType* eBipedControllerTemplate::GetInstanceType() const
{
    return eBipedController::Type();
}
