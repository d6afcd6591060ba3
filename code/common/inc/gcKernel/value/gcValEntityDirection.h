#pragma once

// gcValEntityDirection: the aiming value (degrees): the heading or pitch of a node's forward
// axis, or of the line from it to another entity's node, a point, the current event's location
// or a camera, optionally leading a moving target, raised or moved round it on a clock face, or
// lobbed under gravity; the node's roll; or the gravity direction of the entity's physics
// controller. What does not resolve reads 0; a lob out of reach kOutOfReach. Main thread.

#include "gcKernel/camera/gcDesiredCamera.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredPoint.h"
#include "gcKernel/script/ref/gcDesiredValue.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/text/cName.h"

#include <cstdint>

class mOCS;
class mVec3;

class gcValEntityDirection : public cReflected<gcValEntityDirection, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEntityDirection", .friendlyName = "Entity Direction", .id = 240};
    static constexpr unsigned int kVersion = 11;
    static constexpr unsigned int kOldestVersion = 9;
    static constexpr unsigned int kCameraSince = 10;
    static constexpr unsigned int kFromNodeIndexSince = 11;

    // "Direction": the angle returned.
    enum gcDirection : int32_t {
        kHeading = 0,
        kPitch = 1,
        kRoll = 2,
        kGravityHeading = 3,
        kGravityPitch = 4,
        kNumDirections = 5,
    };
    // "TargetType": what the line runs to; none: the node's forward axis.
    enum gcTargetType : int32_t {
        kNoTarget = 0,
        kEntity = 1,
        kPoint = 2,
        kEventLocation = 3,
        kCamera = 4,
        kNumTargetTypes = 5,
    };
    // "Adjustment": aiming where a projectile meets the moving target.
    enum gcAdjustment : int32_t {
        kNoAdjustment = 0,
        kLeadTarget = 1,
        kNumAdjustments = 2,
    };
    // "OffsetType": how the aim point is moved off the target.
    enum gcOffsetType : int32_t {
        kNoOffset = 0,
        kWorldZ = 1,
        kClockAndRadius = 2,
        kNumOffsetTypes = 3,
    };
    // The answer for a lobbed shot that cannot reach its target: outside every angle.
    static constexpr float kOutOfReach = -1000.0f;

    explicit gcValEntityDirection(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // As Player.Head.RelativeHeadingTo( Enemy.Chest ).
    void GetText(gcText& out) const override;

    void SetDirection(gcDirection direction) { m_Direction = direction; }
    void SetTargetType(gcTargetType type) { m_TargetType = type; }
    void SetAdjustment(gcAdjustment adjustment) { m_Adjustment = adjustment; }
    void SetOffsetType(gcOffsetType type) { m_TargetOffsetType = type; }
    void SetRelative(bool relative) { m_Relative = relative; }
    void SetHighTrajectory(bool high) { m_UseHighTrajectory = high; }
    void SetForceSameTime(bool sameTime) { m_ForceSameTime = sameTime; }
    void SetFromNode(const cName& node) { m_FromEntityNode = node; }
    void SetToNode(const cName& node) { m_ToEntityNode = node; }
    gcDesiredEntity& GetFromEntity() { return m_FromEntity; }
    gcDesiredEntity& GetToEntity() { return m_ToEntity; }
    gcDesiredPoint& GetToPoint() { return m_ToPoint; }
    gcDesiredCamera& GetToCamera() { return m_ToCamera; }
    const gcDesiredCamera& GetToCamera() const { return m_ToCamera; }
    gcDesiredValue& GetFromNodeIndex() { return m_FromEntityNodeIndex; }
    const gcDesiredValue& GetFromNodeIndex() const { return m_FromEntityNodeIndex; }
    gcDesiredValue& GetToNodeIndex() { return m_ToEntityNodeIndex; }
    gcDesiredValue& GetShotSpeed() { return m_ShotSpeed; }
    gcDesiredValue& GetShotGravityScale() { return m_ShotGravityScale; }
    gcDesiredValue& GetZOffsetOrRadius() { return m_ZOffsetOrVisRadius; }
    gcDesiredValue& GetClockAngle() { return m_TargetSizeClockAngle; }

    static const cFields& Fields();

private:
    // The line from the node at from to the target (the forward axis without one); false
    // when the target does not resolve.
    bool LineToTarget(gcEntity& source, const mOCS& from, const cName& fromNode, float shotSpeed, mVec3* out) const;
    // The line moved by the target offset; false when the clock's entity does not resolve.
    bool Offset(mVec3* line) const;
    // The direction of the lob along line; false when it cannot reach.
    bool Lob(const mVec3& from, const mVec3& line, float shotSpeed, mVec3* direction) const;
    float GravityAngle(gcEntity& source, const mOCS& from) const;

    gcDirection m_Direction = kHeading;
    gcDesiredEntity m_FromEntity {this};
    gcDesiredEntity m_ToEntity {this};
    gcDesiredPoint m_ToPoint {this};
    gcDesiredCamera m_ToCamera {this};
    cName m_FromEntityNode;
    gcDesiredValue m_FromEntityNodeIndex {this};
    cName m_ToEntityNode;
    gcDesiredValue m_ToEntityNodeIndex {this};
    gcTargetType m_TargetType = kNoTarget;
    gcAdjustment m_Adjustment = kNoAdjustment;
    gcOffsetType m_TargetOffsetType = kNoOffset;
    gcDesiredValue m_ShotSpeed {this};
    gcDesiredValue m_ShotGravityScale {this};
    gcDesiredValue m_ZOffsetOrVisRadius {this};
    gcDesiredValue m_TargetSizeClockAngle {this};
    bool m_Relative = false;
    bool m_UseHighTrajectory = false;
    bool m_ForceSameTime = false;
};

const cEnum* cGetEnum(gcValEntityDirection::gcDirection);
const cEnum* cGetEnum(gcValEntityDirection::gcTargetType);
const cEnum* cGetEnum(gcValEntityDirection::gcAdjustment);
const cEnum* cGetEnum(gcValEntityDirection::gcOffsetType);

extern template class cReflected<gcValEntityDirection, gcValue>;
