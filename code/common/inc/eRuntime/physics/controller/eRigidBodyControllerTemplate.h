#pragma once

// eRigidBodyControllerTemplate: the template of rigid-body controllers kept in a model
// template, with its editable lists of body, constraint and motor configurations. Owned
// by its model template; loaded on the loader thread, used on the main thread.

#include "eRuntime/physics/controller/eSimulatedControllerTemplate.h"

class alignas(16) eRigidBodyControllerTemplate : public cReflected<eRigidBodyControllerTemplate, eSimulatedControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eRigidBodyControllerTemplate",
        .friendlyName = "RigidBodyControllerTemplate", .id = 561};
    static constexpr unsigned int kVersion = 2;
    static constexpr unsigned int kOldestVersion = 1; // the base's old block fills a first body config made here
    static constexpr int kMaxEditedConfigs = 64;

    using cReflected::cReflected;

    // "General" (after the base's): "Body properties", "Body constraints", "Body motors".
    // Its own block holds the base's alone.
    static const cFields& Fields();

    // Versions 1 and 2, with the base's block accepted; version 1 first gets one new body
    // configuration for the old values to go to, before the base's block is read, which
    // is why this class reads its block itself. Another version is skipped and gives false.
    bool Read(cFile& file, cMemPool* pool) override;

    // eRigidBodyController.
    const cType* GetInstanceType() const override;

private:
    cBase* GetBodyConfig(int index) const { return const_cast<ePhysicsControllerConfig*>(GetBodyConfigs().Get(index)); }
    int GetNumBodyConfigs() const { return GetBodyConfigs().GetSize(); }
    cBase* GetConstraintConfig(int index) const
    {
        return const_cast<ePhysicsConstraintConfig*>(GetConstraintConfigs().Get(index));
    }
    int GetNumConstraintConfigs() const { return GetConstraintConfigs().GetSize(); }
    cBase* GetMotorConfig(int index) const { return const_cast<ePhysicsMotorConfig*>(GetMotorConfigs().Get(index)); }
    int GetNumMotorConfigs() const { return GetMotorConfigs().GetSize(); }
};

extern template class cReflected<eRigidBodyControllerTemplate, eSimulatedControllerTemplate>;
