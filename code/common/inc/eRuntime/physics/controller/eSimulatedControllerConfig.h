#pragma once

// eSimulatedControllerConfig: the configuration of one body of a simulated controller: its
// mass, damping in and out of fluids, fluid drag, buoyancy and flags, and the inverse mass
// and inertia its template derives from the body's collision shape. Owned by its template;
// loaded on the loader thread, read on the main thread.

#include "eRuntime/physics/controller/ePhysicsControllerConfig.h"

#include "mAlgebra/mVec3.h"

#include <cstdint>

class cEnum;

class eSimulatedControllerConfig : public cReflected<eSimulatedControllerConfig, ePhysicsControllerConfig> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSimulatedControllerConfig",
        .friendlyName = "SimulatedControllerConfig", .id = 574, .isAbstract = true};
    static constexpr unsigned int kVersion = 7;
    static constexpr unsigned int kOldestVersion = 1;

    enum eSimulatedControllerConfigFlag : int {
        kGenerateContacts = 1,
        kHitSoftContacts = 2,
        kNoRotation = 4,
        kNoRotationX = 8,
        kNoRotationY = 16,
        kNoRotationZ = 32,
        kNoPosition = 64,
        kSeperateFluidDrag = 128,
        kNeverSleep = 256,
    };

    explicit eSimulatedControllerConfig(cBase* owner) : cReflected(owner) {}
    // The name, the eight floats, the flags and the derived inverse mass and inertia.
    eSimulatedControllerConfig& operator=(const eSimulatedControllerConfig&) = default;

    // "General" (after the name): "Flags"; "Movement Properties"; "Fluid Properties".
    // Stored: the eight floats, then the flags. Versions 1 to 7 are read (older forms fill
    // what they lack with the defaults); before 7 a collision mask precedes the flags, and
    // before 6 the flags are booleans in the order they were added.
    static const cFields& Fields();
    // An old block's mask becomes the owning template's default while that is still 1.
    bool OnRead(unsigned int version);

    void SetFlag(int bits, bool on);
    // True when any of bits is set.
    bool GetFlag(int bits) const { return (m_flags & static_cast<uint32_t>(bits)) != 0; }
    bool GeneratesContacts() const { return GetFlag(kGenerateContacts); }
    bool HitsSoftContacts() const { return GetFlag(kHitSoftContacts); }
    bool NoRotation() const { return GetFlag(kNoRotation); }
    bool NoRotationX() const { return GetFlag(kNoRotationX); }
    bool NoRotationY() const { return GetFlag(kNoRotationY); }
    bool NoRotationZ() const { return GetFlag(kNoRotationZ); }
    bool NoPosition() const { return GetFlag(kNoPosition); }
    bool SeperateFluidDrag() const { return GetFlag(kSeperateFluidDrag); }
    bool NeverSleep() const { return GetFlag(kNeverSleep); }

    float GetMass() const { return m_fMass; }
    void SetMass(float mass) { m_fMass = mass; }
    float GetLinearDamping() const { return m_fLinearDamping; }
    void SetLinearDamping(float damping) { m_fLinearDamping = damping; }
    float GetAngularDamping() const { return m_fAngularDamping; }
    void SetAngularDamping(float damping) { m_fAngularDamping = damping; }
    float GetLinearDampingInFluid() const { return m_fLinearDampingInFluid; }
    float GetAngularDampingInFluid() const { return m_fAngularDampingInFluid; }
    float GetFluidDrag() const { return m_fFluidDrag; }
    void SetFluidDrag(float drag) { m_fFluidDrag = drag; }
    float GetFluidDragZ() const { return m_fFluidDragZ; }
    float GetBuoyancy() const { return m_fBuoyancy; }
    void SetBuoyancy(float buoyancy) { m_fBuoyancy = buoyancy; }

    // Derived by the template from the body's collision shape; zero for an immovable body.
    float GetInvMass() const { return m_fInvMass; }
    const mVec3& GetInvInertia() const { return m_invInertia; }
    void SetInvMassAndInertia(float invMass, const mVec3& invInertia);

private:
    uint32_t m_flags = 0; // eSimulatedControllerConfigFlag bits
    float m_fMass = 1.0f; // kg
    float m_fLinearDamping = 1.0f; // factor per sub-step out of fluid; 1 keeps the speed
    float m_fAngularDamping = 1.0f;
    float m_fLinearDampingInFluid = 0.98f; // stored since version 4
    float m_fAngularDampingInFluid = 0.96f; // stored since version 4
    float m_fFluidDrag = 0.25f; // all directions, or horizontal when drag is separated
    float m_fFluidDragZ = 0.25f; // vertical, when drag is separated; stored since version 4
    float m_fBuoyancy = 1.3f; // 1 floats neutrally
    float m_fInvMass = 0.0f; // 1/kg; not stored
    mVec3 m_invInertia = mVec3(0.0f); // body axes; not stored
};

const cEnum* cGetEnum(eSimulatedControllerConfig::eSimulatedControllerConfigFlag);

extern template class cReflected<eSimulatedControllerConfig, ePhysicsControllerConfig>;
