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

    // "General" (after the base's): "Default Collision Mask", "Gravity Scale". Versions 5
    // and 6 are read; a version-5 block holds the first body's values and the mask instead.
    static const cFields& Fields();
    // A version-5 block's values go to the first body configuration (dropped, logged,
    // without one), its gravity scale and mask to the template; once, though OnRead runs
    // for every class level below.
    bool OnRead(unsigned int version);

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
    // What a version-5 block stores after the base's block, in its order.
    struct eOldBodyValues {
        float mass = 0.0f; // kg
        float linearDamping = 0.0f;
        float angularDamping = 0.0f;
        float gravityScale = 0.0f;
        float fluidDrag = 0.0f;
        float buoyancy = 0.0f;
        uint32_t collisionMask = 0;
        bool pending = false; // read and not yet handed on by OnRead

        void Read(cReadBlock& block);
        void Write(cWriteBlock& /*block*/) const {} // newer blocks store none
    };
    static bool ReadOldBodyValues(eOldBodyValues& values, cReadBlock& block);

    float m_fGravityScale = 1.0f; // factor on the weight of every body; stored since version 6
    eOldBodyValues m_oldBodyValues; // the last version-5 block's; not stored
};

extern template class cReflected<eSimulatedControllerTemplate, ePhysicsControllerTemplate>;
