#pragma once

// gcDoParticleSpawn: "Particle Spawn", the script action that creates one fire particle
// system from its Particle template, in the fire particle manager's pool, at the event's
// location, at a point, at a node of an entity, or as the fog of a hose nozzle. The action
// keeps nothing of what it creates: the manager lists, updates and deletes the systems (a
// hose's fog is owned by the hose, which stops it following its node when it goes first).
// Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredPoint.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "cFoundation/object/cHandle.h"
#include "cFoundation/text/cName.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class eGeom;
class eGeomTemplate;
class gcEntity;
class mOCS;

class gcDoParticleSpawn : public cReflected<gcDoParticleSpawn, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoParticleSpawn", .friendlyName = "Particle Spawn", .id = 724};
    // Version 1 stores no Particle, 2 no Stream Num and Heading Speed, 3 no Heading, Pitch
    // and Max Length, 4 no Pitch Speed, 5 no Min Length, 6 no Last Spawned.
    static constexpr unsigned int kVersion = 7;
    static constexpr unsigned int kOldestVersion = 1;
    // Degrees to radians as the stream's angles take them.
    static constexpr float kDegreesToRadians = 0.0174533f;

    enum gcLocation : int32_t {
        kEventLocation = 0,
        kPoint = 1,
        kFromEntity = 2,
        kFogNozzle = 3,
    };

    explicit gcDoParticleSpawn(cBase* owner) : cReflected(owner) {}

    // The placement routine Location names (nothing for a Location without an entry); 1.0
    // whatever it did.
    float Evaluate() const override;
    // "SpawnParticle(at EventLocation)", "SpawnParticle(at <point>)",
    // "SpawnParticle(from <entity>.<node><index>)" (the node part only for a node name);
    // "SpawnParticle()" for a Location without an entry.
    void GetText(gcText& out) const override;

    // Each gives true when it created an instance and placed it (an instance the template
    // could not make counts as placed), false when it created nothing.
    // At the frame of the current script frame's event location.
    bool SpawnAtEventLocation() const;
    // At the resolved Point's frame.
    bool SpawnAtPoint() const;
    // At the node of From Entity (active only) that From Node and Node Index name, or at the
    // model's own frame for an empty name; nothing for a name the model lacks.
    bool SpawnFromEntity() const;
    // A hose fog system (Particle exactly a hose fog template) Max Length metres along the
    // stream from the Spray Node of the active hose From Entity, following the node's live
    // position, with the stream's number, turning speeds, minimum length and last-spawned
    // flag; nothing for another template or a node the model lacks.
    bool SpawnFogNozzle() const;
    // An instance of Particle placed at frame; false when Particle does not resolve or makes
    // no fire particle system (logged: nobody would own it).
    bool CreateAt(const mOCS& frame) const;

    // From Node, with the integer part of Node Index's value appended when it holds one.
    void BuildNodeName(cName& outName) const;
    // The stream's unit direction in the spray node's frame (X right, Y forward, Z up) for
    // heading and pitch in degrees.
    static mVec3 StreamDirection(float headingDegrees, float pitchDegrees);
    // Where a fog system of a stream from nozzle goes: length metres along the direction.
    static mVec3 StreamEnd(const mOCS& nozzle, float headingDegrees, float pitchDegrees, float length);

    // What an editor's change of Location leaves: an event location or a point clears From
    // Entity (to "<none>"), From Node and Node Index.
    void SetLocation(gcLocation location);
    gcLocation GetLocation() const { return m_Location; }
    const cHandleT<eGeomTemplate>& GetParticle() const { return m_Particle; }
    void SetParticle(const cHandleT<eGeomTemplate>& particle) { m_Particle = particle; }
    gcDesiredPoint& GetPoint() { return m_Point; }
    const gcDesiredPoint& GetPoint() const { return m_Point; }
    gcDesiredEntity& GetFromEntity() { return m_FromEntity; }
    const gcDesiredEntity& GetFromEntity() const { return m_FromEntity; }
    const cName& GetFromNode() const { return m_FromNode; }
    void SetFromNode(const cName& node) { m_FromNode = node; }
    gcDesiredValue& GetNodeIndex() { return m_NodeIndex; }
    const gcDesiredValue& GetNodeIndex() const { return m_NodeIndex; }
    gcDesiredValue& GetStreamNum() { return m_StreamNum; }
    const gcDesiredValue& GetStreamNum() const { return m_StreamNum; }
    gcDesiredValue& GetHeadingSpeed() { return m_HeadingSpeed; }
    const gcDesiredValue& GetHeadingSpeed() const { return m_HeadingSpeed; }
    gcDesiredValue& GetPitchSpeed() { return m_PitchSpeed; }
    const gcDesiredValue& GetPitchSpeed() const { return m_PitchSpeed; }
    gcDesiredValue& GetHeading() { return m_Heading; }
    const gcDesiredValue& GetHeading() const { return m_Heading; }
    gcDesiredValue& GetPitch() { return m_Pitch; }
    const gcDesiredValue& GetPitch() const { return m_Pitch; }
    gcDesiredValue& GetMinLength() { return m_MinLength; }
    const gcDesiredValue& GetMinLength() const { return m_MinLength; }
    gcDesiredValue& GetMaxLength() { return m_MaxLength; }
    const gcDesiredValue& GetMaxLength() const { return m_MaxLength; }
    bool IsLastSpawned() const { return m_LastSpawned; }
    void SetLastSpawned(bool on) { m_LastSpawned = on; }

    static const cFields& Fields();

private:
    bool ShowsPoint() const { return m_Location == kPoint; }
    bool ShowsFromEntity() const { return m_Location == kFromEntity; }
    bool ShowsFogNozzle() const { return m_Location == kFogNozzle; }
    void OnLocationChanged();
    // From Entity when it resolves and is active, else null.
    gcEntity* GetActiveEntity() const;
    // The orthonormalised frame of entity's node (From Node with Node Index), or of its
    // model for an empty name; false when the model lacks the node.
    bool FindNodeFrame(const gcEntity& entity, mOCS* outFrame) const;
    // An instance of geomTemplate in the fire particle manager's pool, owned by owner (may be
    // null), placed at frame; null when the template makes none.
    static eGeom* CreateInstance(const eGeomTemplate& geomTemplate, const mOCS& frame, cBase* owner);

    cHandleT<eGeomTemplate> m_Particle;
    gcLocation m_Location = kFromEntity;
    gcDesiredPoint m_Point {this};
    gcDesiredEntity m_FromEntity {this}; // "<Initiator>"; the hose for a fog nozzle
    cName m_FromNode; // the spray node for a fog nozzle
    gcDesiredValue m_NodeIndex {this};
    gcDesiredValue m_StreamNum {this};
    gcDesiredValue m_HeadingSpeed {this};
    gcDesiredValue m_PitchSpeed {this};
    gcDesiredValue m_Heading {this}; // degrees, about the node's Z
    gcDesiredValue m_Pitch {this}; // degrees, above the node's X–Y plane
    gcDesiredValue m_MinLength {this};
    gcDesiredValue m_MaxLength {this}; // metres
    bool m_LastSpawned = false;
};

const cEnum* cGetEnum(gcDoParticleSpawn::gcLocation);

extern template class cReflected<gcDoParticleSpawn, gcAction>;
