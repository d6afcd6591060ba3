#pragma once

// eKeyframedControllerConfig: the configuration of one body of a keyframed controller,
// which names the collider and nothing more. Owned by its template; loaded on the loader
// thread, read on the main thread.

#include "eRuntime/physics/controller/ePhysicsControllerConfig.h"

class eKeyframedControllerConfig : public cReflected<eKeyframedControllerConfig, ePhysicsControllerConfig> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eKeyframedControllerConfig",
        .friendlyName = "KeyframedControllerConfig", .id = 613};
    static constexpr unsigned int kVersion = 1; // of its own block around the name's, the only one read

    using cReflected::cReflected;
};

extern template class cReflected<eKeyframedControllerConfig, ePhysicsControllerConfig>;
