#pragma once

// ePhysicsConstraintConfig: the base of configurations of a constraint a simulated controller makes;
// its name is all it adds. Owned by a controller template; loaded on the loader thread,
// read on the main thread.

#include "eRuntime/physics/controller/ePhysicsNamedConfig.h"

class ePhysicsConstraintConfig : public ePhysicsNamedConfig<ePhysicsConstraintConfig> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "ePhysicsConstraintConfig", .friendlyName = "ePhysicsConstraintConfig", .id = 604,
        .isAbstract = true};
    static constexpr const char* kNameProperty = "Constraint Name";
    static constexpr const char* kNameDescription = "Name of the collider to use";

    using ePhysicsNamedConfig::ePhysicsNamedConfig;

    // The class a simulated controller makes from this configuration.
    virtual const cType* GetInstanceType() const = 0;
};

extern template class cReflected<ePhysicsConstraintConfig, cBase>;
