#pragma once

// eBipedControllerTemplate: the template of biped controllers kept in a model template:
// up to four body configurations (eBipedControllerConfig), the steepest slope a biped
// walks on and the scale of its gravity. Owned by its model template; loaded on the
// loader thread, used on the main thread.

#include "eRuntime/physics/controller/ePhysicsControllerTemplate.h"

class eBipedControllerTemplate : public cReflected<eBipedControllerTemplate, ePhysicsControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eBipedControllerTemplate",
        .friendlyName = "BipedControllerTemplate", .id = 567};
    static constexpr unsigned int kVersion = 4;
    static constexpr unsigned int kOldestVersion = 3;
    static constexpr int kMaxEditedBodies = 4;

    using cReflected::cReflected;
    // The base's part, the max slope and the gravity scale.
    eBipedControllerTemplate& operator=(const eBipedControllerTemplate&) = default;

    // "General" (after the base's): "Body properties", "Default Collision Mask", "Max
    // Slope", "Gravity Scale"; the gravity scale is stored first. Versions 3 and 4 are alike.
    static const cFields& Fields();

    // Nothing: bipeds take no values from the mesh.
    void SetMesh(cHandleT<eMesh> mesh) override;
    // eBipedController.
    const cType* GetInstanceType() const override;

    float GetMaxSlope() const { return m_fMaxSlope; }
    void SetMaxSlope(float degrees) { m_fMaxSlope = degrees; }
    float GetGravityScale() const { return m_fGravityScale; }
    void SetGravityScale(float scale) { m_fGravityScale = scale; }

private:
    cBase* GetBodyConfig(int index) const { return const_cast<ePhysicsControllerConfig*>(GetBodyConfigs().Get(index)); }
    int GetNumBodyConfigs() const { return GetBodyConfigs().GetSize(); }

    float m_fMaxSlope = 50.0f; // degrees from the horizontal, 0 to 90
    float m_fGravityScale = 1.0f; // factor on the world's gravity
};

extern template class cReflected<eBipedControllerTemplate, ePhysicsControllerTemplate>;
