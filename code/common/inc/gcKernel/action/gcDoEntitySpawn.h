#pragma once

// gcDoEntitySpawn: "Entity Spawn", the script action that creates a dynamic instance of an
// entity template and puts it into the world: at the running event's location, at a point,
// attached onto a node of another entity, or launched from a node of another entity, aimed
// at an optional target (an entity node, a point, the event location) within tolerances,
// with target leading, a ballistic lob and random spread. It can hand the new entity to a
// temporary object slot of the running event. An instance that cannot be placed is deleted
// again before the action answers. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEntityTemplate.h"
#include "gcKernel/script/ref/gcDesiredPoint.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/text/cName.h"

#include <cstdint>

class mOCS;
class mVec3;

class gcDoEntitySpawn : public cReflected<gcDoEntitySpawn, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEntitySpawn", .friendlyName = "Entity Spawn", .id = 224};
    static constexpr unsigned int kVersion = 17; // written
    // Version 15 stores no Initial Roll, no source overrides and no Offset Collider Height;
    // version 16 adds Offset Collider Height.
    static constexpr unsigned int kOldestVersion = 15;

    // "Location": where the instance goes.
    enum gcLocation : int32_t { kEventLocation = 0, kPoint = 1, kOnEntity = 2, kFromEntity = 3 };
    // "TargetType": what the launch aims at.
    enum gcTargetType : int32_t { kTargetNone = 0, kTargetEntity = 1, kTargetPoint = 2, kTargetEventLocation = 3 };
    // "Adjustment": how the aim is adjusted.
    enum gcAdjustment : int32_t { kAdjustNone = 0, kLeadTarget = 1 };

    explicit gcDoEntitySpawn(cBase* owner) : cReflected(owner) {}

    // 1.0 when an instance was created and placed; else 0.0, with no instance left behind
    // and, with Assign To Temp, the chosen slot emptied.
    float Evaluate() const override;
    // "[<temp> = ]SpawnEntity( <template>[Controller slot <v>] <where>[ to <target>]
    // [, over <fade> seconds] )".
    void GetText(gcText& out) const override;


    // The placement routines, one per location: each places instance and answers whether it
    // did; on false the caller deletes instance.
    bool SpawnAtEventLocation(gcEntity* instance) const;
    bool SpawnAtPoint(gcEntity* instance) const;
    bool SpawnOnEntity(gcEntity* instance) const;
    bool SpawnFromEntity(gcEntity* instance) const;
    // Places instance at source (moved by Y Offset, turned towards the target within the
    // tolerances, or by the offsets without one), gives it its launch velocity and activates
    // it as asked. False when the target does not resolve or lies outside the tolerances
    // with Only Within Tolerance.
    bool PlaceAndLaunch(gcEntity* instance, const mOCS& source, const mVec3& sourceVelocity) const;

    // As the editor sets "Location": what the new location does not use is emptied.
    void SetLocation(gcLocation location);
    gcLocation GetLocation() const { return m_Location; }
    gcTargetType GetTargetType() const { return m_TargetType; }
    void SetTargetType(gcTargetType type) { m_TargetType = type; }
    gcAdjustment GetAdjustment() const { return m_Adjustment; }
    void SetAdjustment(gcAdjustment adjustment) { m_Adjustment = adjustment; }

    gcDesiredEntityTemplate& GetTemplate() { return m_Template; }
    gcDesiredPoint& GetPoint() { return m_Point; }
    gcDesiredEntity& GetOnFromEntity() { return m_OnFromEntity; }
    const cName& GetOnFromNode() const { return m_OnFromNode; }
    void SetOnFromNode(const cName& node) { m_OnFromNode = node; }
    gcDesiredValue& GetNodeIndex() { return m_NodeIndex; }
    gcDesiredEntity& GetTargetEntity() { return m_TargetEntity; }
    const cName& GetTargetNode() const { return m_TargetNode; }
    void SetTargetNode(const cName& node) { m_TargetNode = node; }
    gcDesiredValue& GetTargetNodeIndex() { return m_TargetNodeIndex; }
    gcDesiredPoint& GetTargetPoint() { return m_TargetPoint; }

    gcDesiredValue& GetInitialSpeed() { return m_InitialSpeed; }
    gcDesiredValue& GetHeadingTolerance() { return m_HeadingTolerance; }
    gcDesiredValue& GetPitchTolerance() { return m_PitchTolerance; }
    gcDesiredValue& GetRandomHeadingVariance() { return m_RandomHeadingVariance; }
    gcDesiredValue& GetRandomPitchVariance() { return m_RandomPitchVariance; }
    gcDesiredValue& GetShotGravityScale() { return m_ShotGravityScale; }
    gcDesiredValue& GetHeadingOffset() { return m_HeadingOffset; }
    gcDesiredValue& GetPitchOffset() { return m_PitchOffset; }
    gcDesiredValue& GetRollOffset() { return m_RollOffset; }
    gcDesiredValue& GetInitialControllerSlot() { return m_InitialControllerSlot; }
    gcDesiredValue& GetInitialHeading() { return m_InitialHeading; }
    gcDesiredValue& GetInitialPitch() { return m_InitialPitch; }
    gcDesiredValue& GetInitialRoll() { return m_InitialRoll; }
    gcDesiredValue& GetOverrideSrcHeading() { return m_OverrideSrcHeading; }
    gcDesiredValue& GetOverrideSrcPitch() { return m_OverrideSrcPitch; }
    gcDesiredValue& GetFadeTime() { return m_FadeTime; }
    gcDesiredValue& GetYOffset() { return m_YOffset; }

    bool IsOnlyWithinTolerance() const { return m_OnlyWithinTolerance; }
    void SetOnlyWithinTolerance(bool on) { m_OnlyWithinTolerance = on; }
    bool IsActivate() const { return m_Activate; }
    void SetActivate(bool on) { m_Activate = on; }
    bool IsAssignToTemp() const { return m_AssignToTemp; }
    gcEventStackData::gcTempObject GetTemp() const { return m_Temp; }
    void SetAssignToTemp(bool assign, gcEventStackData::gcTempObject temp)
    {
        m_AssignToTemp = assign;
        m_Temp = temp;
    }
    bool IsHighTrajectory() const { return m_UseHighTrajectory; }
    void SetHighTrajectory(bool on) { m_UseHighTrajectory = on; }
    bool IsForceSameTime() const { return m_ForceSameTime; }
    void SetForceSameTime(bool on) { m_ForceSameTime = on; }
    bool IsOffsetColliderHeight() const { return m_OffsetColliderHeight; }
    void SetOffsetColliderHeight(bool on) { m_OffsetColliderHeight = on; }

    static const cFields& Fields();

private:
    // After "Location" changed.
    void OnLocationChanged();

    // The instance's placement by Location; false for a location outside the table.
    bool Place(gcEntity* instance) const;
    // Stores instance (null empties it) in the Temp slot of the running event, with Assign
    // To Temp and a Temp within the five slots.
    void AssignTemp(gcEntity* instance) const;
    // The position aimed at by TargetType into *out; false when it does not resolve.
    bool FindTarget(const mVec3& from, const mVec3& sourceVelocity, float speed, mVec3* out) const;
    // The aim's heading and pitch from source position from towards target, lobbed with Shot
    // Gravity Scale, as *outH and *outP.
    void AimAt(const mVec3& from, const mVec3& target, float speed, float* outH, float* outP) const;
    void AppendLocationText(gcText& out) const;
    void AppendTargetText(gcText& out) const;

    bool ShowsActivate() const { return m_Location == kOnEntity; }
    bool ShowsOffsetColliderHeight() const { return m_Location == kEventLocation || m_Location == kPoint; }
    bool ShowsTemp() const { return m_AssignToTemp; }
    bool ShowsPoint() const { return m_Location == kPoint; }
    bool ShowsOnFromEntity() const { return m_Location == kOnEntity || m_Location == kFromEntity; }
    bool ShowsLaunch() const { return m_Location != kOnEntity; }
    bool ShowsTrajectory() const { return ShowsLaunch() && m_ShotGravityScale.Get() != nullptr; }
    bool ShowsTargetEntity() const { return m_TargetType == kTargetEntity; }
    // With TargetType "Entity" and a Target Entity that names something: a relationship, or
    // a rule or step other than "<none>" and Self.
    bool ShowsTargetNode() const;
    bool ShowsTargetPoint() const { return m_TargetType == kTargetPoint; }

    gcDesiredEntityTemplate m_Template {this};
    gcLocation m_Location = kFromEntity;
    gcDesiredPoint m_Point {this};
    gcDesiredEntity m_OnFromEntity {this}; // "<Initiator>"
    cName m_OnFromNode;
    gcDesiredValue m_InitialSpeed {this}; // metres per second
    gcDesiredEntity m_TargetEntity {this, gcDesiredEntityHelper::kNone};
    cName m_TargetNode;
    gcDesiredValue m_TargetNodeIndex {this};
    gcDesiredValue m_HeadingTolerance {this}; // degrees
    gcDesiredValue m_PitchTolerance {this}; // degrees
    gcDesiredValue m_NodeIndex {this};
    bool m_OnlyWithinTolerance = false;
    bool m_Activate = true;
    bool m_AssignToTemp = false;
    bool m_UseHighTrajectory = false;
    bool m_ForceSameTime = false;
    bool m_OffsetColliderHeight = false;
    gcEventStackData::gcTempObject m_Temp = gcEventStackData::kTempObject1;
    gcDesiredValue m_RandomHeadingVariance {this}; // degrees
    gcDesiredValue m_RandomPitchVariance {this}; // degrees
    gcAdjustment m_Adjustment = kAdjustNone;
    gcDesiredValue m_ShotGravityScale {this};
    gcDesiredValue m_HeadingOffset {this}; // degrees
    gcDesiredValue m_PitchOffset {this}; // degrees
    gcDesiredValue m_RollOffset {this}; // degrees
    gcTargetType m_TargetType = kTargetNone;
    gcDesiredPoint m_TargetPoint {this};
    gcDesiredValue m_InitialControllerSlot {this};
    gcDesiredValue m_InitialHeading {this}; // world degrees
    gcDesiredValue m_InitialPitch {this}; // world degrees
    gcDesiredValue m_InitialRoll {this}; // world degrees
    gcDesiredValue m_OverrideSrcHeading {this}; // world degrees
    gcDesiredValue m_OverrideSrcPitch {this}; // world degrees
    gcDesiredValue m_FadeTime {this}; // seconds
    gcDesiredValue m_YOffset {this}; // metres along the source's forward axis
};

// The tables "Location", "TargetType" and "Adjustment".
const cEnum* cGetEnum(gcDoEntitySpawn::gcLocation);
const cEnum* cGetEnum(gcDoEntitySpawn::gcTargetType);
const cEnum* cGetEnum(gcDoEntitySpawn::gcAdjustment);

extern template class cReflected<gcDoEntitySpawn, gcAction>;
