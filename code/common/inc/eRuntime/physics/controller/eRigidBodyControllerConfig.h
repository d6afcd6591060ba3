#pragma once

// eRigidBodyControllerConfig: the configuration of the one body of a rigid-body
// controller; every field is the simulated configuration's. Owned by its template; loaded
// on the loader thread, read on the main thread.

#include "eRuntime/physics/controller/eSimulatedControllerConfig.h"

class alignas(16) eRigidBodyControllerConfig : public cReflected<eRigidBodyControllerConfig, eSimulatedControllerConfig> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eRigidBodyControllerConfig",
        .friendlyName = "RigidBodyControllerConfig", .id = 575};
    static constexpr unsigned int kVersion = 1; // of its own block around the base's, the only one read

    using cReflected::cReflected;
};

extern template class cReflected<eRigidBodyControllerConfig, eSimulatedControllerConfig>;
