#pragma once

// gcValEntityVelocity: how fast and where an entity moves: one world component of its
// velocity, the heading or pitch of the motion, the speed along one of the entity's own
// axes, or the speed in space or on the ground plane (world units per second, degrees).
// An entity that does not resolve, or a Direction it does not list, reads 0. Main thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/value/gcValue.h"

#include <cstdint>

class gcValEntityVelocity : public cReflected<gcValEntityVelocity, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEntityVelocity", .friendlyName = "Entity Velocity", .id = 311};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    // "Direction": what is read of the velocity.
    enum gcDirection : int32_t {
        kWorldX = 0,
        kWorldY = 1,
        kWorldZ = 2,
        kWorldHeading = 3,
        kWorldPitch = 4,
        kRight = 5,
        kForward = 6,
        kUp = 7,
        kMagnitude = 8,
        kMagnitudeXY = 9,
        kNumDirections = 10,
    };

    explicit gcValEntityVelocity(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // The entity's text, then ".%s" with the Direction's name, as "<Initiator>.Magnitude".
    void GetText(gcText& out) const override;

    gcDirection GetDirection() const { return m_Direction; }
    void SetDirection(gcDirection direction) { m_Direction = direction; }
    gcDesiredEntity& GetEntity() { return m_Entity; }
    const gcDesiredEntity& GetEntity() const { return m_Entity; }

    static const cFields& Fields();

private:
    gcDirection m_Direction = kMagnitude;
    gcDesiredEntity m_Entity {this};
};

const cEnum* cGetEnum(gcValEntityVelocity::gcDirection);

extern template class cReflected<gcValEntityVelocity, gcValue>;
