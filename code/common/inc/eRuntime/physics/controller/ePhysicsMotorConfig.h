#pragma once

// ePhysicsMotorConfig: the base of configurations of a motor a simulated controller makes;
// its name is all it adds. Owned by a controller template; loaded on the loader thread,
// read on the main thread.

#include "eRuntime/physics/controller/ePhysicsNamedConfig.h"

class ePhysicsMotorConfig : public ePhysicsNamedConfig<ePhysicsMotorConfig> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "ePhysicsMotorConfig", .friendlyName = "ePhysicsMotorConfig", .id = 608,
        .isAbstract = true};
    static constexpr const char* kNameProperty = "Motor Name";
    static constexpr const char* kNameDescription = "Name of the motor";

    using ePhysicsNamedConfig::ePhysicsNamedConfig;

    // The class a simulated controller makes from this configuration.
    virtual const cType* GetInstanceType() const = 0;
};

extern template class cReflected<ePhysicsMotorConfig, cBase>;
