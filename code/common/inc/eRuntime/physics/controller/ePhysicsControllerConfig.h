#pragma once

// ePhysicsControllerConfig: the base of configurations of the body's collider, matched by name to one of the model's colliders;
// its name is all it adds. Owned by a controller template; loaded on the loader thread,
// read on the main thread.

#include "eRuntime/physics/controller/ePhysicsNamedConfig.h"

#include <cstdint>

class ePhysicsControllerConfig : public ePhysicsNamedConfig<ePhysicsControllerConfig> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "ePhysicsControllerConfig", .friendlyName = "ePhysicsControllerConfig", .id = 573,
        .isAbstract = true};
    static constexpr const char* kNameProperty = "Collider Name";
    static constexpr const char* kNameDescription = "Name of the collider to use";

    using ePhysicsNamedConfig::ePhysicsNamedConfig;

protected:
    // An old block's collision mask goes to the owning template while it keeps its default.
    void TakeOldCollisionMask(uint32_t mask) const;
};

extern template class cReflected<ePhysicsControllerConfig, cBase>;
