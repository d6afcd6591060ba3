#pragma once

// gcDoEntityMoveToPoint: "Entity Move To", the script action that puts an entity at a placed
// point, a node of another entity, the running event's location or a game camera: at once
// (a snap) or by a timed lerp, shifted by an offset in a chosen reference rotation and
// ending with a chosen rotation. A snap, or a lerp that follows a node, of an entity another
// machine controls is forwarded to it with "Net Replicate" (gcMsgEntityMoveTo). Main thread.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/camera/gcDesiredCamera.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredPoint.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/text/cName.h"

#include "mAlgebra/mOCS.h"

#include <cstdint>

class gcEntity;

class gcDoEntityMoveToPoint : public cReflected<gcDoEntityMoveToPoint, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntityMoveToPoint", .friendlyName = "Entity Move To",
        .id = 220};
    static constexpr unsigned int kVersion = 7; // written
    static constexpr unsigned int kOldestVersion = 5; // no rotation types, roll or final overrides
    static constexpr unsigned int kRotationsSince = 6;
    static constexpr unsigned int kCameraSince = 7;

    // "Type": where the entity goes.
    enum gcMoveToTypes : uint32_t { kPoint = 0, kEntityNode = 1, kEventLocation = 2, kCamera = 3 };
    // "Flags": bits of MoveTo Flags.
    enum gcMoveToFlags : uint32_t {
        kLerpToDestination = 1,
        kOffsetHeightWorld = 2,
        kDoNotAffectRotation = 4,
        kEntitySnapshot = 8,
        kOffsetHeightLocal = 16,
    };
    // "Offset Reference Rotation Type": the rotation the offset is measured in.
    enum gcMoveToOffsetRotTypes : uint32_t { kOffsetSource = 0, kOffsetDestination = 1 };
    // "Final Rotation Type": the rotation the entity ends with.
    enum gcMoveToFinalRotTypes : uint32_t { kFinalSource = 0, kFinalDestination = 1, kFinalOffsetReference = 2 };

    explicit gcDoEntityMoveToPoint(cBase* owner) : cReflected(owner) {}

    // 1.0 when a destination was found, whether or not this machine moved the entity; 0.0
    // for no entity, an attached one, no destination, an unknown type, or an operand that
    // is not finite (nothing moves then).
    float Evaluate() const override;
    // "<Initiator>.NetSnapToPoint( <TempObject1> )", "<Initiator>.LerpToEntityNode(
    // <Participant1>.hand2 ) over 1.5 seconds" and so on.
    void GetText(gcText& out) const override;

    // To Node, followed by Node Index's value truncated toward zero when it holds one.
    void BuildNodeName(cName& out) const;
    // "." and To Node with Node Index's text, when that is not empty.
    void GetNodeText(gcText& out) const;

    bool GetFlag(int mask) const { return (m_Flags & static_cast<uint32_t>(mask)) != 0; }
    void SetFlag(int mask, bool on);
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    gcMoveToTypes GetDestinationType() const { return m_DestinationType; }
    void SetDestinationType(gcMoveToTypes type) { m_DestinationType = type; }
    gcMoveToOffsetRotTypes GetOffsetRotation() const { return m_OffsetRotation; }
    void SetOffsetRotation(gcMoveToOffsetRotTypes type) { m_OffsetRotation = type; }
    gcMoveToFinalRotTypes GetFinalRotation() const { return m_FinalRotation; }
    void SetFinalRotation(gcMoveToFinalRotTypes type) { m_FinalRotation = type; }
    bool GetNetReplicate() const { return m_NetReplicate; }
    void SetNetReplicate(bool on) { m_NetReplicate = on; }
    const cName& GetToNode() const { return m_ToNode; }
    void SetToNode(const cName& node) { m_ToNode = node; }

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredPoint& GetPoint() { return m_Point; }
    gcDesiredEntity& GetTargetEntity() { return m_TargetEntity; }
    gcDesiredCamera& GetCamera() { return m_Camera; }
    gcDesiredValue& GetLerpTime() { return m_LerpTime; }
    gcDesiredValue& GetNodeIndex() { return m_NodeIndex; }
    // Component 0, 1, 2: x, y, z.
    gcDesiredValue& GetOffset(int axis) { return this->*kOffsets[axis]; }
    // Component 0, 1, 2: heading, pitch, roll.
    gcDesiredValue& GetOffsetOverride(int angle) { return this->*kOffsetOverrides[angle]; }
    gcDesiredValue& GetFinalOverride(int angle) { return this->*kFinalOverrides[angle]; }

    static const cFields& Fields();
    // A version-5 block with "Do Not Affect Rotation" measures its offset in the source's rotation.
    bool OnRead(unsigned int version);

private:
    // The destination's world frame by Destination Type; false when there is none. A lerp
    // that follows a node is handed on here and sets *handled.
    bool FindDestination(gcEntity& source, cTimeValue length, mOCS* out, bool* handled) const;
    bool FindNodeDestination(gcEntity& source, cTimeValue length, mOCS* out, bool* handled) const;
    // The frame offset, raised and turned as the settings say; false for an operand that is
    // not finite.
    bool ApplyOffsetAndRotation(const gcEntity& source, mOCS* frame) const;
    void Move(gcEntity& source, const mOCS& frame, cTimeValue length) const;

    // The editor's conditions.
    bool IsLerp() const { return GetFlag(kLerpToDestination); }
    bool FollowsNode() const { return m_DestinationType == kEntityNode && IsLerp() && !GetFlag(kEntitySnapshot); }
    bool ShowsPoint() const { return m_DestinationType == kPoint; }
    bool ShowsEntityNode() const { return m_DestinationType == kEntityNode; }
    bool ShowsCamera() const { return m_DestinationType == kCamera; }
    bool ShowsOffset() const { return !FollowsNode(); }
    bool ShowsFinal() const { return !IsLerp() || (!GetFlag(kDoNotAffectRotation) && !FollowsNode()); }

    gcDesiredEntity m_Entity {this}; // "<Initiator>"
    gcDesiredPoint m_Point {this}; // explicit, none chosen
    gcDesiredEntity m_TargetEntity {this}; // "<Initiator>"
    gcDesiredCamera m_Camera {this};
    gcDesiredValue m_LerpTime {this}; // seconds
    gcDesiredValue m_OffsetHeading {this}; // degrees, world
    gcDesiredValue m_OffsetPitch {this}; // degrees, world
    gcDesiredValue m_OffsetRoll {this}; // degrees
    gcDesiredValue m_OffsetX {this};
    gcDesiredValue m_OffsetY {this};
    gcDesiredValue m_OffsetZ {this};
    gcDesiredValue m_FinalHeading {this}; // degrees, world
    gcDesiredValue m_FinalPitch {this}; // degrees, world
    gcDesiredValue m_FinalRoll {this}; // degrees
    gcMoveToTypes m_DestinationType = kPoint;
    gcMoveToOffsetRotTypes m_OffsetRotation = kOffsetDestination;
    gcMoveToFinalRotTypes m_FinalRotation = kFinalOffsetReference;
    uint32_t m_Flags = 0; // gcMoveToFlags
    cName m_ToNode;
    gcDesiredValue m_NodeIndex {this};
    bool m_NetReplicate = false;

    using tOperand = gcDesiredValue gcDoEntityMoveToPoint::*;
    static constexpr tOperand kOffsets[3] = {&gcDoEntityMoveToPoint::m_OffsetX, &gcDoEntityMoveToPoint::m_OffsetY,
                                             &gcDoEntityMoveToPoint::m_OffsetZ};
    static constexpr tOperand kOffsetOverrides[3] = {&gcDoEntityMoveToPoint::m_OffsetHeading,
        &gcDoEntityMoveToPoint::m_OffsetPitch, &gcDoEntityMoveToPoint::m_OffsetRoll};
    static constexpr tOperand kFinalOverrides[3] = {&gcDoEntityMoveToPoint::m_FinalHeading,
        &gcDoEntityMoveToPoint::m_FinalPitch, &gcDoEntityMoveToPoint::m_FinalRoll};
};

const cEnum* cGetEnum(gcDoEntityMoveToPoint::gcMoveToTypes);
const cEnum* cGetEnum(gcDoEntityMoveToPoint::gcMoveToFlags);
const cEnum* cGetEnum(gcDoEntityMoveToPoint::gcMoveToOffsetRotTypes);
const cEnum* cGetEnum(gcDoEntityMoveToPoint::gcMoveToFinalRotTypes);

extern template class cReflected<gcDoEntityMoveToPoint, gcAction>;
