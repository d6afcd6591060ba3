/*
 * Keeps what the bodies of a simulated controller share, the gravity scale and the default
 * collision mask, and prepares each body's configuration. Blocks before version 6 carry one set of
 * body values: ReadOldBodyValues() parks them in m_oldBodyValues, and OnRead() then passes them on
 * to the template and its first configuration. Setting a mesh takes another path: SetMesh() looks
 * up a collision shape by each configuration's name, and DeriveInvMass() computes the inverse mass
 * and inertia from it.
 */
#include "eRuntime/physics/controller/eSimulatedControllerTemplate.h"

#include "eRuntime/collision/shape/eShape.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/physics/controller/eSimulatedControllerConfig.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

template class cReflected<eSimulatedControllerTemplate, ePhysicsControllerTemplate>;

namespace {

// The stored type id of triangle-mesh shapes, which never move.
constexpr unsigned int kMeshShapeTypeId = 556;
// The first block version that stores the gravity scale alone; the one before stores the
// first body's values and the mask with it.
constexpr unsigned int kGravityScaleVersion = 6;

} // namespace

const cFields& eSimulatedControllerTemplate::Fields()
{
    using T = eSimulatedControllerTemplate;
    // The two version tests complement each other: from version 6 the gravity scale is read as its
    // own field, and before that it arrives inside m_oldBodyValues.
    static const cFieldTable<3> s_fields("General", ePhysicsControllerTemplate::Properties(), {
        cProperty(cPropertyDesc::Accessors<&T::SetCollisionMask, &T::GetCollisionMask>(cPropertyKind_Bitmask,
            "Default Collision Mask", "Collision mask the defines what objects are hit.")
                      .BitCount(32)),
        cField<&T::m_fGravityScale>(cPropertyKind_Float, "Gravity Scale",
            "How much to increase the effect of gravity for this object")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 10.0, 2); })
            .Since(kGravityScaleVersion),
        cField<&T::m_oldBodyValues>().ReadBy<&T::ReadOldBodyValues>(),
    });
    return s_fields;
}

// The order of the pointers is the order in the block: six floats, with the gravity scale fourth,
// then the mask. Setting pending tells OnRead() that there are values to hand over.
void eSimulatedControllerTemplate::eOldBodyValues::Read(cReadBlock& block)
{
    for (float* const value : {&mass, &linearDamping, &angularDamping, &gravityScale, &fluidDrag, &buoyancy}) {
        block.Read(*value);
    }
    block.Read(collisionMask);
    pending = true;
}

bool eSimulatedControllerTemplate::ReadOldBodyValues(eOldBodyValues& values, cReadBlock& block)
{
    if (block.GetVersion() < kGravityScaleVersion) {
        values.Read(block);
    } else {
        // Cleared so that values left from an earlier read are not applied over those of a newer
        // block.
        values.pending = false;
    }
    return true;
}

bool eSimulatedControllerTemplate::OnRead(unsigned int /*version*/)
{
    if (!m_oldBodyValues.pending) {
        return true;
    }
    // Cleared before anything can return, so the values are handed over once even if no
    // configuration takes them. Only the flag changes; the values stay readable through the
    // reference below.
    m_oldBodyValues.pending = false;
    const eOldBodyValues& old = m_oldBodyValues;
    // These two belong to the template itself, so they are applied before the configuration lookup
    // and survive its failure.
    m_fGravityScale = old.gravityScale;
    SetCollisionMask(old.collisionMask);
    eSimulatedControllerConfig* const config = GetSimulatedConfig(0);
    if (config == nullptr) {
        cLogWarn_("eSimulatedControllerTemplate: no body configuration takes the body values of a version-5 block.");
        return true;
    }
    config->SetMass(old.mass);
    config->SetLinearDamping(old.linearDamping);
    config->SetAngularDamping(old.angularDamping);
    config->SetFluidDrag(old.fluidDrag);
    config->SetBuoyancy(old.buoyancy);
    return true;
}

// Returns null for an index out of range, an empty entry or a configuration of another type, so
// callers must test the result. The const_cast lets OnRead() and SetMesh() change a configuration
// that the list hands out as const.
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
    // Setting the same mesh again leaves the inverse values as they are, even if a mass or flag
    // has changed since.
    if (mesh == GetMesh()) {
        return;
    }
    StoreMesh(mesh);
    const eMesh* const resolved = mesh.Get();
    // Without a mesh, or with one that failed to load or is not dynamic, this is null. The loop
    // still runs then and gives each simulated configuration zero inverses, so none keeps values
    // derived from the previous mesh.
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
    // With no shape there is nothing to derive an inertia from, and a triangle mesh never moves;
    // zero inverses make the body immovable.
    if (shape == nullptr || shape->GetType()->GetTypeId() == kMeshShapeTypeId) {
        config->SetInvMassAndInertia(0.0f, mVec3(0.0f));
        return;
    }
    // A mass of 4 gives 0.25. The mass must not be zero here; the property's range starts at 0.1.
    const float invMass = config->NoPosition() ? 0.0f : 1.0f / config->GetMass();
    mVec3 invInertia(0.0f);
    if (!config->NoRotation()) {
        mVec3 inertia;
        // Uses the real mass even when the position is held, because such a body may still rotate.
        shape->GetInertialTensor(config->GetMass(), &inertia);
        // An axis that is held or has no positive inertia gets zero, which also avoids dividing by
        // zero. Inertia (2, 4, 0) with the Y axis held becomes (0.5, 0, 0).
        const auto inverse = [](float value, bool held) { return held || value <= 0.0f ? 0.0f : 1.0f / value; };
        invInertia.Set(inverse(inertia.x, config->NoRotationX()), inverse(inertia.y, config->NoRotationY()),
            inverse(inertia.z, config->NoRotationZ()));
    }
    config->SetInvMassAndInertia(invMass, invInertia);
}
