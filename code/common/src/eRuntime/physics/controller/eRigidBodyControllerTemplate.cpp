/*
 * Describes the template of a rigid-body controller. Its field table exposes the body, constraint
 * and motor lists for editing through accessors, while the base classes hold the lists. Read wraps
 * the base class's data in a block of its own and prepares the lists for the oldest version;
 * GetInstanceType names eRigidBodyController as the class to create.
 */
#include "eRuntime/physics/controller/eRigidBodyControllerTemplate.h"

#include "eRuntime/physics/controller/eRigidBodyController.h"
#include "eRuntime/physics/controller/eRigidBodyControllerConfig.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eRigidBodyControllerTemplate, eSimulatedControllerTemplate>;

namespace {

// The list options the editor keeps for the three lists.
constexpr int kBodyListOption = 1;
constexpr int kConstraintListOption = 4;
constexpr int kMotorListOption = 4;

} // namespace

const cFields& eRigidBodyControllerTemplate::Fields()
{
    using T = eRigidBodyControllerTemplate;
    static const cFieldTable<3> s_fields("General", eSimulatedControllerTemplate::Properties(), {
        cProperty(cPropertyDesc::ListAccessors<nullptr, &T::GetBodyConfig, &T::GetNumBodyConfigs>(
            cPropertyKind_SubObject, "Body properties", "List of rigid body properties", kMaxEditedConfigs)
                      .Accepts(eRigidBodyControllerConfig::Type(), kBodyListOption)),
        cProperty(cPropertyDesc::ListAccessors<nullptr, &T::GetConstraintConfig, &T::GetNumConstraintConfigs>(
            cPropertyKind_SubObject, "Body constraints", "List of rigid body constraints", kMaxEditedConfigs)
                      .Accepts(ePhysicsConstraintConfig::Type(), kConstraintListOption)),
        cProperty(cPropertyDesc::ListAccessors<nullptr, &T::GetMotorConfig, &T::GetNumMotorConfigs>(
            cPropertyKind_SubObject, "Body motors", "List of body motors", kMaxEditedConfigs)
                      .Accepts(ePhysicsMotorConfig::Type(), kMotorListOption)),
    });
    return s_fields;
}

bool eRigidBodyControllerTemplate::Read(cFile& file, cMemPool* pool)
{
    cReadBlock block(file, kVersion, false);
    if (block.GetVersion() == kOldestVersion) {
        // The old inner blocks name and fill a single body.
        GetBodyConfigs().RemoveAll();
        // Has to precede the base class's read: ReadBodyConfigs gives a version 1 name to the
        // first configuration and finds none in an empty list.
        GetBodyConfigs().Add(eRigidBodyControllerConfig::New(pool, this));
    }
    // The base class is read only when the version is accepted. Either failure skips the rest of
    // the block, so that the file stands after it for whatever is read next.
    if (!cAcceptBlockVersion(block, kTypeInfo.name, kOldestVersion, kVersion) || !eSimulatedControllerTemplate::Read(file, pool)) {
        block.Skip();
        return false;
    }
    return true;
}

const cType* eRigidBodyControllerTemplate::GetInstanceType() const
{
    return eRigidBodyController::Type();
}
