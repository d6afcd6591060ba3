#pragma once

// gcDoCameraFollowEntity: "Camera Follow Entity", the camera mode action that makes a camera
// follow an entity, plainly or keeping clear of the world's geometry (the camera's follow
// modes 5 and 6), blending in over the blend length. Main thread only.

#include "gcKernel/action/gcDoCameraMode.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"

#include <cstdint>

class gcDoCameraFollowEntity : public cReflected<gcDoCameraFollowEntity, gcDoCameraMode> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoCameraFollowEntity", .friendlyName = "Camera Follow Entity",
        .id = 593};
    static constexpr unsigned int kVersion = 2;
    static constexpr unsigned int kOldestVersion = 1; // without the Mode, which reads as WithAvoidance

    // "Mode".
    enum gcFollowMode : int32_t {
        kStandard = 0,
        kWithAvoidance = 1,
    };

    explicit gcDoCameraFollowEntity(cBase* owner) : cReflected(owner) {}

    // 0.0 when the camera or the entity does not resolve or the camera is on the other
    // channel; else the follow mode pushed (nothing for a Mode outside the table) and 1.0.
    float Evaluate() const override;
    // "<camera>.FollowEntityWithAvoidance( <entity> )"; "???" after ".FollowEntity" for a
    // Mode outside the table.
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    const gcDesiredEntity& GetEntity() const { return m_Entity; }
    gcFollowMode GetMode() const { return m_Mode; }
    void SetMode(gcFollowMode mode) { m_Mode = mode; }

    static const cFields& Fields();
    // A block of version 1 stores no Mode: it follows with avoidance.
    bool OnRead(unsigned int version);

private:
    gcDesiredEntity m_Entity {this}; // "<Initiator>"
    gcFollowMode m_Mode = kStandard;
};

const cEnum* cGetEnum(gcDoCameraFollowEntity::gcFollowMode);

extern template class cReflected<gcDoCameraFollowEntity, gcDoCameraMode>;
