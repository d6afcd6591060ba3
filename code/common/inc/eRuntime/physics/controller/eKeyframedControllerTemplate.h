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
    static const cPropertyGroup* Properties();

    void Write(cFile& file) const override;
    // Version 1 only, and the base's block must be accepted; else skipped, false.
    bool Read(cFile& file, cMemPool* pool) override;

    // Nothing: keyframed bodies take no values from the mesh.
    void SetMesh(cHandleT<eMesh> mesh) override;
    // eKeyframedController.
    const cType* GetInstanceType() const override;

private:
    cBase* GetBodyConfig(int index) const;
    int GetNumBodyConfigs() const { return GetBodyConfigs().GetSize(); }
};

extern template class cReflected<eKeyframedControllerTemplate, ePhysicsControllerTemplate>;
