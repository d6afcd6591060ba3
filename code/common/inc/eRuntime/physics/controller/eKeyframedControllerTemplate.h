#pragma once

// eKeyframedControllerTemplate: the template of keyframed controllers, the default
// controller of every dynamic model, which moves the model's colliders along with its
// animation. Only its body configurations matter (eKeyframedControllerConfig); it needs
// no mesh. Owned by a model template. Loaded on the loader thread, used on the main thread.

#include "eRuntime/physics/controller/ePhysicsControllerTemplate.h"

class eKeyframedControllerTemplate : public cReflected<eKeyframedControllerTemplate, ePhysicsControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eKeyframedControllerTemplate",
        .friendlyName = "KeyframedControllerTemplate", .id = 569, .flags = cType::kFlag_NotInteractive};
    static constexpr unsigned int kVersion = 1; // of its own block around the base's, the only one read
    static constexpr int kMaxEditedBodies = 64;

    using cReflected::cReflected;

    // "General" (after the base's): "Body properties", the body configurations.
    // Its own block holds the base's alone.
    static const cFields& Fields();

    // Nothing: keyframed bodies take no values from the mesh.
    void SetMesh(cHandleT<eMesh> mesh) override;
    // eKeyframedController.
    const cType* GetInstanceType() const override;

private:
    cBase* GetBodyConfig(int index) const;
    int GetNumBodyConfigs() const { return GetBodyConfigs().GetSize(); }
};

extern template class cReflected<eKeyframedControllerTemplate, ePhysicsControllerTemplate>;
