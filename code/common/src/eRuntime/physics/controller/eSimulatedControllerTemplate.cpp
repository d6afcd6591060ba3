#include "eRuntime/physics/controller/eSimulatedControllerTemplate.h"

#include "eRuntime/collision/shape/eShape.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/physics/controller/eSimulatedControllerConfig.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/system/cLog.h"

template class cReflected<eSimulatedControllerTemplate, ePhysicsControllerTemplate>;

namespace {

// The stored type id of triangle-mesh shapes, which never move.
constexpr unsigned int kMeshShapeTypeId = 556;

} // namespace

const cPropertyGroup* eSimulatedControllerTemplate::Properties()
{
    using T = eSimulatedControllerTemplate;
    static const cPropertyTable s_general("General", ePhysicsControllerTemplate::Properties(), {
        cPropertyDesc::Accessors<&T::SetCollisionMask, &T::GetCollisionMask>(cPropertyKind_Bitmask,
            "Default Collision Mask", "Collision mask the defines what objects are hit.")
            .BitCount(32),
        cPropertyDesc::Field<&T::m_fGravityScale>(cPropertyKind_Float, "Gravity Scale",
            "How much to increase the effect of gravity for this object")
            .Range(0.0, 10.0, 2),
    });
    return &s_general;
}

void eSimulatedControllerTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(m_fGravityScale); });
}

bool eSimulatedControllerTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion, [&](cReadBlock& block) {
        if (block.GetVersion() == kOldestVersion) {
            ReadOldBodyValues(block);
        } else {
            block.Read(m_fGravityScale);
        }
        return true;
    });
}

void eSimulatedControllerTemplate::ReadOldBodyValues(cReadBlock& block)
{
    float mass = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    float fluidDrag = 0.0f;
    float buoyancy = 0.0f;
    uint32_t mask = 0;
    block.Read(mass);
    block.Read(linearDamping);
    block.Read(angularDamping);
    block.Read(m_fGravityScale);
    block.Read(fluidDrag);
    block.Read(buoyancy);
    block.Read(mask);
    SetCollisionMask(mask);
    eSimulatedControllerConfig* const config = GetSimulatedConfig(0);
    if (config == nullptr) {
        cLogWarn_("eSimulatedControllerTemplate: no body configuration takes the body values of [%s].",
            block.GetFile().GetFilename());
        return;
    }
    config->SetMass(mass);
    config->SetLinearDamping(linearDamping);
    config->SetAngularDamping(angularDamping);
    config->SetFluidDrag(fluidDrag);
    config->SetBuoyancy(buoyancy);
}

eSimulatedControllerConfig* eSimulatedControllerTemplate::GetSimulatedConfig(int index) const
{
    const auto& configs = GetBodyConfigs();
    if (index < 0 || index >= configs.GetSize()) {
        return nullptr;
    }
    ePhysicsControllerConfig* const config = const_cast<ePhysicsControllerConfig*>(configs.Get(index));
    return config != nullptr && config->IsA(eSimulatedControllerConfig::Type()) ? static_cast<eSimulatedControllerConfig*>(config)
                                                                                : nullptr;
}

void eSimulatedControllerTemplate::SetMesh(cHandleT<eMesh> mesh)
{
    if (mesh == GetMesh()) {
        return;
    }
    StoreMesh(mesh);
    const eMesh* const resolved = mesh.Get();
    const eDynamicMesh* const dynamic = resolved != nullptr && !resolved->DidLoadFail() && resolved->IsA(eDynamicMesh::Type())
        ? static_cast<const eDynamicMesh*>(resolved)
        : nullptr;
    for (int i = 0; i < GetBodyConfigs().GetSize(); ++i) {
        eSimulatedControllerConfig* const config = GetSimulatedConfig(i);
        if (config == nullptr) {
            continue;
        }
        const int shapeIndex = dynamic != nullptr ? dynamic->GetCollisionShapeIndex(config->GetConfigName()) : -1;
        const cBase* const shape = shapeIndex >= 0 ? dynamic->GetCollisionShape(shapeIndex) : nullptr;
        DeriveInvMass(config, shape != nullptr && shape->IsA(eShape::Type()) ? static_cast<const eShape*>(shape) : nullptr);
    }
}

void eSimulatedControllerTemplate::DeriveInvMass(eSimulatedControllerConfig* config, const eShape* shape)
{
    if (shape == nullptr || shape->GetType()->GetTypeId() == kMeshShapeTypeId) {
        config->SetInvMassAndInertia(0.0f, mVec3(0.0f));
        return;
    }
    const float invMass = config->NoPosition() ? 0.0f : 1.0f / config->GetMass();
    mVec3 invInertia(0.0f);
    if (!config->NoRotation()) {
        mVec3 inertia;
        shape->GetInertialTensor(config->GetMass(), &inertia);
        const auto inverse = [](float value, bool held) { return held || value <= 0.0f ? 0.0f : 1.0f / value; };
        invInertia.Set(inverse(inertia.x, config->NoRotationX()), inverse(inertia.y, config->NoRotationY()),
            inverse(inertia.z, config->NoRotationZ()));
    }
    config->SetInvMassAndInertia(invMass, invInertia);
}
