#pragma once

// eSimulatedControllerTemplate: the base of templates of simulated controllers: a gravity
// scale on the weight of every body, and the inverse masses and inertias of its body
// configurations, derived from the collision shapes of the mesh it is given. Owned by its
// model template; loaded on the loader thread, used on the main thread.

#include "eRuntime/physics/controller/ePhysicsControllerTemplate.h"

class eShape;
class eSimulatedControllerConfig;

class eSimulatedControllerTemplate : public cReflected<eSimulatedControllerTemplate, ePhysicsControllerTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSimulatedControllerTemplate",
        .friendlyName = "SimulatedControllerTemplate", .id = 560, .isAbstract = true};
    static constexpr unsigned int kVersion = 6;
    static constexpr unsigned int kOldestVersion = 5; // the first body's values and the mask follow the base's block

    using cReflected::cReflected;
    // The base's part and the gravity scale.
    eSimulatedControllerTemplate& operator=(const eSimulatedControllerTemplate&) = default;

    static const cPropertyGroup* Properties();

    void Write(cFile& file) const override;
    // Versions 5 and 6, with the base's block accepted; a version-5 block's body values go
    // to the first body configuration (dropped, logged, without one). Another version is
    // skipped and gives false.
    bool Read(cFile& file, cMemPool* pool) override;

    // Stores the mesh and derives every body config's inverse mass and inertia from the
    // collision shape named like its collider: zero without a loaded mesh or a shape, for a
    // triangle mesh and for what the config's flags hold still.
    void SetMesh(cHandleT<eMesh> mesh) override;

    float GetGravityScale() const { return m_fGravityScale; }
    void SetGravityScale(float scale) { m_fGravityScale = scale; }
    eSimulatedControllerConfig* GetSimulatedConfig(int index) const;

    // The inverse mass and inertia a config gets for shape (null: immovable).
    static void DeriveInvMass(eSimulatedControllerConfig* config, const eShape* shape);

private:
    void ReadOldBodyValues(cReadBlock& block);

    float m_fGravityScale = 1.0f; // factor on the weight of every body
};

extern template class cReflected<eSimulatedControllerTemplate, ePhysicsControllerTemplate>;
